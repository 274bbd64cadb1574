/*
 * Turns a recurrence command into one or two modal dialogs and then a walk over the schedule.
 * Define runs a single weekly or daily step, or a monthly range step followed by a weekday or
 * month-day step; the steps fill one DefineContext, and entries are written after the last step
 * returns 1. Delete lets the user choose a record, takes it out of the list and passes a copy to
 * the deleting walk. The day grid shares its picked days and its mode flags with this code through
 * DaySelectGlobals, so the flags are set before each dialog and reset after it.
 */
#include "organizer/views/ui/recurrence_dialogs.h"

#include "organizer/base/commands.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/ui/edit_helpers.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/intl.h"
#include "organizer/views/day_select.h"
#include "organizer/views/recurring_events.h"
#include "organizer/views/ui/day_select_window.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"
#include "platform/user/dialog.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

// Ids are unique only within one template, so several values repeat: 121 is a radio button in the
// monthly range step, a priority in a task step and the start text in the delete dialog. Two names
// with the same value cannot both be cases of one switch.
enum : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdText = 11,
    kIdNote = 43,
    kIdDeleteLabel = 100,
    kIdDeleteList = 110,
    kIdByWeekday = 121, // monthly first step; in the task item 121-123 are the priority
    kIdByMonthDay = 122,
    kIdStart = 121, // template 1029
    kIdEnd = 122,
    kIdPriority1 = 121,
    kIdPriority3 = 123,
    kIdShownWeek1 = 130, // template 1029: 130-134 and 140-146
    kIdShownSunday = 140,
    kIdFrom = 131,
    kIdTo = 132,
    kIdEvery = 133,
    kIdHour = 141,
    kIdMinute = 142,
    kIdLength = 143,
    kIdTimeShown = 144,
    kIdSunday = 150,
    kIdWeek1 = 160,
    kIdAttribute = 170, // "Set &Alarm", "&Urgent", or the task's category
    kIdAssign = 180,
    kIdGrid = 901,
};

// The length combo lists multiples of this step, so index i shows (i + 1) * 30. ReadItem passes on
// the count of steps: index 2 shows 90 and gives 3.
constexpr int kLengthStep = 30;
constexpr std::size_t kAssignTyped = 10;

// Which step of a definition a template is.
enum class Step { MonthlyRange, MonthWeek, MonthDay, Weekly, Daily };

// One dialog template for each Step, in the order of the Step enumerators.
struct Templates {
    int monthly, monthWeek, monthDay, weekly, daily;
};
constexpr Templates kEventTemplates{64, 65, 68, 67, 66};
constexpr Templates kCallTemplates{1018, 1019, 1020, 1021, 1022};
constexpr Templates kTaskTemplates{1013, 1014, 1015, 1016, 1017};
constexpr int kDeleteTemplate = 1029;

// Lives in Define for the whole chain, so what the monthly range step puts into the record is
// still there when the second step adds its days. The current time is taken once and serves each
// step.
struct DefineContext {
    RecurrenceKind kind = RecurrenceKind::Events;
    Step step = Step::Daily;
    const TaskNames* names = nullptr;
    plat::TimeValue today = 0;
    RecurrenceRecord record; // filled step by step
    RecurrenceItem item;
    bool byMonthDay = false;
};

// The chosen record is a copy, because the list's own element is erased before the walk that needs
// it.
struct DeleteContext {
    RecurrenceKind kind = RecurrenceKind::Events;
    RecurrenceList* list = nullptr;
    RecurrenceRecord chosen;
};

// One procedure serves many templates; asking for the control tells whether the current one holds
// a field.
bool Has(HWnd dlg, int id) {
    return plat::GetDlgItem(dlg, id) != nullptr;
}

bool IsChecked(HWnd dlg, int id) {
    return plat::IsDlgButtonChecked(dlg, id) == plat::Checked;
}

// The names of a category or assignee list, each ended by a TAB.
std::vector<std::string> NamesOf(const std::array<char, kNameListSize>& list) {
    // "Home", TAB, "Work", TAB gives two names. An empty piece between two TABs is skipped, and a
    // last name without its TAB is still taken.
    std::vector<std::string> names;
    const auto nul = std::find(list.begin(), list.end(), '\0');
    std::string_view text(list.data(), static_cast<std::size_t>(nul - list.begin()));
    while (!text.empty()) {
        // Without a TAB, find returns npos, which min cuts to the text's length. The second min
        // below stops remove_prefix from running past the end in that same case.
        const std::size_t tab = std::min(text.find('\t'), text.size());
        if (tab > 0) names.emplace_back(text.substr(0, tab));
        text.remove_prefix(std::min(tab + 1, text.size()));
    }
    return names;
}

