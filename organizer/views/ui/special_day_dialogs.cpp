/*
 * Runs two modal dialogs, one for a list of special days and one for a list of conferences with a
 * start and an end date. Each Run function keeps a context on its stack; InitDialog stores its
 * address in the window data and creates an editor bound to the list and to the state of the day
 * grids. The editor holds what is being edited: a command changes the editor first, and a Show or
 * Fill function then copies its state back to the controls. Grid picks go to the editor alone.
 */
#include "organizer/views/ui/special_day_dialogs.h"

#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "organizer/base/ui/edit_helpers.h"
#include "organizer/views/special_day_editors.h"
#include "organizer/views/ui/day_select_window.h"
#include "platform/kernel/string_table.h"

#include <memory>
#include <optional>
#include <string>

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

constexpr int kSpecialDayTemplate = 1010;
constexpr int kConferenceTemplate = 1011;

// Control ids of both templates.
enum : int {
    // Id 2 is the standard cancel id of Windows dialogs, so under standard dialog handling Esc
    // also ends these dialogs with 1; there is no separate way to cancel.
    kIdOk = 2,
    kIdChange = 38,
    kIdAdd = 46,
    kIdDelete = 47,
    kIdNames = 110,
    kIdMonth = 300,
    kIdStartYear = 301,
    kIdEndMonth = 120,
    kIdEndYear = 121,
    kIdEndGrid = 122,
    kIdWeekFirst = 131,
    kIdWeekLast = 134,
    kIdWeekdayFirst = 140,
    kIdWeekdayLast = 146,
    kIdGrid = 901,
};

// The Run function fills the list and the date. The editor stays null until InitDialog, because it
// needs the grid's state, and it is destroyed with the context when the Run function returns.
struct SpecialDayContext {
    SpecialDayList* list = nullptr;
    TimeValue today = 0;
    std::unique_ptr<SpecialDayEditor> editor;
};

struct ConferenceContext {
    ConferenceList* list = nullptr;
    TimeValue today = 0;
    std::unique_ptr<ConferenceEditor> editor;
};

// The cast is unchecked: Context must be the type that the same dialog's InitDialog stored. The
// result is null before that.
template <class Context> Context* ContextOf(HWnd dlg) {
    return reinterpret_cast<Context*>(plat::GetWindowData(dlg));
}

// The optional entry for every month comes after the twelve names, at index 12.
std::vector<std::string> MonthNames(bool everyMonth) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i)
        names.push_back(MonthName(i));
    if (everyMonth) names.push_back(plat::LoadString(kIdsEveryMonth));
    return names;
}

void Redraw(HWnd dlg, int id) {
    plat::InvalidateRect(plat::GetDlgItem(dlg, id), nullptr, true);
}

// Add or Change with the text of the name box; true when the list changed.
template <class Editor> bool AddOrChange(HWnd dlg, Editor& editor, int id) {
    const std::string text = plat::GetDlgItemText(dlg, kIdNames);
    return id == kIdAdd ? editor.Add(text) : editor.Change(text);
}

// Sets every button in the range, so passing an id outside it, such as 0, clears them all.
void ShowRadios(HWnd dlg, int first, int last, int checked) {
    for (int id = first; id <= last; ++id)
        plat::CheckDlgButton(dlg, id, id == checked ? plat::Checked : plat::Unchecked);
}

// ---- Special Day Entry Box ----------------------------------------------

void ShowEdited(HWnd dlg, SpecialDayEditor& editor) {
    // Week 3 checks button 133 and weekday 2 checks button 142. A week outside 1 to 4 or a weekday
    // above 6 leaves its group with no button checked.
    const SpecialDay& edited = editor.Edited();
    ShowRadios(dlg, kIdWeekFirst, kIdWeekLast,
               edited.week >= 1 && edited.week <= 4 ? kIdWeekFirst + edited.week - 1 : 0);
    ShowRadios(dlg, kIdWeekdayFirst, kIdWeekdayLast,
               edited.weekday <= 6 ? kIdWeekdayFirst + edited.weekday : 0);
    SelectComboItem(dlg, kIdMonth, editor.MonthChoice());
    plat::EnableDlgItem(dlg, kIdGrid, editor.GridEnabled());
    Redraw(dlg, kIdGrid);
}

void FillNames(HWnd dlg, SpecialDayEditor& editor) {
    FillCombo(dlg, kIdNames, editor.Names());
    // Selecting an entry puts its text into the box, so the edited name is written after it and is
    // what remains there, also when no entry is selected.
    if (editor.Selected()) SelectComboItem(dlg, kIdNames, static_cast<int>(*editor.Selected()));
    plat::SetDlgItemText(dlg, kIdNames, editor.Edited().name);
}

