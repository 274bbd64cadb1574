// The recurrence commands driven through their dialogs in the whole
// organizer: the templates each command opens, what the walk wrote into the
// year files, the lists kept, and the calendar's shown day around a walk.
#include "organizer_fixture.h"

#include "common/year_files.h"
#include "organizer/base/commands.h"
#include "organizer/base/data_directory.h"
#include "organizer/base/string_ids.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/recurrence.h"
#include "organizer/schedule/schedule_state.h"
#include "organizer/views/day_select.h"
#include "organizer/views/ui/calendar_window.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/fake_clock.h"
#include "tests/support/dos_files.h"

#include <QTest>

#include <functional>

namespace {

using plat::HWnd;
using qln::testing::Bytes;
using qln::testing::ReadBytes;

// Records count from 0 at 1 January: January to May have 151 days, and 14 more lead to 15 June, so
// 165.
constexpr int kJune15 = 165; // record of 15 June 2026
constexpr int kJune16 = 166;

// The code is the year less 1900, 126 for 2026. The name is made without a directory and then
// placed under C:\, the fixture's data directory.
std::string YearFile(const char* prefix, int code) {
    return "C:\\" + qln::YearFileName("", prefix, code);
}

// Cuts one fixed-size record out of a year file. Calendar record 165 starts at 165 * 1500 =
// 247500; if the file ends before the record does, the result is empty.
Bytes RecordOf(const std::string& file, int index, std::size_t size) {
    Bytes all = ReadBytes(file);
    const auto at = static_cast<std::size_t>(index) * size;
    if (all.size() < at + size) return {};
    return Bytes(all.begin() + static_cast<std::ptrdiff_t>(at),
                 all.begin() + static_cast<std::ptrdiff_t>(at + size));
}

// The multi-day grid of a recurrence dialog: a click on a day number.
void PickMonthDay(HWnd dlg, int day) {
    // Works out the cell from a grid of 7 columns and 5 rows and clicks its middle, so rounding
    // cannot reach a neighbour. Day 15 is row 2, column 0, and day 31 is row 4, column 2.
    HWnd grid = plat::GetDlgItem(dlg, 901);
    ASSERT_TRUE(grid);
    const plat::Rect r = plat::GetClientRect(grid);
    const int w = r.Width() / 7, h = r.Height() / 5;
    const int row = (day - 1) / 7, column = (day - 1) % 7;
    plat::SendMessage(grid, plat::Msg::LButtonDown, plat::MkLButton,
                      plat::MakeLParam(column * w + w / 2, row * h + h / 2));
}

// Sets the box's state directly. The control is looked up first so that a wrong number is reported
// by that number.
void Check(HWnd dlg, int id) {
    ASSERT_TRUE(plat::GetDlgItem(dlg, id)) << id;
    plat::CheckDlgButton(dlg, id, plat::Checked);
}

// Runs the organizer at a fixed moment and reads the year files back from disk, so that what a
// command wrote can be told apart from what is only in memory.
class RecurrenceCommands : public qln::testing::OrganizerTest {
protected:
    void SetUp() override {
        OrganizerTest::SetUp();
        // 15 June 2026, 6:10, with months counted from 0. It is set before Start(), because the
        // dialogs take their opening dates from the clock.
        clock.Set(qln::MakeTime(126, 5, 15, 6, 10));
    }
    // Writes the calendar, call and task files for 2026, the ones in which the recurrence commands
    // enter their days.
    void CreateYearFiles() {
        ASSERT_TRUE(qln::WriteCalendarYearFile(YearFile("QLNCAL", 126)));
        ASSERT_TRUE(qln::WriteCallYearFile(YearFile("CALL", 126)));
        ASSERT_TRUE(qln::WriteTaskYearFile(YearFile("QLTASK", 126)));
    }
    qln::RecurrenceLists& Lists() { return qln::Schedule().recurrences; }
    // These three read the file anew at each call. The record sizes are 1500, 1000 and 1300 bytes,
    // and a wrong one would shift every record after the first.
    Bytes Calendar(int index) { return RecordOf(YearFile("QLNCAL", 126), index, 1500); }
    Bytes Call(int index) { return RecordOf(YearFile("CALL", 126), index, 1000); }
    Bytes Task(int index) { return RecordOf(YearFile("QLTASK", 126), index, 1300); }
    // Skips the bytes in front of the texts and returns entry n of what follows. The record must
    // be longer than textOffset, which is 150 for the calendar, 50 for calls and 470 for tasks.
    static std::string Entry(const Bytes& record, std::size_t textOffset, int n) {
        std::span<const char> area(reinterpret_cast<const char*>(record.data()) + textOffset,
                                   record.size() - textOffset);
        return qln::EntryText(area, static_cast<std::size_t>(n));
    }

