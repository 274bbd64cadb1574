/*
 * Checks recurring entries from the rule to the file: which days a rule visits, what is written or
 * deleted on them, how the dialogs' fields are read and how the list of definitions is stored.
 * RecurrenceTest walks rules over real year files of 1992 and reads the records back, while
 * RecurrenceListTest works on the bytes of the list file. The walk is the common core: writing and
 * deleting both go through a record's days, so a record has to name the same days each time.
 * Message boxes are recorded in both fixtures, because several stops differ only in whether the
 * user is told.
 */
#include "organizer/schedule/recurrence.h"

#include "common/year_files.h"
#include "organizer/base/string_ids.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/message_box_recorder.h"
#include "schedule_test_support.h"
#include "tests/support/entry_text.h"
#include "tests/support/time_zone.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

namespace {

using qln::testing::ReadBytes;

// Year codes count from 1900. 1992 is a leap year, so its day indexes run from 0 to 365.
constexpr int k1992 = 92;

std::uint32_t Date(const char* text) {
    return qln::TimeToFile(qln::ParseDate(text));
}

// A month's first (which 1) or last (2) day, as the monthly dialogs store it.
std::uint32_t Month(const char* text, int which) {
    return qln::TimeToFile(qln::ParseMonth(text, qln::MakeTime(k1992, 0, 1), which));
}

// Fills only what all rules share; weekdays, weeks and month days stay unset for the caller to
// choose. The title matches that of the fixture's `call` item, which is how deleting finds the
// rows again.
qln::RecurrenceRecord Rule(std::uint8_t rule, std::uint32_t from, std::uint32_t to, int every) {
    qln::RecurrenceRecord r;
    r.rule = rule;
    r.from = from;
    r.to = to;
    r.every = static_cast<std::uint16_t>(every);
    r.SetTitle("Gym");
    return r;
}

// "m/d" of a day index of 1992.
std::string DayOf1992(int index) {
    int mon = 0;
    // Takes off whole months until the rest lies within one: index 31 loses January's 31 and gives
    // "2/1". The month is passed before it is raised, so the length taken off is that of the month
    // just left. An index past 365 would run beyond December.
    while (index >= qln::DaysInMonth(mon, k1992))
        index -= qln::DaysInMonth(mon++, k1992);
    return std::to_string(mon + 1) + "/" + std::to_string(index + 1);
}

class RecurrenceTest : public ::testing::Test, public qln::testing::ScheduleFixture {
protected:
    // Only 1992 gets files; the test of missing years relies on there being none for 1993.
    void SetUp() override {
        ASSERT_TRUE(qln::WriteCallYearFile(qln::CallFileOf(days, k1992)));
        ASSERT_TRUE(qln::WriteTaskYearFile(qln::TaskFileOf(days, k1992)));
    }
    // The days of 1992 whose call row `row` holds `title`.
    std::set<std::string> CallDays(std::string_view title, int row = 0) {
        std::set<std::string> found;
        auto file = qln::YearFile::Open(qln::CallFileOf(days, k1992), qln::kCallDaySize, false);
        EXPECT_TRUE(file);
        for (int i = 0; file && i < 366; ++i) {
            qln::CallDay day;
            EXPECT_TRUE(qln::ReadCallRecord(*file, i, day));
            if (qln::EntryTitle(day.text, static_cast<std::size_t>(row)) == title)
                found.insert(DayOf1992(i));
        }
        return found;
    }
    qln::CallDay CallAt(int index) {
        auto file = qln::YearFile::Open(qln::CallFileOf(days, k1992), qln::kCallDaySize, false);
        qln::CallDay day;
        EXPECT_TRUE(file && qln::ReadCallRecord(*file, index, day));
        return day;
    }
    qln::TaskDay TaskAt(int index) {
        auto file = qln::YearFile::Open(qln::TaskFileOf(days, k1992), qln::kTaskDaySize, false);
        qln::TaskDay day;
        EXPECT_TRUE(file && qln::ReadTaskRecord(*file, index, day));
        return day;
    }
    // Writes the record as given, past the walk, to set up days that a rule could not produce.
    void PutCall(int index, const qln::CallDay& day) {
        auto file = qln::YearFile::Open(qln::CallFileOf(days, k1992), qln::kCallDaySize);
        ASSERT_TRUE(file && qln::WriteCallRecord(*file, index, day));
    }
    // Empty hooks: nothing is saved before the walk or loaded after it.
    int WriteCalls(const qln::RecurrenceRecord& r, const qln::RecurrenceItem& item) {
        return qln::WriteRecurringCalls(days, list, r, item, {});
    }