std::vector<std::string> Numbers(std::initializer_list<int> values) {
    std::vector<std::string> out;
    for (int v : values)
        out.push_back(std::to_string(v));
    return out;
}

// The last value is included when the step lands on it: 1, 10 gives ten numbers.
std::vector<std::string> Range(int first, int last, int step = 1) {
    std::vector<std::string> out;
    for (int v = first; v <= last; v += step)
        out.push_back(std::to_string(v));
    return out;
}

// Turns combo indexes back into a time: hour index 3 with minute index 1 is kEventFirstHour + 3
// and 30 minutes. No selection is negative and counts as the first hour or as minute 0.
EventTime ChosenTime(HWnd dlg) {
    return {kEventFirstHour + std::max(ComboSelection(dlg, kIdHour), 0),
            ComboSelection(dlg, kIdMinute) == 1 ? 30 : 0};
}

void ShowTime(HWnd dlg) {
    plat::SetDlgItemText(dlg, kIdTimeShown, EventTimeText(ChosenTime(dlg)));
}

// Fills the controls by step and kind. The range fields are found by asking for them, since
// weekly, daily and monthly range templates use them and the others need not hold them.
void InitDefine(HWnd dlg, DefineContext& c) {
    const IntlSettings intl = LoadIntlSettings();
    if (Has(dlg, kIdFrom)) {
        // The range begins as a single month or day, with the same text in both fields. The
        // monthly step shows a month number, and tm_mon counts from 0, so March is 2 and is shown
        // as 3.
        const std::string first = c.step == Step::MonthlyRange
                                      ? std::to_string(LocalTimeOf(c.today).tm_mon + 1)
                                      : FormatDateStamp(c.today, intl);
        plat::SetDlgItemText(dlg, kIdFrom, first);
        plat::SetDlgItemText(dlg, kIdTo, first);
    }
    if (Has(dlg, kIdEvery)) {
        // The first entry is 1 in all three lists, so selecting index 0 sets an interval of 1.
        FillCombo(dlg, kIdEvery,
                  c.step == Step::MonthlyRange ? Numbers({1, 2, 3, 4, 5, 6, 12})
                  : c.step == Step::Weekly     ? Range(1, 10)
                                               : Range(1, 15));
        SelectComboItem(dlg, kIdEvery, 0);
    }
    // The monthly range step asks for no text or other item fields; those belong to the step that
    // follows, so filling stops here. Weekdays are the preset choice of that second step.
    if (c.step == Step::MonthlyRange) {
        plat::CheckRadioButton(dlg, kIdByWeekday, kIdByMonthDay, kIdByWeekday);
        return;
    }
    plat::SendDlgItemMessage(dlg, kIdText, Msg::EditLimitText, kRowTitleMax);
    plat::SendDlgItemMessage(dlg, kIdNote, Msg::EditLimitText, kNoteMax);
    if (c.kind == RecurrenceKind::Events) {
        FillCombo(dlg, kIdHour, Range(kEventFirstHour, kEventLastHour));
        FillCombo(dlg, kIdMinute, {"00", "30"});
        FillCombo(dlg, kIdLength, Range(kLengthStep, kEventLengthMax, kLengthStep));
        // The default time is turned into combo indexes, the reverse of ChosenTime, so the combo
        // order must match in both places. ShowTime comes last because it reads the selections
        // made here.
        const EventTime time = DefaultEventTime(plat::Now());
        SelectComboItem(dlg, kIdHour, time.hour - kEventFirstHour);
        SelectComboItem(dlg, kIdMinute, time.minute == 30 ? 1 : 0);
        SelectComboItem(dlg, kIdLength, 0);
        ShowTime(dlg);
    }
    // Categories and assignees exist for tasks alone; for the other kinds kIdAttribute is a check
    // box that ReadItem reads with IsChecked.
    if (c.kind == RecurrenceKind::Tasks && c.names) {
        FillCombo(dlg, kIdAttribute, NamesOf(c.names->categories));
        FillCombo(dlg, kIdAssign, NamesOf(c.names->assignees));
        plat::SendDlgItemMessage(dlg, kIdAssign, Msg::ComboLimitText, kAssignTyped);
    }
}

