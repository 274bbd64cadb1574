/*
 * Edits one task row through a working copy. Each opener puts its box on its own stack and passes
 * the address as the dialog's init parameter; the dialog procedure keeps it in the window data,
 * where later commands find it. Choices of due date and priority collect in the box's state, and
 * the row is written when OK runs Store, while category, assignee and note are read from their
 * controls at that moment. The set-up dialog works in the same way on the name lists and can be
 * opened from inside a task box, which then rereads its two name combos.
 */
#include "organizer/views/ui/task_entry_dialogs.h"

#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/ui/edit_helpers.h"
#include "organizer/schedule/dates.h"
#include "organizer/views/day_select.h"
#include "organizer/views/ui/day_select_window.h"
#include "organizer/views/ui/month_year_combos.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"
#include "platform/user/dialog.h"

#include <string>
#include <vector>

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

constexpr int kMasterTemplate = 1004;
constexpr int kDailyTemplate = 1005;
constexpr int kSetupTemplate = 1006;

// Windows sends id 1 when Enter is pressed in a dialog, so here it adds a line to the note and the
// OK button has 38 instead. The priority buttons are 100 + 10 * priority: 110, 120 and 130.
enum : int {
    kIdEnter = 1,
    kIdCancel = 2,
    kIdNote = 11,
    kIdPriority1 = 110,
    kIdPriority3 = 130,
    kIdCategory = 140,
    kIdAssign = 150,
    kIdDailySetup = 160,
    kIdMasterSetup = 170,
    kIdMonth = 300,
    kIdYear = 301,
    kIdOk = 38,
    kIdGrid = 901,
};

// Set-up dialog ids.
enum : int {
    // Ids count per dialog, so 11, 110, 130, 140 and 160 mean other controls here than in the task
    // box. Id 1 is a real OK in this dialog: Enter closes it and stores.
    kIdSetupOk = 1,
    kIdSetupEdit = 11,
    kIdSetupList = 12,
    kIdAdd = 110,
    kIdChange = 120,
    kIdShowCategories = 130,
    kIdShowAssignees = 140,
    kIdLabel = 160,
};

// Lives on the stack of OpenTaskEntryBox, which is long enough because DialogBox returns only
// after the dialog has closed. The names are borrowed from the caller.
struct TaskEntryBox {
    TaskEntryRow row;
    TaskNames* names = nullptr;
    TaskEntryState state;
    // Holds the years in the order of the year combo's items, so the combo's selection is an index
    // into it.
    std::vector<int> years;
    MonthYearCombos combos{kIdGrid};
};

// Null until InitDialog has stored the pointer. Windows sends some messages to a dialog before
// that one, so callers must test the result.
TaskEntryBox* BoxOf(HWnd dlg) {
    return reinterpret_cast<TaskEntryBox*>(plat::GetWindowData(dlg));
}

// The lists are filled before anything is selected, because state.category and state.assign are
// positions in them.
void FillNames(HWnd dlg, const TaskEntryBox& box) {
    FillCombo(dlg, kIdCategory, NameItems(box.names->categories));
    FillCombo(dlg, kIdAssign, NameItems(box.names->assignees));
    SelectComboItem(dlg, kIdCategory, box.state.category);
    SelectComboItem(dlg, kIdAssign, box.state.assign);
}

void ShowPriority(HWnd dlg, int priority) {
    // Priority 2 ticks id 120 and unticks 110 and 130. A priority outside 1 to 3, such as 0 for
    // none, unticks all three.
    for (int p = 1; p <= 3; ++p)
        plat::CheckDlgButton(dlg, 100 + 10 * p, p == priority ? plat::Checked : plat::Unchecked);
}

// The due date in the combo boxes and the grid; without one the combos show
// nothing and the grid today's month with no day marked.
void ShowDue(HWnd dlg, TaskEntryBox& box) {
    const TaskEntryState& s = box.state;
    if (s.HasDueDate()) {
        // Show is given only the month and year, so the day has to be in the grid before the call.
        box.combos.Grid().day = s.dueDay;
        box.combos.Show(dlg, s.dueMon, s.dueYear);
        return;
    }
    const DateYMD today = DateYMDOf(plat::Now());
    SelectComboItem(dlg, kIdMonth, -1);
    SelectComboItem(dlg, kIdYear, -1);
    SetDaySelectDay(box.combos.Grid(), today.mon, today.year, 0);
    plat::InvalidateRect(plat::GetDlgItem(dlg, kIdGrid), nullptr, true);
}

