/*
 * Runs the six report commands, from the option dialog to the finished report on screen.
 * ReportBuildCommand offers to save an unsaved report, puts a dialog context on its stack and
 * passes its address to a modal dialog, whose procedure fills in the options and ends with 1 on
 * OK. Then pending data is written back, since the builders read the card store or the data
 * directory, and BuildAndShow builds, writes and shows the report. Five of the dialogs share the
 * time span code, which reads the picked day from a day grid whose state lives in globals outside
 * the dialog. Months are 0-based in the grid and combos but 1-based in ReportDate.
 */
#include "organizer/reports/ui/builder_dialogs.h"

#include "common/years.h"
#include "organizer/base/commands.h"
#include "organizer/base/data_directory.h"
#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "organizer/base/ui/edit_helpers.h"
#include "organizer/cardfile/cardfile_state.h"
#include "organizer/cardfile/search.h"
#include "organizer/reports/builders.h"
#include "organizer/reports/ui/report_window.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/schedule_state.h"
#include "organizer/views/day_select.h"
#include "organizer/views/special_days.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

constexpr int kCardFieldsTemplate = 35;
constexpr int kCallTemplate = 2130;
constexpr int kCalendarTemplate = 2131;
constexpr int kTaskTemplate = 2132;
constexpr int kGlobalTemplate = 2133;
constexpr int kHistoryTemplate = 2134;

// One set of control ids serves all the dialogs, so an id can occur in more than one: kIdCall is
// an option in both the call and the history dialog, and the span controls are the same in five of
// them.
enum : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdCardFields = 12,
    kIdReportFields = 110,
    kIdMonth = 300,
    kIdYear = 301,
    kIdGrid = 901,
    kIdFromLabel = 1198,
    kIdToLabel = 1199,
    kIdFrom = 1201,
    kIdTo = 1202,
    kIdSelectAll = 1203,
    kIdCall = 1204,
    kIdWillCallBack = 1205,
    kIdReturnCall = 1206,
    kIdUrgent = 1207,
    kIdCompleted = 1208,
    kIdRecurring = 1209,
    kIdSpecialDay = 1210,
    kIdAlarmed = 1211,
    kIdDuration = 1212,
    kIdDueBefore = 1213,
    kIdPriority1 = 1214,
    kIdPriority2 = 1215,
    kIdPriority3 = 1216,
    kIdAttachNote = 1217,
    kIdOverdue = 1218,
    kIdCategory = 1219,
    kIdAssign = 1220,
    kIdAvailable = 1221,
    kIdIncluded = 1222,
    kIdSource = 1223,
    kIdName = 1230,
    kIdLetter = 1231,
    kIdCalendar = 1232,
    kIdDurationLabel = 1197,
    kIdAvailableLabel = 1195,
    kIdIncludedLabel = 1196,
};

constexpr unsigned kWarning = plat::MbOk | plat::MbIconWarning;
// The OK branch of the task dialog copies at most three indexes into the options, so a larger
// limit here would show names that never reach the report.
constexpr int kIncludedMax = 3;