    plat::testing::FakeClock clock{0};
};

// Each command once through its templates, with the defaults it opens with
// and what it then wrote; the delete commands take the definition out again.
TEST_F(RecurrenceCommands, EachCommandRunsItsDialogsAndWritesItsDays) {
    CreateYearFiles();
    Start();
    using Fill = std::function<void(HWnd)>;
    // Leaves a dialog as it opened. For a monthly command this leads to the month-week template;
    // checking box 122 leads to the month-day one instead.
    const Fill noop = [](HWnd) {};
    const Fill byMonthDay = [](HWnd dlg) { Check(dlg, 122); };
    const Fill weekRule = [](HWnd dlg) {
        Check(dlg, 162); // 3rd
        Check(dlg, 151); // Monday: 15 June 2026
    };
    const Fill day15 = [](HWnd dlg) { PickMonthDay(dlg, 15); };
    const Fill monday = [](HWnd dlg) { Check(dlg, 151); };
    // One command with its expected dialogs. The templates and captions run in parallel, and two
    // templates mean a monthly command: the first dialog takes range and rule, the second the days
    // and the text.
    struct Case {
        unsigned command;
        std::vector<int> templates;
        std::vector<const char*> captions;
        Fill first, second;
        qln::RecurrenceKind kind;
        std::uint8_t rule;
    } cases[] = {
        {qln::CmdMonthlyEvents,
         {64, 65},
         {"Monthly Recurring Events", "Month-Week Recurring Events"},
         noop,
         weekRule,
         qln::RecurrenceKind::Events,
         qln::RuleMonthWeek},
        {qln::CmdMonthlyEvents,
         {64, 68},
         {"Monthly Recurring Events", "Month-Day Recurring Events"},
         byMonthDay,
         day15,
         qln::RecurrenceKind::Events,
         qln::RuleMonthDay},
        {qln::CmdMonthlyCalls,
         {1018, 1019},
         {"Monthly Recurring Calls", "Month-Week Recurring Calls"},
         noop,
         weekRule,
         qln::RecurrenceKind::Calls,
         qln::RuleMonthWeek},
        {qln::CmdMonthlyTasks,
         {1013, 1014},
         {"Monthly Recurring Tasks", "Month-Week Recurring Tasks"},
         noop,
         weekRule,
         qln::RecurrenceKind::Tasks,
         qln::RuleMonthWeek},
        {qln::CmdWeeklyEvents,
         {67},
         {"Weekly Recurring Events"},
         monday,
         noop,
         qln::RecurrenceKind::Events,
         qln::RuleWeekly},
        {qln::CmdDailyEvents,
         {66},
         {"Daily Recurring Events"},
         noop,
         noop,
         qln::RecurrenceKind::Events,
         qln::RuleDaily},
        {qln::CmdMonthlyCalls,
         {1018, 1020},
         {"Monthly Recurring Calls", "Month-Day Recurring Calls"},
         byMonthDay,
         day15,
         qln::RecurrenceKind::Calls,
         qln::RuleMonthDay},
        {qln::CmdWeeklyCalls,
         {1021},
         {"Weekly Recurring Calls"},
         monday,
         noop,
         qln::RecurrenceKind::Calls,
         qln::RuleWeekly},
        {qln::CmdDailyCalls,
         {1022},
         {"Daily Recurring Calls"},
         noop,
         noop,
         qln::RecurrenceKind::Calls,
         qln::RuleDaily},
        {qln::CmdMonthlyTasks,
         {1013, 1015},
         {"Monthly Recurring Tasks", "Month-Day Recurring Tasks"},
         byMonthDay,
         day15,
         qln::RecurrenceKind::Tasks,
         qln::RuleMonthDay},
        {qln::CmdWeeklyTasks,
         {1016},
         {"Weekly Recurring Tasks"},
         monday,
         noop,
         qln::RecurrenceKind::Tasks,
         qln::RuleWeekly},
        {qln::CmdDailyTasks,
         {1017},
         {"Daily Recurring Tasks"},
         noop,
         noop,
         qln::RecurrenceKind::Tasks,
         qln::RuleDaily},
    };
    // The cases share one organizer. Each one deletes its definition at the end, so the next
    // starts with empty lists and unused days.
    for (const Case& c : cases) {
        std::vector<std::string> captions;
        plat::testing::DialogDriver dialogs;
        const bool monthly = c.templates.size() == 2;
        // The range and interval the dialog opens with, then the item.
        dialogs.On(c.templates[0], [&](HWnd dlg) {
            captions.push_back(plat::GetWindowText(dlg));
            // A monthly range opens with the month's number, the others with the full date of the
            // fixed clock.
            EXPECT_EQ(plat::GetDlgItemText(dlg, 131), monthly ? "6" : "6/15/26");
            EXPECT_EQ(plat::GetDlgItemText(dlg, 133), "1");
            // The end has to lie after the start, since OK is refused when both are the same day.
            // One day later is enough to cover the 15th and the 16th.
            if (!monthly) plat::SetDlgItemText(dlg, 132, "6/16/26");
            c.first(dlg);
            if (!monthly) plat::SetDlgItemText(dlg, 11, "Gym");
            plat::testing::PressButton(dlg, 1);
        });
        // Only a monthly command gets a second handler; the comparison of Opened() below then
        // shows that the other commands open a single dialog.
        if (monthly)
            dialogs.On(c.templates[1], [&](HWnd dlg) {
                captions.push_back(plat::GetWindowText(dlg));
                c.second(dlg);
                plat::SetDlgItemText(dlg, 11, "Gym");
                plat::testing::PressButton(dlg, 1);
            });
        qln::DispatchCommand(c.command);
        EXPECT_EQ(dialogs.Opened(), c.templates) << c.command;
        EXPECT_EQ(captions, std::vector<std::string>(c.captions.begin(), c.captions.end()))
            << c.command;
        const auto& records = Lists().Of(c.kind).records;
        // Exactly one, because the case before has taken its own definition out again.
        ASSERT_EQ(records.size(), 1u) << c.command;
        EXPECT_EQ(records[0].rule, c.rule) << c.command;
        EXPECT_EQ(records[0].Title(), "Gym") << c.command;
        // Every case writes 15 June; the daily and weekly ones end on the 16th.
        switch (c.kind) {
        case qln::RecurrenceKind::Events:
            EXPECT_EQ(Entry(Calendar(kJune15), 150, 3), "Gym") << c.command; // 6:30
            // The record begins with one status byte, followed by a byte for each slot, so slot 3
            // is at 1 + 3.
            EXPECT_EQ(Calendar(kJune15)[1 + 3], 0x11) << c.command;
            break;
        case qln::RecurrenceKind::Calls:
            // Calls and tasks have no time slot here: the text is the first entry, and its header
            // byte comes right after the status byte.
            EXPECT_EQ(Entry(Call(kJune15), 50, 0), "Gym") << c.command;
            EXPECT_EQ(Call(kJune15)[1], 0x90) << c.command;
            break;
        case qln::RecurrenceKind::Tasks:
            EXPECT_EQ(Entry(Task(kJune15), 470, 0), "Gym") << c.command;
            EXPECT_EQ(Task(kJune15)[1], 0x13) << c.command;
            break;
        }
        // The delete command of the kind: its caption, label, and the walk again.
        const unsigned del = c.kind == qln::RecurrenceKind::Events  ? qln::CmdDeleteRecurringEvents
                             : c.kind == qln::RecurrenceKind::Calls ? qln::CmdDeleteRecurringCalls
                                                                    : qln::CmdDeleteRecurringTasks;
        const std::string word = c.kind == qln::RecurrenceKind::Events  ? "Events"
                                 : c.kind == qln::RecurrenceKind::Calls ? "Calls"
                                                                        : "Tasks";
        plat::testing::DialogDriver deleting;
        // The three delete commands share template 1029, so only the caption and the label show
        // which kind was opened.
        deleting.On(1029, [&](HWnd dlg) {
            EXPECT_EQ(plat::GetWindowText(dlg), "Delete Recurring " + word);
            EXPECT_EQ(plat::GetDlgItemText(dlg, 100), "Recurring " + word + ":");
            // A monthly definition starts on the first of its month, so the 6 typed for June comes
            // back as 6/1/26; the others keep 15 June.
            EXPECT_EQ(plat::GetDlgItemText(dlg, 121),
                      "Start : " + std::string(monthly ? "6/1/26" : "6/15/26"));
            plat::testing::PressButton(dlg, 1);
        });
        qln::DispatchCommand(del);
        EXPECT_EQ(deleting.Opened(), std::vector<int>{1029});
        EXPECT_TRUE(Lists().Of(c.kind).records.empty()) << c.command;
        // All three files are read whatever the kind: the case's own entry must be gone, and the
        // other two must not have gained one.
        EXPECT_EQ(Entry(Calendar(kJune15), 150, 3), "") << c.command;
        EXPECT_EQ(Entry(Call(kJune15), 50, 0), "") << c.command;
        EXPECT_EQ(Entry(Task(kJune15), 470, 0), "") << c.command;
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

// Dialog 1029 shows a definition: its flags and month days, which clicks
// do not change (a beep), and Cancel keeps it.
TEST_F(RecurrenceCommands, TheDeleteDialogOnlyShowsTheDefinition) {
    CreateYearFiles();
    Start();
    // The definition is put into the list directly, so it can hold a mixture of a month-day rule
    // and a weekday flag, and both parts of the display can be checked at once.
    qln::RecurrenceRecord r;
    r.SetTitle("Rent");
    r.rule = qln::RuleMonthDay;
    r.from = qln::TimeToFile(qln::MakeTime(126, 0, 1, 10, 1, 30));
    r.to = qln::TimeToFile(qln::MakeTime(126, 11, 31, 10, 1, 30));
    r.monthDays[0] = 1;
    r.monthDays[1] = 15;
    // Only the first two places of monthDays count; the dialog must show exactly these.
    r.monthDayCount = 2;
    r.weekdays[2] = 1;
    Lists().calls.records = {r};
    plat::testing::DialogDriver dialogs;
    dialogs.On(1029, [](HWnd dlg) {
        EXPECT_EQ(plat::GetDlgItemText(dlg, 110), "Rent");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 121), "Start : 1/1/26");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 122), "End :12/31/26");
        EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 142), plat::Checked);
        EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 141), plat::Unchecked);
        // A reference to the grid's shared state, not a copy, so the count read again after the
        // click would reveal a change.
        const auto& shown = qln::DaySelectGlobals().multiDays;
        ASSERT_EQ(shown.count, 2u);
        EXPECT_EQ(shown.days[1], 15);
        // Day 3 is not in the definition; had the click been taken, the count would have become 3.
        PickMonthDay(dlg, 3);
        plat::testing::PressButton(dlg, 141);
        EXPECT_EQ(shown.count, 2u);
        EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 141), plat::Unchecked);
        plat::testing::PressButton(dlg, 2);
    });
    qln::DispatchCommand(qln::CmdDeleteRecurringCalls);
    EXPECT_EQ(dialogs.Opened(), std::vector<int>{1029});
    // One beep for the click in the grid and one for the press on box 141.
    EXPECT_EQ(boxes.Beeps(), 2);
    EXPECT_EQ(Lists().calls.records.size(), 1u);
    // The mode is shared by the day grids, so it must be switched off again once the dialog has
    // closed.
    EXPECT_FALSE(qln::DaySelectGlobals().multiDayMode);
}