// Order matters: the state is opened first because the year list depends on it, and the combos are
// filled before ShowDue selects in them.
void Init(HWnd dlg, TaskEntryBox& box) {
    // The grid's mode is a setting shared through DaySelectGlobals, so it is set to a single day
    // each time the box opens.
    DaySelectGlobals().multiDayMode = false;
    box.state = OpenTaskEntry(box.row, *box.names);
    const int todayCode = YearCodeOfTime(plat::Now());
    // The row's own due year is handed over too, so that a date far from today can still be
    // selected in the combo. A dueYear of 0 means there is none.
    box.years = box.state.dueYear != 0 ? YearChoicesAround(todayCode, {box.state.dueYear})
                                       : YearChoicesAround(todayCode);
    box.combos.Fill(dlg, box.years, DateYMDOf(plat::Now()));
    FillNames(dlg, box);
    plat::SendDlgItemMessage(dlg, kIdNote, Msg::EditLimitText, kTaskNoteEditMax);
    ShowPriority(dlg, box.state.priority);
    ShowDue(dlg, box);
    plat::SetDlgItemText(dlg, kIdNote, box.state.note);
}

// The category is passed as a position in its list, the assignee as the text standing in its box.
// Both are read from the controls, so this has to run while the dialog still exists.
void Store(HWnd dlg, TaskEntryBox& box) {
    StoreTaskEntry(box.row, box.state, ComboSelection(dlg, kIdCategory),
                   plat::GetDlgItemText(dlg, kIdAssign), plat::GetDlgItemText(dlg, kIdNote),
                   *box.names, plat::Now());
}

LResult Command(HWnd dlg, TaskEntryBox& box, int id, unsigned code, LParam lp) {
    TaskEntryState& s = box.state;
    switch (id) {
    case kIdEnter: { // Enter starts a new line of the note
        HWnd note = plat::GetDlgItem(dlg, kIdNote);
        plat::SetFocus(note);
        // Replaces any selected text of the note. An edit control breaks a line only at the pair
        // CR LF, and the 0 keeps the insertion out of undo.
        plat::SendMessage(note, Msg::EditReplaceSel, 0, reinterpret_cast<LParam>("\r\n"));
        return 1;
    }
    case kIdMonth:
        if (code == plat::CbnSelChange && ComboSelection(dlg, kIdMonth) >= 0) {
            ChooseDueMonth(s, ComboSelection(dlg, kIdMonth), plat::Now());
            ShowDue(dlg, box);
        }
        return 1;
    case kIdYear: {
        const int index = ComboSelection(dlg, kIdYear);
        // Combos also notify about opening, closing and focus, so only a changed selection counts.
        // The index is checked before it is used on years, as it is -1 when nothing is selected.
        if (code == plat::CbnSelChange && index >= 0 &&
            static_cast<std::size_t>(index) < box.years.size()) {
            ChooseDueYear(s, box.years[static_cast<std::size_t>(index)], plat::Now());
            ShowDue(dlg, box);
        }
        return 1;
    }
    case kIdGrid:
        // The grid sends the clicked day in lParam. Month and year come from the grid and not from
        // the combos, which are blank while the task has no due date.
        PickDueDay(s, static_cast<int>(lp), box.combos.Grid().mon, box.combos.Grid().year);
        ShowDue(dlg, box);
        return 1;
    case kIdDailySetup:
    case kIdMasterSetup: {
        // A master row answers only to 170 and a daily row only to 160; the other id is reported
        // as not handled.
        if (id != (box.row.master ? kIdMasterSetup : kIdDailySetup)) return 0;
        RunCategorySetup(dlg, *box.names);
        // The set-up can change the lists, which makes old positions in them meaningless. Category
        // and assignee are therefore looked up again from the stored row, while the due date and
        // priority chosen so far stay in the state.
        const TaskEntryState stored = OpenTaskEntry(box.row, *box.names);
        s.category = stored.category;
        s.assign = stored.assign;
        FillNames(dlg, box);
        return 1;
    }
    case kIdOk:
        Store(dlg, box);
        plat::EndDialog(dlg, 1);
        return 1;
    case kIdCancel:
        plat::EndDialog(dlg, 0);
        return 1;
    default:
        // Id 120 passes and gives (120 - 100) / 10 = priority 2; an id such as 115 lies in the
        // range but fails the remainder test.
        if (id >= kIdPriority1 && id <= kIdPriority3 && (id - 100) % 10 == 0) {
            s.priority = TogglePriority(s.priority, (id - 100) / 10);
            // Remembered at the click, so it stays in force even if the box is then cancelled.
            LastTaskPriority() = s.priority;
            ShowPriority(dlg, s.priority);
            return 1;
        }
        return 0;
    }
}