// Shows the wait cursor for the length of a scope. The destructor puts the previous cursor back on
// every way out, exceptions included; copying is deleted because a copy would restore it a second
// time.
class WaitCursor {
public:
    WaitCursor() : previous_(plat::SetCursor(plat::LoadCursor(plat::StandardCursor::Wait))) {}
    ~WaitCursor() { plat::SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    plat::HCursor previous_;
};

// True for the plain checked state only: a box in the indeterminate state counts as not checked.
bool Checked(HWnd dlg, int id) {
    return plat::IsDlgButtonChecked(dlg, id) == plat::Checked;
}
// Flips between two states; an indeterminate box becomes checked. The three-state Category and
// Assign boxes go through NameBoxClicked instead.
void Toggle(HWnd dlg, int id) {
    plat::CheckDlgButton(dlg, id, Checked(dlg, id) ? plat::Unchecked : plat::Checked);
}

// ---- The time span shared by dialogs 2130-2134 ----------------------------

struct SpanDialog {
    // Kept in the order of the combo's items, so a combo index is also an index into this vector.
    std::vector<int> years; // the year codes of combo 301
    // Both stay unset until the user clicks their list boxes; picking a day in the grid alone does
    // not set them.
    ReportDate from, to;
    ReportDate dueBefore; // dialog 2132 only
    // Lets a double click clear the From and To dates. The history dialog sets it, because there
    // an open-ended span is valid.
    bool optionalDates = false;
};

// The state comes from the shared day-select globals and not from the dialog's context, so
// InitSpan has to set day, month and year anew for each dialog.
DaySelectState& Grid() {
    auto& shared = DaySelectGlobals();
    return shared.StateFor(kIdGrid, shared.taskView);
}

// Moves grid and combos together to a month, 0 to 11. The day is clamped to the new month's
// length: with day 31 showing, a change to April (mon 3) gives 30. A year code that is not among
// the choices leaves the year combo's selection alone.
void ShowMonth(HWnd dlg, SpanDialog& span, int mon, int yearCode) {
    DaySelectState& grid = Grid();
    const int day = std::clamp(grid.day, 1, DaysInMonth(mon, yearCode));
    SetDaySelectDay(grid, mon, yearCode, day);
    SelectComboItem(dlg, kIdMonth, mon);
    for (std::size_t i = 0; i < span.years.size(); ++i)
        if (span.years[i] == yearCode) SelectComboItem(dlg, kIdYear, static_cast<int>(i));
    plat::InvalidateRect(plat::GetDlgItem(dlg, kIdGrid), nullptr, true);
}

// The date fields are list boxes holding at most one line, so the old line is removed first, and
// an unset date just leaves the box empty. ReportDate counts months from 1 and ReportDateText from
// 0, hence the minus 1.
void ShowDate(HWnd dlg, int id, ReportDate date) {
    plat::SendDlgItemMessage(dlg, id, Msg::ListResetContent);
    if (!date.IsSet()) return;
    const std::string text = ReportDateText(date.year, date.mon - 1, date.day);
    plat::SendDlgItemMessage(dlg, id, Msg::ListAddString, 0,
                             reinterpret_cast<LParam>(text.c_str()));
}

// The day picked in the grid, in the month and year of the combos.
ReportDate PickedDate() {
    const DaySelectState& grid = Grid();
    // The grid's month 0 becomes month 1 of the ReportDate. The day is clamped again, so the
    // result is a real date whatever day the grid holds.
    return {std::clamp(grid.day, 1, DaysInMonth(grid.mon, grid.year)), grid.mon + 1, grid.year};
}

// Called by the span dialogs when they open: fills the combos and puts the grid on today. From, To
// and Due Before are not touched and so start out unset.
void InitSpan(HWnd dlg, SpanDialog& span) {
    // A date field takes one day, so the grid must not be left in a multi-day mode by an earlier
    // user of the shared globals.
    DaySelectGlobals().multiDayMode = false;
    const DateYMD today = DateYMDOf(plat::Now());
    span.years = YearChoicesAround(today.year);
    std::vector<std::string> months, years;
    for (int mon = 0; mon < 12; ++mon)
        months.push_back(MonthName(mon));
    for (int code : span.years)
        years.push_back(std::to_string(YearOfCode(code)));
    FillCombo(dlg, kIdMonth, months);
    FillCombo(dlg, kIdYear, years);
    // Must come before ShowMonth, which takes the day from the grid; otherwise the dialog would
    // open on the day last used there. The combos must be filled by then too, since ShowMonth
    // selects in them.
    Grid().day = today.day;
    ShowMonth(dlg, span, today.mon, today.year);
}

// The span controls' notifications; true when `id` was one of them.
bool SpanCommand(HWnd dlg, SpanDialog& span, int id, unsigned code) {
    // The return value says whether the control belongs to the span, not whether anything changed:
    // notifications of no interest are also answered with true, so that the caller stops there.
    switch (id) {
    case kIdMonth:
        if (code == plat::CbnSelChange && ComboSelection(dlg, kIdMonth) >= 0)
            ShowMonth(dlg, span, ComboSelection(dlg, kIdMonth), Grid().year);
        return true;
    case kIdYear: {
        const int index = ComboSelection(dlg, kIdYear);
        if (code == plat::CbnSelChange && index >= 0 &&
            static_cast<std::size_t>(index) < span.years.size())
            ShowMonth(dlg, span, Grid().mon, span.years[static_cast<std::size_t>(index)]);
        return true;
    }
    // Nothing to do when the grid reports a click: PickedDate reads the day from the grid's state
    // once a date box is clicked.
    case kIdGrid:
        return true;
    case kIdFrom:
    case kIdTo:
    case kIdDueBefore: {
        // Leaving a date box must not count as a click, or moving from From to To would overwrite
        // From with the day now picked in the grid.
        if (code == plat::LbnKillFocus) return true;
        ReportDate& date = id == kIdFrom ? span.from : id == kIdTo ? span.to : span.dueBefore;
        // Due Before can be cleared by a double click in any case, From and To only where dates
        // are optional. Elsewhere a double click just sets the picked day again.
        const bool clears = code == plat::LbnDblClk && (span.optionalDates || id == kIdDueBefore);
        date = clears ? ReportDate{} : PickedDate();
        ShowDate(dlg, id, date);
        return true;
    }
    default:
        return false;
    }
}

// Shows the message of a span that cannot be built; true when it can.
bool SpanAccepted(const SpanDialog& span) {
    // CheckReportSpan gives 0 for a usable span, otherwise the number of the message to show.
    if (const int message = CheckReportSpan(span.from, span.to)) {
        ShowMessage(message, {}, kWarning);
        return false;
    }
    return true;
}

// Null until InitDialog has stored the pointer, so callers must test it. The cast is unchecked:
// Context has to be the very type whose address was passed to DialogBox. The object belongs to
// ReportBuildCommand and outlives the modal dialog.
template <typename Context> Context* ContextOf(HWnd dlg) {
    return reinterpret_cast<Context*>(plat::GetWindowData(dlg));
}

// Select All: the options checked and disabled, or enabled again (still checked).
void SelectAll(HWnd dlg, const std::vector<int>& options) {
    // Toggled first, so that the state read next is the new one and decides whether the options
    // are disabled.
    Toggle(dlg, kIdSelectAll);
    const bool all = Checked(dlg, kIdSelectAll);
    for (int id : options) {
        plat::CheckDlgButton(dlg, id, plat::Checked);
        plat::EnableDlgItem(dlg, id, !all);
    }
}

// ---- Call report ----------------------------------------------------------

struct CallDialog {
    SpanDialog span;
    // Written only when OK is accepted; after Cancel it keeps its initial value and is not used.
    CallReportOptions options;
};
// The order matters: the OK branch pairs entry i with bit i of its own array. A new option needs
// its bit at the same position there.
const std::vector<int> kCallOptions{kIdCall, kIdWillCallBack, kIdReturnCall, kIdUrgent,
                                    kIdCompleted};

} // namespace