    plat::testing::MessageBoxRecorder boxes;
    qln::RecurrenceList list;
    qln::RecurrenceItem call = qln::MakeCallItem("Gym", "", false);
};

// The walks of the four rules over a 1992 call file: exactly these days.
TEST_F(RecurrenceTest, EachRuleWritesExactlyItsDays) {
    struct Case {
        const char* name;
        qln::RecurrenceRecord record;
        std::set<std::string> days;
    };
    auto weekly = Rule(qln::RuleWeekly, Date("1/8/92"), Date("2/5/92"), 2);
    // Weekdays count from Sunday as 0.
    weekly.weekdays[1] = weekly.weekdays[3] = 1; // Monday, Wednesday
    auto fifthFriday = Rule(qln::RuleMonthWeek, Month("1/92", 1), Month("12/92", 2), 1);
    // Weeks count from 0, so this is the fifth Friday of a month. February, March and April 1992
    // have only four and get no entry.
    fifthFriday.weeks[4] = 1;
    fifthFriday.weekdays[5] = 1;
    auto firstAndFifth = fifthFriday;
    firstAndFifth.weeks[0] = 1;
    firstAndFifth.to = Month("3/92", 2);
    auto monthDays = Rule(qln::RuleMonthDay, Month("1/92", 1), Month("4/92", 2), 1);
    // Both days are wanted in each month that has them: February 1992 ends at 29 and gets none,
    // April gets only the 30th.
    monthDays.monthDays[0] = 30;
    monthDays.monthDays[1] = 31;
    monthDays.monthDayCount = 2;
    auto everyOther = monthDays;
    // Counted from the first month: January and March are visited, February and April passed over.
    everyOther.every = 2;
    const Case cases[] = {
        {"daily every 3",
         Rule(qln::RuleDaily, Date("1/30/92"), Date("2/5/92"), 3),
         {"1/30", "2/2", "2/5"}},
        // The week of 13 January and the Monday before from are not written.
        {"weekly every 2", weekly, {"1/8", "1/20", "1/22", "2/3", "2/5"}},
        {"5th Friday", fifthFriday, {"1/31", "5/29", "7/31", "10/30"}},
        {"1st and 5th Friday", firstAndFifth, {"1/3", "1/31", "2/7", "3/6"}},
        {"days 30 and 31", monthDays, {"1/30", "1/31", "3/30", "3/31", "4/30"}},
        {"days 30 and 31 every 2 months", everyOther, {"1/30", "1/31", "3/30", "3/31"}},
    };
    for (const Case& c : cases) {
        // A fresh file and an empty list for each case, or the days and the record of the case
        // before would be counted too.
        ASSERT_TRUE(qln::WriteCallYearFile(qln::CallFileOf(days, k1992)));
        list.records.clear();
        EXPECT_EQ(WriteCalls(c.record, call), 1) << c.name;
        EXPECT_EQ(CallDays("Gym"), c.days) << c.name;
        EXPECT_EQ(list.records.size(), 1u) << c.name;
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

// Where a clock change falls on midnight (Sao Paulo, 4 November 2018) the
// walks still step by calendar days: no day is skipped or visited twice.
TEST(RecurrenceWalkTest, AClockChangeAtMidnightSkipsNoDay) {
    // Set before the records are made, so that their dates are converted in the same zone as the
    // walk uses.
    qln::testing::TimeZone zone("America/Sao_Paulo");
    qln::RecurrenceRecord daily = Rule(qln::RuleDaily, Date("11/1/18"), Date("11/7/18"), 1);
    auto weekly = Rule(qln::RuleWeekly, Date("10/28/18"), Date("11/12/18"), 1);
    weekly.weekdays[0] = 1; // Sundays: 28 October, 4 and 11 November
    for (const auto& [record, expected] : {std::pair{daily, std::vector<int>{1, 2, 3, 4, 5, 6, 7}},
                                           std::pair{weekly, std::vector<int>{28, 4, 11}}}) {
        std::vector<int> seen;
        // Returning true asks for the next day; false would end the walk.
        qln::WalkRecurrenceDays(record, [&](const qln::WalkDate& d) {
            seen.push_back(d.day);
            return true;
        });
        EXPECT_EQ(seen, expected);
    }
}

// Flag bytes and the task's record as the rows are written.
TEST_F(RecurrenceTest, CallsAndTasksGetTheirFlagsAndTheTaskItsRecord) {
    const auto r = Rule(qln::RuleDaily, Date("3/2/92"), Date("3/3/92"), 1);
    // The month counts from 0, so this is 2 March: 31 + 29 + 1 = index 61.
    const int march2 = qln::DayIndexOf(k1992, 2, 2);
    WriteCalls(r, call);
    // The last argument adds 0x08 to the flags, 0x98 against 0x90. The entry goes into row 1, as
    // "Gym" already holds row 0.
    WriteCalls(r, qln::MakeCallItem("Bank", "", true));
    EXPECT_EQ(CallAt(march2).callheader[0], 0x90);
    EXPECT_EQ(CallAt(march2).callheader[1], 0x98);

    // Holds the present at 15 June 2026, so the task's entry date can be told from the 1992 day it
    // is written to.
    plat::testing::FakeClock clock(qln::MakeTime(126, 5, 15, 9));
    const auto task = qln::MakeTaskItem("Report", "weekly", 2, 1, "Ann", plat::Now());
    ASSERT_EQ(qln::WriteRecurringTasks(days, list, r, task, {}), 1);
    const qln::TaskDay day = TaskAt(march2);
    // The note adds its own bit to 0x13; the task without a note at the end keeps 0x13.
    EXPECT_EQ(day.dayheader[0], 0x13 | qln::TaskFlag::TaskHasNote);
    EXPECT_EQ(qln::EntryText(day.text, 0), "Report\tweekly");
    const qln::TodoStruct& t = day.tasks[0];
    EXPECT_TRUE(t.due.IsNoDate());
    EXPECT_EQ(t.enter, (qln::DateYMD{126, 5, 15}));
    EXPECT_EQ(t.priority, 2);
    EXPECT_EQ(t.category, 1);
    EXPECT_STREQ(t.assign.data(), "Ann");
    EXPECT_EQ(qln::MakeTaskItem("Plain", "", 0, -1, "", plat::Now()).flags, 0x13);
}

// A day whose 20 rows are used: "The List is FULL!" under that day's date,
// and the walk goes on to the next day.
TEST_F(RecurrenceTest, AFullCallListIsToldUnderItsDateAndSkipped) {
    qln::CallDay full = qln::EmptyCallRecord();
    full.callheader.fill(0);
    // All 20 rows are in use, so the day has no free row to give.
    std::fill_n(full.callheader.begin(), 20, qln::CallFlag::Use);
    std::string text;
    // 30 end marks as in every call day; the first 20 entries hold a text.
    for (int i = 0; i < 30; ++i)
        text += (i < 20 ? "x" : "") + std::string("\x7f");
    qln::testing::SetText(full.text, text);
    PutCall(qln::DayIndexOf(k1992, 1, 2), full);
    WriteCalls(Rule(qln::RuleDaily, Date("2/1/92"), Date("2/3/92"), 1), call);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, qln::kIdsListIsFull);
    EXPECT_EQ(boxes.Shown()[0].text, "The List is FULL!");
    // The caption is the day that was skipped, as the message itself doesn't name it.
    EXPECT_EQ(boxes.Shown()[0].caption, "2/2/92");
    EXPECT_EQ(CallDays("Gym"), (std::set<std::string>{"2/1", "2/3"}));
    // The full day keeps its flags as they were.
    EXPECT_EQ(CallAt(qln::DayIndexOf(k1992, 1, 2)).callheader, full.callheader);
}

// No first year file: the kind's message, nothing written, no record. A
// later year without one ends the walk without a word.
TEST_F(RecurrenceTest, YearFilesMissingStopTheWalk) {
    // The first day's year has no file, so the walk ends before it wrote anything and the
    // definition isn't kept.
    EXPECT_EQ(WriteCalls(Rule(qln::RuleDaily, Date("1/1/93"), Date("1/5/93"), 1), call), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, qln::kIdsCreateCallFileFirst);
    EXPECT_TRUE(list.records.empty());
    // A missing year file is not made on the way.
    EXPECT_FALSE(plat::FileExists(qln::CallFileOf(days, 93)));
    boxes.Clear();

    // This range starts in a year that has a file. The two days written in it count as success,
    // and the definition is kept.
    EXPECT_EQ(WriteCalls(Rule(qln::RuleDaily, Date("12/30/92"), Date("1/3/93"), 1), call), 1);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(CallDays("Gym"), (std::set<std::string>{"12/30", "12/31"}));
    EXPECT_EQ(list.records.size(), 1u);
}

// Around the walk the current day is saved first and loaded after.
TEST_F(RecurrenceTest, TheHooksRunAroundTheWalk) {
    std::vector<std::string> order;
    qln::RecurrenceHooks hooks{
        [&] { order.push_back("save"); },
        [&] { order.push_back("reload:" + std::to_string(CallDays("Gym").size())); }};
    qln::WriteRecurringCalls(days, list, Rule(qln::RuleDaily, Date("5/1/92"), Date("5/2/92"), 1),
                             call, hooks);
    EXPECT_EQ(order, (std::vector<std::string>{"save", "reload:2"}));
}

// Deleting clears the first recurring row whose title begins with the
// record's; a row without the mark stays, and so does another title.
TEST_F(RecurrenceTest, DeletingTakesOutOnlyTheMarkedRowsOfThatTitle) {
    const auto r = Rule(qln::RuleDaily, Date("6/1/92"), Date("6/2/92"), 1);
    // Takes row 0 on both days, so "Gym class" lands in row 1. The record itself is titled "Gym".
    WriteCalls(r, qln::MakeCallItem("Dentist", "", false));
    WriteCalls(r, qln::MakeCallItem("Gym class", "", false));
    qln::CallDay day = CallAt(qln::DayIndexOf(k1992, 5, 1));
    qln::ReplaceEntry(day.text, 2, "Gym");
    // The title fits exactly, but the row is only in use and not marked as recurring, as if typed
    // by hand.
    day.callheader[2] = qln::CallFlag::Use;
    PutCall(qln::DayIndexOf(k1992, 5, 1), day);

    ASSERT_EQ(qln::DeleteRecurringCalls(days, r, {}), 1); // title "Gym"
    day = CallAt(qln::DayIndexOf(k1992, 5, 1));
    EXPECT_EQ(qln::EntryTitle(day.text, 0), "Dentist");
    EXPECT_EQ(qln::EntryTitle(day.text, 1), "");
    EXPECT_EQ(day.callheader[1], 0);
    EXPECT_EQ(qln::EntryTitle(day.text, 2), "Gym");
    // The second day was cleared as well, so row 1 holds the title nowhere.
    EXPECT_EQ(CallDays("Gym class", 1), std::set<std::string>{});
}

// An empty record title would match every row of every day walked.
TEST_F(RecurrenceTest, AnEmptyRecordTitleDeletesNothing) {
    const auto r = Rule(qln::RuleDaily, Date("6/1/92"), Date("6/3/92"), 1);
    WriteCalls(r, call);
    auto empty = r;
    empty.SetTitle("");
    // The result is 1 although nothing was deleted: it tells that the walk was made.
    ASSERT_EQ(qln::DeleteRecurringCalls(days, empty, {}), 1);
    EXPECT_EQ(CallDays("Gym"), (std::set<std::string>{"6/1", "6/2", "6/3"}));
    // The row's title may be longer than the record's but not shorter, and an empty record title
    // matches nothing.
    EXPECT_FALSE(qln::TitleMatches("Gym", ""));
    EXPECT_TRUE(qln::TitleMatches("Gym class", "Gym"));
    EXPECT_FALSE(qln::TitleMatches("Gy", "Gym"));
}

// A 0x7F, TAB or NUL typed into the title, or CR and LF in the note, would
// shift every later entry of every day written.
TEST_F(RecurrenceTest, TheItemsTextIsCleanedBeforeItIsWritten) {
    // Each such character becomes one space, so CR LF turns into two. The length is given by hand:
    // 8 bytes, counting the 0x7F and the tab.
    const auto item = qln::MakeCallItem(std::string("Ca\x7fll\tme", 8), "line\r\none\x7f", false);
    EXPECT_EQ(item.title, "Ca ll me");
    EXPECT_EQ(item.note, "line  one ");
    WriteCalls(Rule(qln::RuleDaily, Date("7/1/92"), Date("7/2/92"), 1), item);
    const qln::CallDay day = CallAt(qln::DayIndexOf(k1992, 6, 1));
    EXPECT_EQ(qln::EntryText(day.text, 0), "Ca ll me\tline  one ");
    EXPECT_EQ(qln::EntryText(day.text, 1), "");
    // 8 for the title, 1 for the tab and 10 for the note make 19; the 30 end marks come on top.
    // Another 0x7F in the text would make one more entry.
    EXPECT_EQ(qln::AreaLength(day.text), 19u + 30u);
}

// every 0 or below keeps the dialog open; a record of every 0 visits no day
// (the walk would otherwise never end).
TEST_F(RecurrenceTest, AnIntervalBelowOneIsRefused) {
    // Ends the whole run after 20 seconds if a walk hangs, since a test can't break off its own
    // endless loop. The thread is detached and may outlive the test, so the flag is shared between
    // them and not a local variable.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread([done] {
        std::this_thread::sleep_for(std::chrono::seconds(20));
        if (!*done) {
            std::fputs("the walk with every 0 did not end\n", stderr);
            std::abort();
        }
    }).detach();
    qln::RecurrenceRecord r;
    for (const char* every : {"0", "-1", "", "x", "16"}) {
        EXPECT_FALSE(qln::ReadDateRange("1/1/92", "1/9/92", every, r)) << every;
    }
    // One beep for each refused text. 16 is among them and 15 is accepted below, so 15 is the
    // largest interval.
    EXPECT_EQ(boxes.Beeps(), 5);
    EXPECT_FALSE(qln::ReadMonthRange("1/92", "3/92", "0", qln::MakeTime(k1992, 0, 1), r));
    EXPECT_TRUE(qln::ReadDateRange("1/1/92", "1/9/92", "15", r));
    EXPECT_EQ(r.every, 15);
    EXPECT_FALSE(qln::ReadDateRange("1/9/92", "1/9/92", "1", r)); // the same day
    for (std::uint8_t rule :
         {qln::RuleDaily, qln::RuleWeekly, qln::RuleMonthWeek, qln::RuleMonthDay}) {
        // Made by hand, because the dialog's reader would refuse the 0. With all weekdays and
        // weeks chosen, the weekly and the month-week rule do have days to visit, so only the
        // interval keeps them from it.
        auto stuck = Rule(rule, Date("1/1/92"), Date("12/31/92"), 0);
        stuck.weekdays.fill(1);
        stuck.weeks.fill(1);
        int visited = 0;
        // Stops at 1000 visits, so a walk that does call back fails the check and doesn't hang.
        qln::WalkRecurrenceDays(stuck, [&](const qln::WalkDate&) { return ++visited < 1000; });
        EXPECT_EQ(visited, 0) << int(rule);
    }
    *done = true;
}