LResult TaskEntryProc(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::InitDialog: {
        auto* box = reinterpret_cast<TaskEntryBox*>(lp);
        // Stored before Init runs, because filling the controls can already send commands back to
        // this procedure.
        plat::SetWindowData(dlg, reinterpret_cast<std::intptr_t>(box));
        Init(dlg, *box);
        return 1;
    }
    case Msg::Command:
        if (TaskEntryBox* box = BoxOf(dlg))
            return Command(dlg, *box, static_cast<int>(plat::LowWord(wp)), plat::HighWord(wp), lp);
        return 0;
    default:
        return 0;
    }
}

// ---- the set-up -------------------------------------------------------------

struct SetupBox {
    // The working copy holds one list at a time, categories or assignees. An item's index in the
    // list box must equal its index in setup.items, as selecting and changing rely on it.
    CategorySetup setup;
    TaskNames* names = nullptr;
};

void FillSetupList(HWnd dlg, const CategorySetup& setup) {
    plat::SendDlgItemMessage(dlg, kIdSetupList, Msg::ListResetContent);
    for (const std::string& item : setup.items)
        plat::SendDlgItemMessage(dlg, kIdSetupList, Msg::ListAddString, 0,
                                 reinterpret_cast<LParam>(item.c_str()));
}

void SetupInit(HWnd dlg, SetupBox& box) {
    box.setup = OpenCategorySetup(*box.names);
    FillSetupList(dlg, box.setup);
    plat::CheckRadioButton(dlg, kIdShowCategories, kIdShowAssignees, kIdShowCategories);
    plat::SendDlgItemMessage(dlg, kIdSetupEdit, Msg::EditLimitText, kSetupNameMax);
}

void ClearEdit(HWnd dlg) {
    plat::SetDlgItemText(dlg, kIdSetupEdit, "");
    plat::SetFocus(plat::GetDlgItem(dlg, kIdSetupEdit));
}