// Returns 1 for messages it has dealt with and 0 for the rest. The dialog ends with 1 on OK and 0
// on Cancel, and a report is built only on 1. A refused span keeps the dialog open.
LResult CALLSRPTDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::InitDialog) {
        plat::SetWindowData(dlg, lp);
        InitSpan(dlg, reinterpret_cast<CallDialog*>(lp)->span);
        return 1;
    }
    if (msg != Msg::Command) return 0;
    auto* c = ContextOf<CallDialog>(dlg);
    if (!c) return 0;
    const int id = static_cast<int>(plat::LowWord(wp));
    const unsigned code = plat::HighWord(wp);
    if (SpanCommand(dlg, c->span, id, code)) return 1;
    if (std::find(kCallOptions.begin(), kCallOptions.end(), id) != kCallOptions.end()) {
        Toggle(dlg, id);
        return 1;
    }
    switch (id) {
    case kIdSelectAll:
        SelectAll(dlg, kCallOptions);
        return 1;
    case kIdOk: {
        if (!SpanAccepted(c->span)) return 1;
        std::uint8_t mask = 0;
        // Select All sets every bit of the mask rather than adding up the five boxes, so it also
        // covers flags that have no box here.
        if (Checked(dlg, kIdSelectAll)) {
            mask = 0xFF;
        } else {
            const std::array<std::uint8_t, 5> bits{CallFlag::CallPlease, CallFlag::CallWCB,
                                                   CallFlag::CallRYC, CallFlag::CallUrgent,
                                                   CallFlag::CallDone};
            // Each checked box adds its bit: Call and Urgent checked give CallPlease | CallUrgent.
            for (std::size_t i = 0; i < bits.size(); ++i)
                if (Checked(dlg, kCallOptions[i])) mask |= bits[i];
            // With no box checked the mask becomes the Use flag alone, so the builder never gets
            // an empty mask from this dialog.
            if (mask == 0) mask = CallFlag::Use;
        }
        c->options = {c->span.from, c->span.to, mask};
        plat::EndDialog(dlg, 1);
        return 1;
    }
    case kIdCancel:
        plat::EndDialog(dlg, 0);
        return 1;
    default:
        return 0;
    }
}

namespace {

// ---- Calendar report --------------------------------------------------------

struct CalendarDialog {
    SpanDialog span;
    CalendarReportOptions options;
};
const std::vector<int> kCalendarOptions{kIdSpecialDay, kIdRecurring, kIdAlarmed, kIdAttachNote};
// The index of "1 day" in the list that CALRPTDLGPROC puts into the duration combo; it must follow
// a change to that list.
constexpr int kOneDayItem = 5;

} // namespace