// The checks on OK keep the dialog open: to on from's day, every 0, no weekday, no text.
TEST_F(RecurrenceCommands, RefusedFieldsKeepTheDialogOpen) {
    CreateYearFiles();
    Start();
    int presses = 0;
    plat::testing::DialogDriver dialogs;
    dialogs.On(67, [&](HWnd dlg) {
        // The steps build on one another: each repairs what the press before was refused for and
        // leaves one other field wrong, so each beep has a single cause.
        const std::function<void()> steps[] = {
            [&] { plat::SetDlgItemText(dlg, 11, "Gym"); },      // to is from's day
            [&] { plat::SetDlgItemText(dlg, 132, "6/30/26"); }, // no weekday
            [&] {
                Check(dlg, 151);
                plat::SetDlgItemText(dlg, 133, "0"); // every 0
            },
            [&] {
                plat::SetDlgItemText(dlg, 133, "2");
                plat::SetDlgItemText(dlg, 11, ""); // no text
            },
        };
        for (const auto& step : steps) {
            step();
            // The dialog must still be there for the next step, so a press that was accepted by
            // mistake would spoil the ones after it.
            plat::testing::PressButton(dlg, 1);
            ++presses;
        }
        plat::testing::PressButton(dlg, 2);
    });
    qln::DispatchCommand(qln::CmdWeeklyEvents);
    // Shows that the handler ran through to its end; the beeps must match the presses one for one.
    EXPECT_EQ(presses, 4);
    EXPECT_EQ(boxes.Beeps(), 4);
    EXPECT_TRUE(Lists().events.records.empty());
    // No day was written: the record of 15 June still equals that of 1 January, which nothing has
    // touched since the file was created.
    EXPECT_EQ(Calendar(kJune15), RecordOf(YearFile("QLNCAL", 126), 0, 1500));
}