TEST(RecurrenceRecordTest, IsEncodedFieldByField) {
    qln::RecurrenceRecord r;
    // The title ends at the tab: only "Staff meeting" reaches the record.
    r.SetTitle("Staff meeting\tnote");
    r.slot = 8;
    r.from = 0x01020304;
    r.to = 0xA1B2C3D4;
    r.every = 0x0203;
    r.monthDays[0] = 1;
    r.monthDays[1] = 31;
    r.monthDayCount = 2;
    r.weeks[4] = 1;
    r.weekdays[0] = r.weekdays[6] = 1;
    r.rule = qln::RuleMonthDay;
    std::array<std::uint8_t, qln::kRecurrenceRecordSize> bytes{};
    qln::EncodeRecurrenceRecord(r, bytes);
    std::array<std::uint8_t, qln::kRecurrenceRecordSize> expected{};
    const std::string title = "Staff meeting";
    std::copy(title.begin(), title.end(), expected.begin());
    // The bytes from offset 61 on, behind the title's field. Numbers are stored low byte first:
    // slot 8 is 8 0, from 0x01020304 is 4 3 2 1, every 0x0203 is 3 2. The month days start at
    // offset 73 and their count is at 82; weeks start at 83, weekdays at 88, and the rule is the
    // last byte, at 95.
    const std::uint8_t tail[] = {8, 0, 4, 3, 2, 1, 0xD4, 0xC3, 0xB2, 0xA1, 3, 2, 1, 31, 0, 0, 0, 0,
                                 0, 0, 0, 2, 0, 0, 0,    0,    1,    1,    0, 0, 0, 0,  0, 1, 2};
    std::copy(std::begin(tail), std::end(tail), expected.begin() + 61);
    EXPECT_EQ(bytes, expected);
    qln::RecurrenceRecord back;
    ASSERT_TRUE(qln::DecodeRecurrenceRecord(bytes, back, qln::RecurrenceKind::Events));
    std::array<std::uint8_t, qln::kRecurrenceRecordSize> again{};
    // Encoding the decoded record again must give the same bytes, so no field is lost on the way.
    qln::EncodeRecurrenceRecord(back, again);
    EXPECT_EQ(again, bytes);
}