LResult CALRPTDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::InitDialog) {
        plat::SetWindowData(dlg, lp);
        InitSpan(dlg, reinterpret_cast<CalendarDialog*>(lp)->span);
        FillCombo(dlg, kIdDuration, {"30 min", "1 hour", "2 hour", "4 hour", "8 hour", "1 day"});
        // Index -1 selects nothing. If the user leaves it so, OK passes a negative selection to
        // CalendarReportChoice.
        SelectComboItem(dlg, kIdDuration, -1);
        return 1;
    }
    if (msg != Msg::Command) return 0;
    auto* c = ContextOf<CalendarDialog>(dlg);
    if (!c) return 0;
    const int id = static_cast<int>(plat::LowWord(wp));
    const unsigned code = plat::HighWord(wp);
    if (SpanCommand(dlg, c->span, id, code)) return 1;
    if (std::find(kCalendarOptions.begin(), kCalendarOptions.end(), id) != kCalendarOptions.end()) {
        Toggle(dlg, id);
        return 1;
    }
    switch (id) {
    // The choice is read from the combo at OK, so its notifications need no work.
    case kIdDuration:
        return 1;
    case kIdSelectAll: {
        SelectAll(dlg, kCalendarOptions);
        const bool all = Checked(dlg, kIdSelectAll);
        // Selecting all also means the longest duration. When Select All is switched off again the
        // combo is enabled but stays on "1 day", as the option boxes stay checked.
        if (all) SelectComboItem(dlg, kIdDuration, kOneDayItem);
        plat::EnableDlgItem(dlg, kIdDuration, !all);
        plat::EnableDlgItem(dlg, kIdDurationLabel, !all);
        return 1;
    }
    case kIdOk:
        if (!SpanAccepted(c->span)) return 1;
        // This assigns the whole options object, so the dates must be filled in after it; set
        // earlier they would be lost.
        c->options =
            CalendarReportChoice(Checked(dlg, kIdSpecialDay), Checked(dlg, kIdRecurring),
                                 Checked(dlg, kIdAlarmed), Checked(dlg, kIdAttachNote),
                                 Checked(dlg, kIdSelectAll), ComboSelection(dlg, kIdDuration));
        c->options.from = c->span.from;
        c->options.to = c->span.to;
        plat::EndDialog(dlg, 1);
        return 1;
    case kIdCancel:
        plat::EndDialog(dlg, 0);
        return 1;
    default:
        return 0;
    }
}

namespace {

// ---- Task report --------------------------------------------------------------

struct TaskDialog {
    SpanDialog span;
    TaskReportOptions options;
    std::vector<std::string> categoryNames, assignNames;
    // Kept in the order of picking, not in the order of the names. The rows of the Included list
    // follow it one for one, which MoveName relies on.
    std::vector<int> chosenCategories, chosenAssignees; // indexes, at most three each
    int shown = 0; // the lists show 0 none, kIdCategory or kIdAssign
};
// The boxes that Select All sets and disables. Unlike in the other dialogs, it also clears them
// when switched off.
const std::vector<int> kTaskOptions{kIdPriority1, kIdPriority2, kIdPriority3, kIdCompleted,
                                    kIdOverdue,   kIdCategory,  kIdAssign};

void AddListLine(HWnd dlg, int id, const std::string& text) {
    plat::SendDlgItemMessage(dlg, id, Msg::ListAddString, 0,
                             reinterpret_cast<LParam>(text.c_str()));
}

// The two lists for the names of `which` (0: empty both).
void ShowNameLists(HWnd dlg, TaskDialog& t, int which) {
    // Remembered so that MoveName knows which names and which choices a click in the lists refers
    // to.
    t.shown = which;
    plat::SendDlgItemMessage(dlg, kIdAvailable, Msg::ListResetContent);
    plat::SendDlgItemMessage(dlg, kIdIncluded, Msg::ListResetContent);
    if (which == 0) return;
    const auto& names = which == kIdCategory ? t.categoryNames : t.assignNames;
    const auto& chosen = which == kIdCategory ? t.chosenCategories : t.chosenAssignees;
    // Available gets the names not yet chosen, in the order of the names. Included gets the chosen
    // ones in picking order: choices {4, 1} show names[4] and then names[1].
    for (std::size_t i = 0; i < names.size(); ++i)
        if (std::find(chosen.begin(), chosen.end(), static_cast<int>(i)) == chosen.end())
            AddListLine(dlg, kIdAvailable, names[i]);
    for (int i : chosen)
        AddListLine(dlg, kIdIncluded, names[static_cast<std::size_t>(i)]);
}

// Category and Assign share one pair of lists. Checked means the lists show this box's names,
// indeterminate that its choices are kept while the other box has the lists, unchecked that it has
// no choices. Click Category, then Assign: Category turns indeterminate. Click Category again: it
// is checked and Assign indeterminate. Once more: Category is unchecked and loses its choices, and
// Assign gets the lists back.
void NameBoxClicked(HWnd dlg, TaskDialog& t, int id) {
    const int other = id == kIdCategory ? kIdAssign : kIdCategory;
    // An indeterminate box takes this branch too: the click brings its names back into the lists
    // with the choices intact.
    if (plat::IsDlgButtonChecked(dlg, id) != plat::Checked) {
        plat::CheckDlgButton(dlg, id, plat::Checked);
        if (plat::IsDlgButtonChecked(dlg, other) == plat::Checked)
            plat::CheckDlgButton(dlg, other, plat::Indeterminate);
        ShowNameLists(dlg, t, id);
        return;
    }
    plat::CheckDlgButton(dlg, id, plat::Unchecked);
    (id == kIdCategory ? t.chosenCategories : t.chosenAssignees).clear();
    if (plat::IsDlgButtonChecked(dlg, other) == plat::Indeterminate) {
        plat::CheckDlgButton(dlg, other, plat::Checked);
        ShowNameLists(dlg, t, other);
    } else {
        ShowNameLists(dlg, t, 0);
    }
}

// A click in Available or Included moves the name to the other list.
void MoveName(HWnd dlg, TaskDialog& t, int list) {
    if (t.shown == 0) return;
    const auto sel = static_cast<int>(plat::SendDlgItemMessage(dlg, list, Msg::ListGetCurSel));
    if (sel < 0) return;
    std::string text;
    plat::SendDlgItemMessage(dlg, list, Msg::ListGetText, static_cast<WParam>(sel),
                             reinterpret_cast<LParam>(&text));
    const auto& names = t.shown == kIdCategory ? t.categoryNames : t.assignNames;
    auto& chosen = t.shown == kIdCategory ? t.chosenCategories : t.chosenAssignees;
    if (list == kIdIncluded) {
        // The row in Included is the position in the vector of choices, so no search by text is
        // needed.
        if (static_cast<std::size_t>(sel) < chosen.size()) chosen.erase(chosen.begin() + sel);
    } else {
        // A fourth name is refused with a beep and both lists stay as they are.
        if (static_cast<int>(chosen.size()) >= kIncludedMax) {
            plat::MessageBeep();
            return;
        }
        // The clicked line is matched by its text, since rows in Available are not indexes into
        // the names. Indexes already chosen are skipped, so equal names can each be taken: with
        // names A, B, A and index 0 chosen, a click on the remaining A adds index 2.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == text &&
                std::find(chosen.begin(), chosen.end(), static_cast<int>(i)) == chosen.end()) {
                chosen.push_back(static_cast<int>(i));
                break;
            }
    }
    ShowNameLists(dlg, t, t.shown);
}