LResult SpecialDayCommand(HWnd dlg, SpecialDayContext& context, int id, unsigned code, LParam lp) {
    SpecialDayEditor& editor = *context.editor;
    // The week and weekday buttons are handled by range, before the switch. Week numbers count
    // from 1 and weekdays from 0, so button 131 is week 1 and button 140 is weekday 0.
    if (id >= kIdWeekFirst && id <= kIdWeekLast) {
        editor.ToggleWeek(id - kIdWeekFirst + 1);
        ShowEdited(dlg, editor);
        return 1;
    }
    if (id >= kIdWeekdayFirst && id <= kIdWeekdayLast) {
        editor.ToggleWeekday(id - kIdWeekdayFirst);
        ShowEdited(dlg, editor);
        return 1;
    }
    switch (id) {
    case kIdNames:
        // A negative index means no selection and would become a huge number in the cast to
        // size_t.
        if (code == plat::CbnSelChange && ComboSelection(dlg, kIdNames) >= 0) {
            editor.SelectName(static_cast<std::size_t>(ComboSelection(dlg, kIdNames)));
            ShowEdited(dlg, editor);
        }
        return 1;
    case kIdMonth:
        if (code == plat::CbnSelChange && ComboSelection(dlg, kIdMonth) >= 0) {
            editor.ChooseMonth(ComboSelection(dlg, kIdMonth));
            ShowEdited(dlg, editor);
        }
        return 1;
    case kIdGrid:
        // The grid's command carries the picked day in lp, where an ordinary control has its
        // window handle.
        editor.PickDay(static_cast<int>(lp));
        return 1;
    case kIdAdd:
    case kIdChange:
        // When the editor refuses, nothing is refilled and the typed text stays in the box.
        if (AddOrChange(dlg, editor, id)) FillNames(dlg, editor);
        return 1;
    case kIdDelete:
        if (editor.Delete()) {
            FillNames(dlg, editor);
            ShowEdited(dlg, editor);
        }
        return 1;
    case kIdOk:
        plat::EndDialog(dlg, 1);
        return 1;
    default:
        return 0;
    }
}

// ---- Conference dialog --------------------------------------------------

int YearIndex(const ConferenceEditor& editor, int yearCode) {
    // Turns a year code into its combo index, the reverse of YearAt; a year that is not among the
    // choices gives -1.
    const auto& years = editor.YearChoices();
    for (std::size_t i = 0; i < years.size(); ++i)
        if (years[i] == yearCode) return static_cast<int>(i);
    return -1;
}

// Shows both dates from the editor after a change to either, so the controls also follow when the
// editor adjusts the other date.
void ShowDates(HWnd dlg, ConferenceEditor& editor) {
    SelectComboItem(dlg, kIdMonth, editor.Start().mon);
    SelectComboItem(dlg, kIdStartYear, YearIndex(editor, editor.Start().year));
    SelectComboItem(dlg, kIdEndMonth, editor.End().mon);
    SelectComboItem(dlg, kIdEndYear, YearIndex(editor, editor.End().year));
    Redraw(dlg, kIdGrid);
    Redraw(dlg, kIdEndGrid);
}

void FillTexts(HWnd dlg, ConferenceEditor& editor) {
    FillCombo(dlg, kIdNames, editor.Texts());
    // With no entry selected the box keeps its text, so typed text is not lost here; the Delete
    // command clears it separately.
    if (editor.Selected()) {
        SelectComboItem(dlg, kIdNames, static_cast<int>(*editor.Selected()));
        plat::SetDlgItemText(dlg, kIdNames, editor.Texts()[*editor.Selected()]);
    }
}

int YearAt(HWnd dlg, ConferenceEditor& editor, int id) {
    // Gives -1 for no selection or an index beyond the choices, and the year setters receive that
    // value.
    int index = ComboSelection(dlg, id);
    const auto& years = editor.YearChoices();
    return index >= 0 && static_cast<std::size_t>(index) < years.size()
               ? years[static_cast<std::size_t>(index)]
               : -1;
}

LResult ConferenceCommand(HWnd dlg, ConferenceContext& context, int id, unsigned code, LParam lp) {
    ConferenceEditor& editor = *context.editor;
    bool changed = code == plat::CbnSelChange;
    switch (id) {
    case kIdNames:
        if (changed && ComboSelection(dlg, kIdNames) >= 0) {
            editor.Select(static_cast<std::size_t>(ComboSelection(dlg, kIdNames)));
            ShowDates(dlg, editor);
        }
        return 1;
    case kIdMonth:
        // The comma joins the two calls into one statement, so the if governs both; with a
        // semicolon between them ShowDates would run on every notification. The same holds for the
        // three cases below.
        if (changed) editor.SetStartMonth(ComboSelection(dlg, kIdMonth)), ShowDates(dlg, editor);
        return 1;
    case kIdStartYear:
        if (changed) editor.SetStartYear(YearAt(dlg, editor, kIdStartYear)), ShowDates(dlg, editor);
        return 1;
    case kIdEndMonth:
        if (changed) editor.SetEndMonth(ComboSelection(dlg, kIdEndMonth)), ShowDates(dlg, editor);
        return 1;
    case kIdEndYear:
        if (changed) editor.SetEndYear(YearAt(dlg, editor, kIdEndYear)), ShowDates(dlg, editor);
        return 1;
    case kIdGrid:
        editor.PickStartDay(static_cast<int>(lp));
        return 1;
    case kIdEndGrid:
        editor.PickEndDay(static_cast<int>(lp));
        return 1;
    case kIdAdd:
    case kIdChange:
        if (AddOrChange(dlg, editor, id)) FillTexts(dlg, editor);
        // Runs even when the list did not change, unlike FillTexts, so the date controls are set
        // again from the editor after every Add or Change.
        ShowDates(dlg, editor);
        return 1;
    case kIdDelete:
        if (editor.Delete()) {
            FillTexts(dlg, editor);
            // FillTexts leaves the box alone when nothing is selected, so the deleted text has to
            // be cleared here.
            if (!editor.Selected()) plat::SetDlgItemText(dlg, kIdNames, "");
            ShowDates(dlg, editor);
        }
        return 1;
    case kIdOk:
        plat::EndDialog(dlg, 1);
        return 1;
    default:
        return 0;
    }
}

} // namespace