class RecurrenceListTest : public ::testing::Test {
protected:
    std::string Path() { return dir.dir + "delevent.qln"; }
    // Gives the bytes of one valid record: a list of one is encoded and its two-byte count cut
    // off. The tests put their own count in front or spoil single bytes.
    std::string Record(std::uint8_t rule = qln::RuleDaily) {
        qln::RecurrenceRecord r;
        r.SetTitle("Gym");
        r.rule = rule;
        r.slot = 8;
        return qln::EncodeRecurrenceList({r}).substr(2);
    }
    void Put(const std::string& bytes) { ASSERT_TRUE(plat::SaveFileSafely(Path(), bytes)); }

    qln::testing::DataDirectoryPrefix dir;
    plat::testing::MessageBoxRecorder boxes;
};

TEST_F(RecurrenceListTest, IsSavedAsCountAndRecordsAndReadBack) {
    qln::RecurrenceList list;
    EXPECT_TRUE(qln::SaveRecurrenceList(list, Path()));
    // An empty list is still written, as a count of 0.
    EXPECT_EQ(ReadBytes(Path()), (std::vector<std::uint8_t>{0, 0}));
    list = qln::LoadRecurrenceList(Path(), qln::RecurrenceKind::Events);
    EXPECT_TRUE(list.records.empty());
    Put(std::string("\x02\x00", 2) + Record() + Record(qln::RuleWeekly));
    list = qln::LoadRecurrenceList(Path(), qln::RecurrenceKind::Events);
    ASSERT_EQ(list.records.size(), 2u);
    EXPECT_EQ(list.records[1].rule, qln::RuleWeekly);
    EXPECT_EQ(list.records[0].Title(), "Gym");
    ASSERT_TRUE(qln::SaveRecurrenceList(list, Path()));
    const auto saved = ReadBytes(Path());
    EXPECT_EQ(std::string(saved.begin(), saved.end()),
              std::string("\x02\x00", 2) + Record() + Record(qln::RuleWeekly));
    EXPECT_TRUE(boxes.Shown().empty());
    // No file at all is an empty list, and no message.
    EXPECT_TRUE(qln::LoadRecurrenceList(dir.dir + "delcall.qln", qln::RecurrenceKind::Calls)
                    .records.empty());
    EXPECT_TRUE(boxes.Shown().empty());
}