// Brings the dialog in line with the master or daily source. A master report has no time span, so
// its dates are cleared and their boxes disabled. Going back to daily enables the boxes but leaves
// them empty, and the dates must be picked again.
void ShowSource(HWnd dlg, TaskDialog& t) {
    const bool master = t.options.master;
    plat::SetDlgItemText(dlg, kIdSource, plat::LoadString(master ? kIdsFromMaster : kIdsFromDaily));
    if (master) {
        t.span.from = t.span.to = ReportDate{};
        ShowDate(dlg, kIdFrom, t.span.from);
        ShowDate(dlg, kIdTo, t.span.to);
    }
    for (int id : {kIdFrom, kIdTo, kIdFromLabel, kIdToLabel})
        plat::EnableDlgItem(dlg, id, !master);
}

} // namespace

LResult TASKRPTDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::InitDialog) {
        plat::SetWindowData(dlg, lp);
        auto& t = *reinterpret_cast<TaskDialog*>(lp);
        InitSpan(dlg, t.span);
        ShowSource(dlg, t);
        return 1;
    }
    if (msg != Msg::Command) return 0;
    auto* t = ContextOf<TaskDialog>(dlg);
    if (!t) return 0;
    const int id = static_cast<int>(plat::LowWord(wp));
    const unsigned code = plat::HighWord(wp);
    // Must come before SpanCommand, which would otherwise put a date into a span that the master
    // source keeps empty.
    if ((id == kIdFrom || id == kIdTo) && t->options.master) return 1;
    if (SpanCommand(dlg, t->span, id, code)) return 1;
    switch (id) {
    case kIdPriority1:
    case kIdPriority2:
    case kIdPriority3:
    case kIdCompleted:
    case kIdOverdue:
        Toggle(dlg, id);
        return 1;
    case kIdCategory:
    case kIdAssign:
        NameBoxClicked(dlg, *t, id);
        return 1;
    case kIdAvailable:
    case kIdIncluded:
        if (code == plat::LbnSelChange) MoveName(dlg, *t, id);
        return 1;
    case kIdSource:
        t->options.master = !t->options.master;
        ShowSource(dlg, *t);
        return 1;
    // Has its own version of Select All: switching off unchecks the options instead of leaving
    // them checked. Category and Assign are among them, so their choices are dropped and the lists
    // emptied in both directions, keeping boxes, choices and lists in agreement.
    case kIdSelectAll: {
        Toggle(dlg, kIdSelectAll);
        const bool all = Checked(dlg, kIdSelectAll);
        for (int option : kTaskOptions) {
            plat::CheckDlgButton(dlg, option, all ? plat::Checked : plat::Unchecked);
            plat::EnableDlgItem(dlg, option, !all);
        }
        t->chosenCategories.clear();
        t->chosenAssignees.clear();
        ShowNameLists(dlg, *t, 0);
        plat::EnableDlgItem(dlg, kIdAvailableLabel, !all);
        plat::EnableDlgItem(dlg, kIdIncludedLabel, !all);
        return 1;
    }
    case kIdOk: {
        // The span is checked for daily tasks only; with the master source both dates are unset on
        // purpose.
        if (!t->options.master && !SpanAccepted(t->span)) return 1;
        TaskReportOptions& o = t->options;
        o.from = t->span.from;
        o.to = t->span.to;
        o.dueBefore = t->span.dueBefore;
        o.selectAll = Checked(dlg, kIdSelectAll);
        o.priority = {Checked(dlg, kIdPriority1), Checked(dlg, kIdPriority2),
                      Checked(dlg, kIdPriority3)};
        o.completed = Checked(dlg, kIdCompleted);
        o.overdue = Checked(dlg, kIdOverdue);
        // The slots are filled with kNoChoice first, so unused ones are marked: choices {4, 1}
        // give 4, 1 and kNoChoice in the third.
        o.categories.fill(kNoChoice);
        o.assignees.fill(kNoChoice);
        for (std::size_t i = 0; i < t->chosenCategories.size() && i < 3; ++i)
            o.categories[i] = t->chosenCategories[i];
        for (std::size_t i = 0; i < t->chosenAssignees.size() && i < 3; ++i)
            o.assignees[i] = t->chosenAssignees[i];
        plat::EndDialog(dlg, 1);
        return 1;
    }
    case kIdCancel:
        plat::EndDialog(dlg, 0);
        return 1;
    default:
        return 0;
    }
}