// Reads seven check boxes with consecutive ids; flag 0 belongs to the first one, which is Sunday
// for the callers here.
std::array<std::uint8_t, 7> CheckedDays(HWnd dlg, int first) {
    std::array<std::uint8_t, 7> flags{};
    for (int i = 0; i < 7; ++i)
        flags[static_cast<std::size_t>(i)] = IsChecked(dlg, first + i) ? 1 : 0;
    return flags;
}

bool AnySet(std::span<const std::uint8_t> flags) {
    return std::any_of(flags.begin(), flags.end(), [](std::uint8_t f) { return f != 0; });
}

// The item of the dialog: false, with a beep, when it has no text.
bool ReadItem(HWnd dlg, DefineContext& c) {
    // The text is tested before anything is stored, so a refused item leaves the context as it
    // was.
    const std::string text = plat::GetDlgItemText(dlg, kIdText);
    if (text.empty()) {
        plat::Beep();
        return false;
    }
    const std::string note = plat::GetDlgItemText(dlg, kIdNote);
    switch (c.kind) {
    case RecurrenceKind::Events: {
        const EventTime time = ChosenTime(dlg);
        // No selection is raised to index 0, so the length is at least one step.
        const int length = std::max(ComboSelection(dlg, kIdLength), 0) + 1;
        c.item = MakeEventItem(text, note, length, IsChecked(dlg, kIdAttribute));
        // The starting slot goes into the record, not the item, and only events have one.
        c.record.slot = static_cast<std::uint16_t>(SlotOfEventTime(time));
        break;
    }
    case RecurrenceKind::Calls:
        c.item = MakeCallItem(text, note, IsChecked(dlg, kIdAttribute));
        break;
    case RecurrenceKind::Tasks: {
        // Stays 0 when no priority button is checked; button 122 gives 2.
        int priority = 0;
        for (int id = kIdPriority1; id <= kIdPriority3; ++id)
            if (IsChecked(dlg, id)) priority = id - kIdPriority1 + 1;
        c.item = MakeTaskItem(text, note, priority, ComboSelection(dlg, kIdAttribute),
                              plat::GetDlgItemText(dlg, kIdAssign), c.today);
        break;
    }
    }
    // The title comes from the finished item, not from the typed text, so record and item carry
    // the same one even if the Make function shaped it.
    c.record.SetTitle(c.item.title);
    return true;
}

// OK: the step's fields checked and taken; false keeps the dialog open.
bool ReadDefine(HWnd dlg, DefineContext& c) {
    // Each step checks its own fields first and reads the item after them; the rule and the day
    // flags are stored once all checks have passed. A refused OK leaves the dialog open, and the
    // next OK reads every field again.
    RecurrenceRecord& r = c.record;
    // Read for every step, but used only by the steps that have a range: monthly range, weekly and
    // daily.
    const std::string from = plat::GetDlgItemText(dlg, kIdFrom);
    const std::string to = plat::GetDlgItemText(dlg, kIdTo);
    const std::string every = plat::GetDlgItemText(dlg, kIdEvery);
    switch (c.step) {
    case Step::MonthlyRange:
        if (!ReadMonthRange(from, to, every, c.today, r)) return false;
        c.byMonthDay = IsChecked(dlg, kIdByMonthDay);
        return true;
    case Step::MonthWeek: {
        std::array<std::uint8_t, 5> weeks{};
        for (int i = 0; i < 5; ++i)
            weeks[static_cast<std::size_t>(i)] = IsChecked(dlg, kIdWeek1 + i) ? 1 : 0;
        const auto days = CheckedDays(dlg, kIdSunday);
        // At least one week and one weekday are needed, as the two sets work together: week 2 with
        // Tuesday sets weeks[1] and weekdays[2].
        if (!AnySet(weeks) || !AnySet(days)) {
            plat::Beep();
            return false;
        }
        if (!ReadItem(dlg, c)) return false;
        r.weeks = weeks;
        r.weekdays = days;
        r.rule = RuleMonthWeek;
        return true;
    }
    case Step::MonthDay: {
        // The grid keeps its picks in the shared list, not in the dialog, so they are taken from
        // there while the dialog is still open.
        const MultiDayList& picked = DaySelectGlobals().multiDays;
        if (picked.count == 0) {
            plat::Beep();
            return false;
        }
        if (!ReadItem(dlg, c)) return false;
        // Cleared first, so that entries beyond the new count are zero and not days left from an
        // earlier attempt.
        r.monthDays.fill(0);
        std::copy_n(picked.days.begin(), picked.count, r.monthDays.begin());
        r.monthDayCount = static_cast<std::uint8_t>(picked.count);
        r.rule = RuleMonthDay;
        return true;
    }
    case Step::Weekly: {
        if (!ReadDateRange(from, to, every, r)) return false;
        const auto days = CheckedDays(dlg, kIdSunday);
        if (!AnySet(days)) {
            plat::Beep();
            return false;
        }
        if (!ReadItem(dlg, c)) return false;
        r.weekdays = days;
        r.rule = RuleWeekly;
        return true;
    }
    case Step::Daily:
        if (!ReadDateRange(from, to, every, r) || !ReadItem(dlg, c)) return false;
        r.rule = RuleDaily;
        return true;
    }
    return false;
}