// A file that no definition can have made is set aside and the list starts empty.
TEST_F(RecurrenceListTest, ADamagedFileIsSetAside) {
    // `at` is an offset within the record; the two count bytes go in front afterwards.
    auto with = [&](std::size_t at, std::uint8_t value) {
        std::string r = Record();
        r[at] = static_cast<char>(value);
        return std::string("\x01\x00", 2) + r;
    };
    std::string unterminated = Record();
    // Fills all 61 bytes of the title's field, which leaves no room for the NUL that ends it.
    std::fill_n(unterminated.begin(), 61, 'x');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"count beyond the records", std::string("\x02\x00", 2) + Record()},
        {"bytes after the records", std::string("\x01\x00", 2) + Record() + "x"},
        {"one byte", std::string("\x01", 1)},
        {"rule 0", with(95, 0)},
        {"rule 5", with(95, 5)},
        {"every 0", with(71, 0)},
        {"slot 38", with(61, 38)},
        {"nine month days", with(82, 9)},
        {"month day 32",
         [&] {
             std::string b = with(82, 1);
             // The count of month days is set to 1 first, so that the first of them is in use. The
             // 2 steps over the list's count, as `b` already includes it.
             b[2 + 73] = 32;
             return b;
         }()},
        {"title not terminated", std::string("\x01\x00", 2) + unterminated},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        Put(c.bytes);
        const auto list = qln::LoadRecurrenceList(Path(), qln::RecurrenceKind::Events);
        EXPECT_TRUE(list.records.empty()) << c.name;
        EXPECT_FALSE(list.stuck) << c.name;
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.name;
        EXPECT_EQ(boxes.Shown()[0].stringId, qln::kIdsListFileDamaged) << c.name;
        EXPECT_FALSE(plat::FileExists(Path())) << c.name;
        // The damaged file is renamed and not changed, so its bytes can still be looked at.
        const auto aside = ReadBytes(dir.dir + "delevent.bad");
        EXPECT_EQ(std::string(aside.begin(), aside.end()), c.bytes) << c.name;
        // Clears the name for the next case, whose own copy is to be read there. std::filesystem
        // needs the host's path, so the DOS name is resolved first.
        std::filesystem::remove(plat::ResolveDosName(dir.dir + "delevent.bad").host);
    }
    // A call's slot is not an event slot: 38 there is no damage.
    Put(with(61, 38));
    EXPECT_EQ(qln::LoadRecurrenceList(Path(), qln::RecurrenceKind::Calls).records.size(), 1u);
}