namespace {

// ---- Global report -------------------------------------------------------------

struct GlobalDialog {
    SpanDialog span;
    GlobalReportOptions options;
};

} // namespace

// Takes a time span and a name. The name is not checked here, so an empty one reaches the builder
// as it is.
LResult GLOBALRPTDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::InitDialog) {
        plat::SetWindowData(dlg, lp);
        InitSpan(dlg, reinterpret_cast<GlobalDialog*>(lp)->span);
        plat::SendDlgItemMessage(dlg, kIdName, Msg::EditLimitText, kGlobalNameMax);
        return 1;
    }
    if (msg != Msg::Command) return 0;
    auto* g = ContextOf<GlobalDialog>(dlg);
    if (!g) return 0;
    const int id = static_cast<int>(plat::LowWord(wp));
    const unsigned code = plat::HighWord(wp);
    if (SpanCommand(dlg, g->span, id, code)) return 1;
    switch (id) {
    case kIdOk:
        if (!SpanAccepted(g->span)) return 1;
        // The edit control's limit applies to what the user types; the cut makes sure that the
        // options hold no more than kGlobalNameMax characters however the text got there.
        g->options = {g->span.from, g->span.to,
                      plat::GetDlgItemText(dlg, kIdName).substr(0, kGlobalNameMax)};
        plat::EndDialog(dlg, 1);
        return 1;
    case kIdCancel:
        plat::EndDialog(dlg, 0);
        return 1;
    default:
        return 0;
    }
}

namespace {

// ---- History report ------------------------------------------------------------

struct HistoryDialog {
    SpanDialog span;
    HistoryReportOptions options;
};
const std::vector<int> kHistoryOptions{kIdLetter, kIdCalendar, kIdCall};

} // namespace

LResult HISTRPTDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::InitDialog) {
        plat::SetWindowData(dlg, lp);
        auto& h = *reinterpret_cast<HistoryDialog*>(lp);
        h.span.optionalDates = true;
        InitSpan(dlg, h.span);
        return 1;
    }
    if (msg != Msg::Command) return 0;
    auto* h = ContextOf<HistoryDialog>(dlg);
    if (!h) return 0;
    const int id = static_cast<int>(plat::LowWord(wp));
    const unsigned code = plat::HighWord(wp);
    if (SpanCommand(dlg, h->span, id, code)) return 1;
    if (std::find(kHistoryOptions.begin(), kHistoryOptions.end(), id) != kHistoryOptions.end()) {
        Toggle(dlg, id);
        return 1;
    }
    switch (id) {
    case kIdSelectAll:
        SelectAll(dlg, kHistoryOptions);
        return 1;
    case kIdOk: {
        const SpanDialog& s = h->span;
        // The order is tested only when both dates are set, as either may be left open, which is
        // why SpanAccepted is not used here. Equal dates pass and give a span of one day.
        if (s.from.IsSet() && s.to.IsSet() && CompareReportDates(s.from, s.to) > 0) {
            ShowMessage(kIdsFromDateEarlier, {}, kWarning);
            return 1;
        }
        const bool all = Checked(dlg, kIdSelectAll);
        // Gathered in a local object and stored only after the checks, so a refused OK leaves the
        // context's options unchanged.
        HistoryReportOptions o;
        o.letter = all || Checked(dlg, kIdLetter);
        o.calendar = all || Checked(dlg, kIdCalendar);
        o.call = all || Checked(dlg, kIdCall);
        // At least one kind of entry is required; the dialog stays open after the message.
        if (!o.letter && !o.calendar && !o.call) {
            ShowMessage(kIdsNoOptionSelected, {}, kWarning);
            return 1;
        }
        o.from = s.from;
        o.to = s.to;
        h->options = o;
        plat::EndDialog(dlg, 1);
        return 1;
    }
    case kIdCancel:
        plat::EndDialog(dlg, 0);
        return 1;
    default:
        return 0;
    }
}