// Runs one dialog on the shared context and returns its result: 1 after an accepted OK, 0 after
// Cancel. The multi-day mode is global and must be on before the dialog creates its grid; it is
// switched off afterwards so that later grids do not inherit it.
int RunStep(HWnd owner, int templateId, DefineContext& c, Step step) {
    c.step = step;
    auto& shared = DaySelectGlobals();
    shared.multiDayMode = true;
    shared.multiDayShowOnly = false;
    const int result =
        plat::DialogBox(templateId, owner, RECURRENCEDLGPROC, reinterpret_cast<LParam>(&c));
    shared.multiDayMode = false;
    return result;
}

const Templates& TemplatesOf(RecurrenceKind kind) {
    return kind == RecurrenceKind::Events  ? kEventTemplates
           : kind == RecurrenceKind::Calls ? kCallTemplates
                                           : kTaskTemplates;
}

const RecurrenceHooks& HooksOf(RecurrenceCommandContext& context, RecurrenceKind kind) {
    return kind == RecurrenceKind::Tasks ? context.taskHooks : context.calendarHooks;
}

// Nothing is written until the whole chain is accepted; cancelling either monthly step returns 0
// and drops the context with all that was entered.
int Define(HWnd owner, RecurrenceKind kind, Step first, RecurrenceCommandContext& context) {
    DefineContext c;
    c.kind = kind;
    c.today = plat::Now();
    c.names = &context.days->taskLists.names;
    const Templates& t = TemplatesOf(kind);
    if (first == Step::MonthlyRange) {
        if (RunStep(owner, t.monthly, c, Step::MonthlyRange) != 1) return 0;
        // The radio button read in the first step picks the second template and its Step together.
        // They must match, since ReadDefine goes by the Step and not by the template.
        const bool byDay = c.byMonthDay;
        if (RunStep(owner, byDay ? t.monthDay : t.monthWeek, c,
                    byDay ? Step::MonthDay : Step::MonthWeek) != 1)
            return 0;
    } else if (RunStep(owner, first == Step::Weekly ? t.weekly : t.daily, c, first) != 1) {
        return 0;
    }
    ScheduleDays& days = *context.days;
    RecurrenceList& list = context.lists->Of(kind);
    // Events and calls share the calendar's hooks and tasks have their own, so the walk acts on
    // the day of the window concerned.
    const RecurrenceHooks& hooks = HooksOf(context, kind);
    switch (kind) {
    case RecurrenceKind::Events:
        return WriteRecurringEvents(days, list, c.record, c.item, hooks);
    case RecurrenceKind::Calls:
        return WriteRecurringCalls(days, list, c.record, c.item, hooks);
    case RecurrenceKind::Tasks:
        return WriteRecurringTasks(days, list, c.record, c.item, hooks);
    }
    return 0;
}

int WordOf(RecurrenceKind kind) {
    return kind == RecurrenceKind::Events  ? kIdsEvents
           : kind == RecurrenceKind::Calls ? kIdsCalls
                                           : kIdsTasks;
}