LResult SPECIALDAYDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::InitDialog: {
        auto* context = reinterpret_cast<SpecialDayContext*>(lp);
        plat::SetWindowData(dlg, reinterpret_cast<std::intptr_t>(context));
        auto& shared = DaySelectGlobals();
        // The mode is global to the day grids; these dialogs pick single days, so it is switched
        // off before the grid is used.
        shared.multiDayMode = false;
        // The editor gets the state object that belongs to this grid id and view, so editor and
        // grid work on the same day. It must exist before the Fill and Show calls below, which
        // read from it.
        context->editor = std::make_unique<SpecialDayEditor>(
            *context->list, context->today, shared.StateFor(kIdGrid, shared.taskView));
        plat::SendDlgItemMessage(dlg, kIdNames, Msg::ComboLimitText, kSpecialDayNameMax);
        FillCombo(dlg, kIdMonth, MonthNames(true));
        FillNames(dlg, *context->editor);
        ShowEdited(dlg, *context->editor);
        return 1;
    }
    case Msg::Command:
        if (auto* context = ContextOf<SpecialDayContext>(dlg))
            return SpecialDayCommand(dlg, *context, static_cast<int>(plat::LowWord(wp)),
                                     plat::HighWord(wp), lp);
        return 0;
    default:
        return 0;
    }
}

LResult CONFERENCEDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::InitDialog: {
        auto* context = reinterpret_cast<ConferenceContext*>(lp);
        plat::SetWindowData(dlg, reinterpret_cast<std::intptr_t>(context));
        auto& shared = DaySelectGlobals();
        shared.multiDayMode = false;
        // The two grids have separate states, the first for the start date and the second for the
        // end date.
        context->editor = std::make_unique<ConferenceEditor>(
            *context->list, context->today, shared.StateFor(kIdGrid, shared.taskView),
            shared.StateFor(kIdEndGrid, shared.taskView));
        ConferenceEditor& editor = *context->editor;
        plat::SendDlgItemMessage(dlg, kIdNames, Msg::ComboLimitText, kConferenceTextMax);
        FillCombo(dlg, kIdMonth, MonthNames(false));
        FillCombo(dlg, kIdEndMonth, MonthNames(false));
        // Both year combos get the same texts in the order of YearChoices, which lets YearIndex
        // and YearAt convert between index and year code.
        std::vector<std::string> years;
        for (int code : editor.YearChoices())
            years.push_back(std::to_string(YearOfCode(code)));
        FillCombo(dlg, kIdStartYear, years);
        FillCombo(dlg, kIdEndYear, years);
        FillTexts(dlg, editor);
        ShowDates(dlg, editor);
        return 1;
    }
    case Msg::Command:
        if (auto* context = ContextOf<ConferenceContext>(dlg))
            return ConferenceCommand(dlg, *context, static_cast<int>(plat::LowWord(wp)),
                                     plat::HighWord(wp), lp);
        return 0;
    default:
        return 0;
    }
}

int RunSpecialDayDialog(HWnd owner, SpecialDayList& list, TimeValue today) {
    // The template's day grid needs its window class registered before the dialog is created.
    RegisterDaySelectClass();
    SpecialDayContext context{&list, today, nullptr};
    return plat::DialogBox(kSpecialDayTemplate, owner, SPECIALDAYDLGPROC,
                           reinterpret_cast<LParam>(&context));
}

int RunConferenceDialog(HWnd owner, ConferenceList& list, TimeValue today) {
    RegisterDaySelectClass();
    ConferenceContext context{&list, today, nullptr};
    // The call is modal, so the context on the stack stays alive for as long as the window data
    // points to it.
    return plat::DialogBox(kConferenceTemplate, owner, CONFERENCEDLGPROC,
                           reinterpret_cast<LParam>(&context));
}

} // namespace qln