// A 16-bit count holds 65535 definitions: one more is refused with message 49.
TEST_F(RecurrenceListTest, TheCountsLimitRefusesOneMore) {
    qln::RecurrenceList list;
    list.records.resize(qln::kRecurrenceListMax);
    qln::RecurrenceRecord r;
    r.SetTitle("one more");
    EXPECT_FALSE(qln::AppendRecurrence(list, r));
    EXPECT_EQ(list.records.size(), qln::kRecurrenceListMax);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, qln::kIdsNotEnoughMemory);
    // With one place free the same record is accepted, so the limit itself can be reached.
    list.records.pop_back();
    EXPECT_TRUE(qln::AppendRecurrence(list, r));
    EXPECT_EQ(list.records.back().Title(), "one more");
}

// Creating 2027 anew drops what lay only in 2027.
TEST(RecurrencePruneTest, ACreatedYearDropsTheDefinitionsWhollyInIt) {
    qln::RecurrenceList list;
    auto add = [&](const char* title, const char* from, const char* to) {
        qln::RecurrenceRecord r;
        r.SetTitle(title);
        r.from = Date(from);
        r.to = Date(to);
        list.records.push_back(r);
    };
    add("2027", "1/1/27", "12/31/27");
    add("across", "12/1/26", "1/31/27");
    add("2028", "1/1/28", "2/1/28");
    // Only a definition that both starts and ends in 2027 goes. "across" begins in December 2026
    // and still has days in that year; "2028" doesn't touch 2027 at all.
    qln::PruneRecurrences(list, 127);
    ASSERT_EQ(list.records.size(), 2u);
    EXPECT_EQ(list.records[0].Title(), "across");
    EXPECT_EQ(list.records[1].Title(), "2028");
}