// The shown day is written before the walk and read after: a title typed
// on another slot and the recurring event are both in the file and the window.
TEST_F(RecurrenceCommands, ADailyEventOverTheShownDayKeepsWhatWasTyped) {
    CreateYearFiles();
    Start();
    // Large enough that the slot clicked below has its row inside the window.
    plat::MoveWindow(Main(), 0, 0, 1000, 760, true);
    Press(4);
    HWnd window = qln::MainUi().calendar;
    // Has the window painted before its geometry is read.
    plat::UpdateWindow(window);
    const auto view = qln::CurrentCalendarView();
    const auto& g = view.geometry;
    const int slot = 10;
    // Aims 10 pixels into the text column and 2 pixels below the top of the slot's row. Rows count
    // from the first visible slot: with firstSlot at 4, slot 10 is six rows down.
    const auto point = plat::MakeLParam(g.EventTextLeft() + 10,
                                        g.EventTop() + (slot - view.firstSlot) * g.RowPitch() + 2);
    plat::SendMessage(window, plat::Msg::LButtonDown, plat::MkLButton, point);
    plat::SendMessage(window, plat::Msg::LButtonUp, 0, point);
    // Makes sure the click opened the intended row before anything is typed into its editor.
    ASSERT_EQ(qln::CurrentCalendarView().row, slot);
    // The text is typed but not saved by any command, so it can reach the file only if the
    // recurrence command first writes out the shown day.
    QTest::keyClicks(plat::WidgetOf(qln::CurrentCalendarView().editor), "Lunch");

    plat::testing::DialogDriver dialogs;
    dialogs.On(66, [](HWnd dlg) {
        plat::SetDlgItemText(dlg, 132, "6/20/26");
        plat::SetDlgItemText(dlg, 11, "Gym");
        plat::SendDlgItemMessage(dlg, 141, plat::Msg::ComboSetCurSel, 3); // 8:00
        plat::SendDlgItemMessage(dlg, 142, plat::Msg::ComboSetCurSel, 0);
        plat::testing::PressButton(dlg, 1);
    });
    qln::DispatchCommand(qln::CmdDailyEvents);
    ASSERT_EQ(dialogs.Opened(), std::vector<int>{66});
    const Bytes shown = Calendar(kJune15);
    // Slots are half hours, with 6:30 in slot 3, so 8:00 is slot 6, clear of the typed title in
    // slot 10.
    EXPECT_EQ(Entry(shown, 150, 6), "Gym");
    EXPECT_EQ(Entry(shown, 150, slot), "Lunch");
    EXPECT_EQ(shown[0], qln::DayStatus::InUse); // read again by the window
    // The day held in memory must agree with the file; an older copy would wipe out the new event
    // when it is written back.
    const qln::CalendarDay& memory = qln::Schedule().days.calendar.day;
    EXPECT_EQ(qln::EntryTitle(memory.text, 6), "Gym");
    EXPECT_EQ(qln::EntryTitle(memory.text, slot), "Lunch");
    EXPECT_EQ(memory.dayheader[6], 0x11);
    // The range runs to 20 June, so the next day has the event too, although it was never shown.
    EXPECT_EQ(Entry(Calendar(kJune16), 150, 6), "Gym");
    // Leaves the calendar, and then the file is read again: both titles must have survived the
    // change of view.
    Press(2);
    EXPECT_EQ(Entry(Calendar(kJune15), 150, slot), "Lunch");
    EXPECT_EQ(Entry(Calendar(kJune15), 150, 6), "Gym");
    EXPECT_TRUE(boxes.Shown().empty());
}