// Shows the selected record in the dialog's read-only fields. An index outside the list, such as
// -1 for no selection, leaves them unchanged.
void ShowChosen(HWnd dlg, DeleteContext& c) {
    const int index = ComboSelection(dlg, kIdDeleteList);
    if (index < 0 || static_cast<std::size_t>(index) >= c.list->records.size()) return;
    const RecurrenceRecord& r = c.list->records[static_cast<std::size_t>(index)];
    const IntlSettings intl = LoadIntlSettings();
    plat::SetDlgItemText(dlg, kIdStart, "Start : " + FormatDateStamp(TimeFromFile(r.from), intl));
    plat::SetDlgItemText(dlg, kIdEnd, "End :" + FormatDateStamp(TimeFromFile(r.to), intl));
    for (int i = 0; i < 5; ++i)
        plat::CheckDlgButton(dlg, kIdShownWeek1 + i,
                             r.weeks[static_cast<std::size_t>(i)] ? plat::Checked
                                                                  : plat::Unchecked);
    for (int i = 0; i < 7; ++i)
        plat::CheckDlgButton(dlg, kIdShownSunday + i,
                             r.weekdays[static_cast<std::size_t>(i)] ? plat::Checked
                                                                     : plat::Unchecked);
    MultiDayList& shown = DaySelectGlobals().multiDays;
    // The list is emptied first so that days of the record shown before do not stay marked. The
    // count is cut to kMultiDayMax, which keeps the copy within the list's capacity.
    shown = MultiDayList{};
    shown.count = std::min<std::size_t>(r.monthDayCount, kMultiDayMax);
    std::copy_n(r.monthDays.begin(), shown.count, shown.days.begin());
    // The grid draws from the shared list, so it must be repainted to show the new days.
    plat::InvalidateRect(plat::GetDlgItem(dlg, kIdGrid), nullptr, true);
}

void InitDelete(HWnd dlg, DeleteContext& c) {
    const std::string word = plat::LoadString(WordOf(c.kind));
    plat::SetWindowText(dlg, plat::GetWindowText(dlg) + word);
    plat::SetDlgItemText(dlg, kIdDeleteLabel, "Recurring " + word + ":");
    std::vector<std::string> titles;
    // Titles are added in the order of the records, because the combo index is later used as the
    // record index by ShowChosen and DeleteCommand.
    for (const RecurrenceRecord& r : c.list->records)
        titles.push_back(r.Title());
    FillCombo(dlg, kIdDeleteList, titles);
    // With no records nothing is selected, and OK then beeps at its index check.
    if (!titles.empty()) {
        SelectComboItem(dlg, kIdDeleteList, 0);
        ShowChosen(dlg, c);
    }
}

LResult DeleteCommand(HWnd dlg, DeleteContext& c, int id, unsigned code) {
    if ((id >= kIdShownWeek1 && id < kIdShownWeek1 + 5) ||
        (id >= kIdShownSunday && id < kIdShownSunday + 7)) {
        plat::Beep(); // they show the definition, they do not change it
        return 1;
    }
    switch (id) {
    case kIdDeleteList:
        if (code == plat::CbnSelChange) ShowChosen(dlg, c);
        return 1;
    case kIdOk: {
        const int index = ComboSelection(dlg, kIdDeleteList);
        if (index < 0 || static_cast<std::size_t>(index) >= c.list->records.size()) {
            plat::Beep();
            return 1;
        }
        auto at = c.list->records.begin() + index;
        // The copy must come before the erase, which destroys the element and makes the iterator
        // invalid.
        c.chosen = *at;
        c.list->records.erase(at);
        // Adding 1 keeps a kind whose value is 0 apart from the 0 that Cancel returns; Delete
        // tests just for a positive result.
        plat::EndDialog(dlg, static_cast<int>(c.kind) + 1);
        return 1;
    }
    case kIdCancel:
        plat::EndDialog(dlg, 0);
        return 1;
    default:
        return 0;
    }
}