namespace {

// ---- Card report fields ----------------------------------------------------------

struct CardFieldsDialog {
    std::vector<std::string> formatFields;
    // The order of picking is kept and passed on to BuildCardReport. No field occurs twice.
    std::vector<std::string> chosen;
};

// Rebuilds the list from the vector after each change, so that a row number can be used as an
// index into it.
void ShowChosen(HWnd dlg, const CardFieldsDialog& c) {
    plat::SendDlgItemMessage(dlg, kIdReportFields, Msg::ListResetContent);
    for (const std::string& f : c.chosen)
        AddListLine(dlg, kIdReportFields, f);
}

} // namespace

// A click in the upper list of format fields adds a field to the report, and a double click on a
// report field removes it. The fields go in at InitDialog in vector order, because a clicked row
// is used directly as an index into formatFields.
LResult FNREPORTDLG(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::InitDialog) {
        plat::SetWindowData(dlg, lp);
        for (const std::string& f : reinterpret_cast<CardFieldsDialog*>(lp)->formatFields)
            AddListLine(dlg, kIdCardFields, f);
        return 1;
    }
    if (msg != Msg::Command) return 0;
    auto* c = ContextOf<CardFieldsDialog>(dlg);
    if (!c) return 0;
    const int id = static_cast<int>(plat::LowWord(wp));
    const unsigned code = plat::HighWord(wp);
    switch (id) {
    case kIdCardFields: {
        // A double click follows the click that already took the field.
        if (code != plat::LbnSelChange) return 1;
        const auto sel =
            static_cast<int>(plat::SendDlgItemMessage(dlg, kIdCardFields, Msg::ListGetCurSel));
        if (sel < 0 || static_cast<std::size_t>(sel) >= c->formatFields.size()) return 1;
        const std::string& field = c->formatFields[static_cast<std::size_t>(sel)];
        // A field already in the report is refused with a message instead of being added again.
        if (std::find(c->chosen.begin(), c->chosen.end(), field) != c->chosen.end()) {
            ShowMessage(kIdsFieldExists, {},
                        plat::MbOk | plat::MbIconWarning | plat::MbSystemModal);
            return 1;
        }
        c->chosen.push_back(field);
        ShowChosen(dlg, *c);
        return 1;
    }
    case kIdReportFields: {
        if (code != plat::LbnDblClk) return 1;
        const auto sel =
            static_cast<int>(plat::SendDlgItemMessage(dlg, kIdReportFields, Msg::ListGetCurSel));
        if (sel < 0 || static_cast<std::size_t>(sel) >= c->chosen.size()) {
            plat::MessageBeep();
            return 1;
        }
        c->chosen.erase(c->chosen.begin() + sel);
        ShowChosen(dlg, *c);
        return 1;
    }
    case kIdOk:
        // Without a chosen field OK does nothing and the dialog stays open, so the builder never
        // gets an empty field list.
        if (!c->chosen.empty()) plat::EndDialog(dlg, 1);
        return 1;
    case kIdCancel:
        plat::EndDialog(dlg, 0);
        return 1;
    default:
        return 0;
    }
}

namespace {

// ---- The commands ------------------------------------------------------------------

// Runs a build with the report device's measure, then shows its report, or
// the empty grid when nothing was built.
template <typename Build> void BuildAndShow(Build build) {
    ReportState& s = Reports();
    // Declared outside the block so that the result outlives the device and the wait cursor, which
    // are both gone before the report is written and shown.
    std::optional<ReportBuild> built;
    {
        WaitCursor wait;
        ReportDeviceContext device = ReportDevice();
        // The function holds a reference to the device and is valid only inside this block; a
        // build must not keep it. Without a device each text measures 0 and the build still runs.
        const ReportTextWidth width = [&device](std::string_view text) {
            return device ? device->GetTextExtent(text).cx : 0;
        };
        built = build(width);
    }
    // A failed write is treated like an empty build: the current report is cleared and the view is
    // entered with no report.
    if (built && WriteBuiltReport(*built)) return;
    ClearReport(s);
    EnterReportView();
    if (HWnd w = ReportWindowHandle()) plat::InvalidateRect(w, nullptr, true);
}

// Must run after the dialog is accepted and before the build, because the builders read stored
// data and would miss what the hooks have yet to write back. Either hook may be empty.
void Prepare(const ReportBuildHooks& hooks) {
    if (hooks.writeBackDays) hooks.writeBackDays();
    if (hooks.commitFrontCard) hooks.commitFrontCard();
}

std::string DataDir() {
    return DataDirectory();
}

} // namespace