// Rounds up to a full or half hour, leaving 9:30 as it is and taking 9:31 to 10:00. The result is
// held between 5:30 and 22:00, so 2:00 gives 5:30 and 22:45 gives 22:00.
TEST(RecurrenceFormTest, TheEventTimeStartsAtTheNextHalfHourWithinTheDay) {
    const struct {
        int hour, minute;
        qln::EventTime expected;
    } cases[] = {
        {9, 10, {9, 30}}, {9, 30, {9, 30}}, {9, 31, {10, 0}}, {2, 0, {5, 30}}, {22, 45, {22, 0}},
    };
    for (const auto& c : cases) {
        const auto t = qln::DefaultEventTime(qln::MakeTime(126, 5, 15, c.hour, c.minute));
        EXPECT_EQ(t.hour, c.expected.hour) << c.hour << ":" << c.minute;
        EXPECT_EQ(t.minute, c.expected.minute) << c.hour << ":" << c.minute;
    }
    EXPECT_EQ(qln::EventTimeText({9, 0}), "< 9:00 >");
    // Slots are half hours counted from 5:00: 9:00 is (9 - 5) * 2 = 8, and 22:30 is (22 - 5) * 2 +
    // 1 = 35.
    EXPECT_EQ(qln::SlotOfEventTime({9, 0}), 8);
    EXPECT_EQ(qln::SlotOfEventTime({22, 30}), 35);
}

} // namespace