// Shows the day grid in show-only mode and restores both flags before looking at the result, so
// they are reset after a cancel too. When the walk starts the record has already left the list, so
// the walk gets the copy in c.chosen.
int Delete(HWnd owner, RecurrenceKind kind, RecurrenceCommandContext& context) {
    DeleteContext c;
    c.kind = kind;
    c.list = &context.lists->Of(kind);
    auto& shared = DaySelectGlobals();
    shared.multiDayMode = true;
    shared.multiDayShowOnly = true;
    const int result = plat::DialogBox(kDeleteTemplate, owner, DELETERECURRENCEDLGPROC,
                                       reinterpret_cast<LParam>(&c));
    shared.multiDayMode = false;
    shared.multiDayShowOnly = false;
    // Zero is a cancel and a negative value a failed dialog; in both cases no walk is run.
    if (result <= 0) return 0;
    ScheduleDays& days = *context.days;
    const RecurrenceHooks& hooks = HooksOf(context, kind);
    switch (kind) {
    case RecurrenceKind::Events:
        return DeleteRecurringEvents(days, c.chosen, hooks);
    case RecurrenceKind::Calls:
        return DeleteRecurringCalls(days, c.chosen, hooks);
    case RecurrenceKind::Tasks:
        return DeleteRecurringTasks(days, c.chosen, hooks);
    }
    return 0;
}

} // namespace

LResult RECURRENCEDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    // Null until InitDialog stores the pointer, so commands that arrive earlier are left
    // unhandled.
    auto* c = reinterpret_cast<DefineContext*>(plat::GetWindowData(dlg));
    switch (msg) {
    case Msg::InitDialog:
        c = reinterpret_cast<DefineContext*>(lp);
        plat::SetWindowData(dlg, lp);
        if (c) InitDefine(dlg, *c);
        return 1;
    case Msg::Command: {
        if (!c) return 0;
        const int id = static_cast<int>(plat::LowWord(wp));
        switch (id) {
        case kIdHour:
        case kIdMinute:
            if (plat::HighWord(wp) == plat::CbnSelChange) ShowTime(dlg);
            return 1;
        case kIdOk:
            // When ReadDefine refuses, the command still counts as handled and the dialog stays
            // open for correction.
            if (ReadDefine(dlg, *c)) plat::EndDialog(dlg, 1);
            return 1;
        case kIdCancel:
            plat::EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

LResult DELETERECURRENCEDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    auto* c = reinterpret_cast<DeleteContext*>(plat::GetWindowData(dlg));
    switch (msg) {
    case Msg::InitDialog:
        c = reinterpret_cast<DeleteContext*>(lp);
        plat::SetWindowData(dlg, lp);
        if (c && c->list) InitDelete(dlg, *c);
        return 1;
    case Msg::Command:
        // InitDelete runs only with a list, and commands are held to the same condition since they
        // index its records.
        if (!c || !c->list) return 0;
        return DeleteCommand(dlg, *c, static_cast<int>(plat::LowWord(wp)), plat::HighWord(wp));
    default:
        return 0;
    }
}

int RunRecurrenceCommand(HWnd owner, unsigned command, RecurrenceCommandContext& context) {
    if (!context.days || !context.lists) return 0;
    // The templates with a day grid name its window class, and a dialog cannot be created while
    // the class of one of its controls is unregistered, so this comes before any dialog.
    RegisterDaySelectClass();
    switch (command) {
    case CmdMonthlyEvents:
        return Define(owner, RecurrenceKind::Events, Step::MonthlyRange, context);
    case CmdWeeklyEvents:
        return Define(owner, RecurrenceKind::Events, Step::Weekly, context);
    case CmdDailyEvents:
        return Define(owner, RecurrenceKind::Events, Step::Daily, context);
    case CmdMonthlyCalls:
        return Define(owner, RecurrenceKind::Calls, Step::MonthlyRange, context);
    case CmdWeeklyCalls:
        return Define(owner, RecurrenceKind::Calls, Step::Weekly, context);
    case CmdDailyCalls:
        return Define(owner, RecurrenceKind::Calls, Step::Daily, context);
    case CmdMonthlyTasks:
        return Define(owner, RecurrenceKind::Tasks, Step::MonthlyRange, context);
    case CmdWeeklyTasks:
        return Define(owner, RecurrenceKind::Tasks, Step::Weekly, context);
    case CmdDailyTasks:
        return Define(owner, RecurrenceKind::Tasks, Step::Daily, context);
    case CmdDeleteRecurringEvents:
        return Delete(owner, RecurrenceKind::Events, context);
    case CmdDeleteRecurringCalls:
        return Delete(owner, RecurrenceKind::Calls, context);
    case CmdDeleteRecurringTasks:
        return Delete(owner, RecurrenceKind::Tasks, context);
    default:
        return 0;
    }
}

} // namespace qln