// True means that the command was one of the six, even when the user cancelled or a message
// stopped it; false leaves the command to the caller.
bool ReportBuildCommand(unsigned command, HWnd owner, const ReportBuildHooks& hooks) {
    // Sorts out foreign commands before anything visible happens, so the question about an unsaved
    // report comes up for report commands only. A new report command must be added to this switch
    // as well as to the one below.
    switch (command) {
    case CmdCardReport:
    case CmdCallReport:
    case CmdCalendarReport:
    case CmdTaskReport:
    case CmdGlobalReport:
    case CmdHistoryReport:
        break;
    default:
        return false;
    }
    // Asked before the dialog opens, since a successful build replaces the current report. The
    // result can be ignored: the question has no Cancel.
    OfferToSaveReport(Reports(), hooks.saveAs);
    switch (command) {
    case CmdCardReport: {
        // Committed here already, because the field list is taken from the card store before the
        // dialog opens; Prepare runs the hook once more after it.
        if (hooks.commitFrontCard) hooks.commitFrontCard();
        CardFieldsDialog c;
        c.formatFields = FormatFieldList(Cardfile().store, false);
        if (plat::DialogBox(kCardFieldsTemplate, owner, FNREPORTDLG,
                            reinterpret_cast<LParam>(&c)) != 1)
            return true;
        Prepare(hooks);
        BuildAndShow([&](const ReportTextWidth& width) {
            return BuildCardReport(Cardfile().store, c.chosen, width);
        });
        return true;
    }
    case CmdHistoryReport: {
        // A history report needs at least two cards; with none or one the command ends with a
        // message and no dialog.
        if (Cardfile().store.CardCount() <= 1) {
            ShowMessage(kIdsHistoryNeedsCards, {}, kWarning);
            return true;
        }
        HistoryDialog h;
        if (plat::DialogBox(kHistoryTemplate, owner, HISTRPTDLGPROC,
                            reinterpret_cast<LParam>(&h)) != 1)
            return true;
        Prepare(hooks);
        BuildAndShow([&](const ReportTextWidth& width) {
            return BuildHistoryReport(Cardfile().store, h.options, width);
        });
        return true;
    }
    case CmdGlobalReport: {
        GlobalDialog g;
        if (plat::DialogBox(kGlobalTemplate, owner, GLOBALRPTDLGPROC,
                            reinterpret_cast<LParam>(&g)) != 1)
            return true;
        Prepare(hooks);
        BuildAndShow([&](const ReportTextWidth& width) {
            return BuildGlobalReport(DataDir(), g.options, width);
        });
        return true;
    }
    case CmdTaskReport: {
        TaskLists& lists = Schedule().days.taskLists;
        TaskDialog t;
        // The dialog returns indexes into these lists, and BuildTaskReport gets the same
        // lists.names to resolve them, so the lists must not change in between.
        t.categoryNames = TaskListNames(lists.names.categories);
        t.assignNames = TaskListNames(lists.names.assignees);
        if (plat::DialogBox(kTaskTemplate, owner, TASKRPTDLGPROC, reinterpret_cast<LParam>(&t)) !=
            1)
            return true;
        Prepare(hooks);
        t.options.today = plat::Now();
        // The builder is given the data directory, so master tasks held in memory have to be saved
        // there first. The row being edited is committed before that, or the saved file would lack
        // it.
        if (t.options.master) {
            if (lists.commitMasterRow) lists.commitMasterRow();
            SaveMasterTasks(lists, DataDir());
        }
        BuildAndShow([&](const ReportTextWidth& width) {
            return BuildTaskReport(DataDir(), t.options, lists.names, width);
        });
        return true;
    }
    case CmdCalendarReport: {
        CalendarDialog c;
        if (plat::DialogBox(kCalendarTemplate, owner, CALRPTDLGPROC,
                            reinterpret_cast<LParam>(&c)) != 1)
            return true;
        Prepare(hooks);
        // The lambda refers to the local context, which is fine because BuildAndShow calls it
        // before returning and does not keep it.
        BuildAndShow([&](const ReportTextWidth& width) {
            return BuildCalendarReport(DataDir(), c.options, ProgramSpecialDayLists().specialDays,
                                       width);
        });
        return true;
    }
    case CmdCallReport: {
        CallDialog c;
        if (plat::DialogBox(kCallTemplate, owner, CALLSRPTDLGPROC, reinterpret_cast<LParam>(&c)) !=
            1)
            return true;
        Prepare(hooks);
        BuildAndShow([&](const ReportTextWidth& width) {
            return BuildCallReport(DataDir(), c.options, width);
        });
        return true;
    }
    default:
        return false;
    }
}

} // namespace qln