LResult SetupCommand(HWnd dlg, SetupBox& box, int id, unsigned code) {
    CategorySetup& setup = box.setup;
    switch (id) {
    case kIdShowCategories:
    case kIdShowAssignees: {
        const bool toAssign = id == kIdShowAssignees;
        // A click on the list already shown changes nothing. The test needs buttons that do not
        // tick themselves: an automatic radio button would already read as checked here.
        if (plat::IsDlgButtonChecked(dlg, id) == plat::Checked) return 1;
        plat::CheckRadioButton(dlg, kIdShowCategories, kIdShowAssignees, id);
        SwitchSetupList(setup, *box.names, toAssign);
        plat::SetDlgItemText(
            dlg, kIdLabel,
            SetupLabel(plat::LoadString(toAssign ? kIdsColumnAssign : kIdsColumnCategory)));
        FillSetupList(dlg, setup);
        return 1;
    }
    case kIdSetupList: {
        if (code != plat::LbnSelChange) return 1;
        const int index =
            static_cast<int>(plat::SendDlgItemMessage(dlg, kIdSetupList, Msg::ListGetCurSel));
        SelectSetupItem(setup, index);
        // The edit field is filled only when SelectSetupItem took the row up as the remembered
        // one, which is also the row that Change works on.
        if (setup.remembered == index)
            plat::SetDlgItemText(dlg, kIdSetupEdit, setup.items[static_cast<std::size_t>(index)]);
        return 1;
    }
    case kIdAdd:
        switch (SetupAdd(setup, plat::GetDlgItemText(dlg, kIdSetupEdit))) {
        case SetupAnswer::Done:
            // The new name is the last of setup.items and goes to the end of the list box, which
            // keeps both in step.
            plat::SendDlgItemMessage(dlg, kIdSetupList, Msg::ListAddString, 0,
                                     reinterpret_cast<LParam>(setup.items.back().c_str()));
            ClearEdit(dlg);
            break;
        case SetupAnswer::AlreadyHave:
            // The dialog is disabled so that it takes no input while the message is open, and must
            // be enabled again afterwards.
            plat::EnableWindow(dlg, false);
            ShowMessage(kIdsAlreadyHaveOne, {}, plat::MbOk | plat::MbIconStop);
            plat::EnableWindow(dlg, true);
            break;
        case SetupAnswer::Beep:
            plat::Beep();
            break;
        case SetupAnswer::Nothing:
            break;
        }
        return 1;
    case kIdChange:
        if (SetupChange(setup, plat::GetDlgItemText(dlg, kIdSetupEdit)) == SetupAnswer::Done) {
            const auto at = static_cast<WParam>(setup.remembered);
            // Deleting and inserting at the same index replaces the text in place: with item 2
            // remembered, the new name becomes item 2 again and the later ones keep their indexes.
            plat::SendDlgItemMessage(dlg, kIdSetupList, Msg::ListDeleteString, at);
            plat::SendDlgItemMessage(
                dlg, kIdSetupList, Msg::ListInsertString, at,
                reinterpret_cast<LParam>(setup.items[static_cast<std::size_t>(at)].c_str()));
            ClearEdit(dlg);
        } else {
            plat::Beep();
        }
        return 1;
    case kIdSetupOk:
        SetupOk(setup, *box.names);
        plat::EndDialog(dlg, 1);
        return 1;
    case kIdCancel:
        plat::EndDialog(dlg, 0);
        return 1;
    default:
        return 0;
    }
}

} // namespace

LResult DAILYTASKDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    return TaskEntryProc(dlg, msg, wp, lp);
}

LResult MASTERTASKDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    return TaskEntryProc(dlg, msg, wp, lp);
}

LResult CATEGORYDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::InitDialog: {
        auto* box = reinterpret_cast<SetupBox*>(lp);
        plat::SetWindowData(dlg, reinterpret_cast<std::intptr_t>(box));
        SetupInit(dlg, *box);
        return 1;
    }
    case Msg::Command:
        if (auto* box = reinterpret_cast<SetupBox*>(plat::GetWindowData(dlg)))
            return SetupCommand(dlg, *box, static_cast<int>(plat::LowWord(wp)), plat::HighWord(wp));
        return 0;
    default:
        return 0;
    }
}

int OpenTaskEntryBox(HWnd owner, TaskEntryRow row, TaskNames& names) {
    // The template contains the day grid, and Windows cannot create a dialog with a control of an
    // unregistered class, so the class is registered first.
    RegisterDaySelectClass();
    TaskEntryBox box;
    box.row = row;
    box.names = &names;
    return plat::DialogBox(row.master ? kMasterTemplate : kDailyTemplate, owner,
                           row.master ? MASTERTASKDLGPROC : DAILYTASKDLGPROC,
                           reinterpret_cast<LParam>(&box));
}

int OpenTaskEntryBox(HWnd owner, TaskDay& day, int row, TaskNames& names) {
    // A row outside the list gives -1, the same answer as a box that could not be made.
    if (row < 0 || row >= kTaskRows) return -1;
    return OpenTaskEntryBox(owner, DailyTaskRow(day, row), names);
}

int OpenTaskEntryBox(HWnd owner, MasterTasks& master, int row, TaskNames& names) {
    if (row < 0 || row >= kMasterRows) return -1;
    return OpenTaskEntryBox(owner, MasterTaskRow(master, row), names);
}

int RunCategorySetup(HWnd owner, TaskNames& names) {
    SetupBox box;
    box.names = &names;
    return plat::DialogBox(kSetupTemplate, owner, CATEGORYDLGPROC, reinterpret_cast<LParam>(&box));
}

} // namespace qln