// The lists are read at start-up and written at exit; creating 2027 prunes
// the definitions that lay only in it.
TEST_F(RecurrenceCommands, ListsLiveFromStartToExitAndCreatingAYearPrunesThem) {
    // Months count from 0, so the first definition covers 1 January to 31 December 2027, and the
    // second 1 December 2026 to 31 January 2027.
    qln::RecurrenceRecord only2027, across;
    only2027.SetTitle("only 2027");
    only2027.from = qln::TimeToFile(qln::MakeTime(127, 0, 1, 0, 1, 30));
    only2027.to = qln::TimeToFile(qln::MakeTime(127, 11, 31, 0, 1, 30));
    across.SetTitle("across");
    across.from = qln::TimeToFile(qln::MakeTime(126, 11, 1, 0, 1, 30));
    across.to = qln::TimeToFile(qln::MakeTime(127, 0, 31, 0, 1, 30));
    const std::string bytes = qln::EncodeRecurrenceList({only2027, across});
    // The file is in place before Start(), because the lists are read during start-up.
    ASSERT_TRUE(plat::SaveFileSafely("C:\\delevent.qln", bytes));
    Start();
    ASSERT_EQ(Lists().events.records.size(), 2u);
    plat::testing::DialogDriver dialogs;
    // Answers the dialog that asks for the year to create.
    dialogs.On(44, [](HWnd dlg) {
        plat::SetDlgItemText(dlg, 100, "2027");
        plat::SetDlgItemText(dlg, 101, "1");
        plat::testing::PressButton(dlg, 1);
    });
    qln::DispatchCommand(qln::CmdCreateCalendar);
    // Only the definition lying wholly in 2027 is gone; the one that begins in December 2026
    // remains.
    ASSERT_EQ(Lists().events.records.size(), 1u);
    EXPECT_EQ(Lists().events.records[0].Title(), "across");
    // Runs the shutdown directly, without the exit command, so that the files it writes can be
    // examined.
    ASSERT_TRUE(qln::RunShutdown(false));
    const Bytes saved = ReadBytes("C:\\delevent.qln");
    // The saved file is compared byte for byte with an encoding of the surviving definition alone,
    // so the pruned one must have left no trace.
    const std::string expected = qln::EncodeRecurrenceList({across});
    EXPECT_EQ(std::string(saved.begin(), saved.end()), expected);
    // The lists without definitions are written as well: an empty one is two zero bytes.
    EXPECT_EQ(ReadBytes("C:\\delcall.qln"), (Bytes{0, 0}));
    EXPECT_EQ(ReadBytes("C:\\deltask.qln"), (Bytes{0, 0}));
}

} // namespace
