/*
 * Runs the call, calendar, card, history, global and task report builders on small data files made
 * for the test, and checks the columns, row texts and messages they give. A test stores day
 * records or cards, builds a report over them and hands the result to Written, which saves it as
 * the scratch report and reads it back, so these expectations cover the stored file as well as the
 * build. Report state and data directory are process-wide: the fixture sets and clears them, and a
 * test that writes a second report resets the state first. ReportDate is day, one-based month and
 * years since 1900; record dates put the year first and count months from zero.
 */
#include "organizer/reports/builders.h"

#include "common/year_files.h"
#include "common/years.h"
#include "organizer/base/data_directory.h"
#include "organizer/base/string_ids.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/schedule_days.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"
#include "platform/testing/message_box_recorder.h"
#include "tests/organizer/cardfile/cardfile_test_support.h"
#include "tests/support/dos_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using qln::ReportDate;

// Every character is 10 units wide: widths tell which text was measured.
int Width(std::string_view text) {
    return static_cast<int>(text.size()) * 10;
}
const qln::ReportTextWidth kWidth = Width;

// One entry per row: the texts given, the rest empty.
template <std::size_t N>
void SetEntries(std::array<char, N>& area, int rows, const std::vector<std::string>& texts) {
    // An empty row still gets its end mark, so a text keeps its row number across gaps: three rows
    // with one text become that text and three marks. Texts past the row count are dropped. The
    // copy into the area has no bounds check, so the joined text must fit.
    std::string s;
    for (int r = 0; r < rows; ++r) {
        if (static_cast<std::size_t>(r) < texts.size()) s += texts[static_cast<std::size_t>(r)];
        s += qln::kEntryEnd;
    }
    area.fill(0);
    std::copy(s.begin(), s.end(), area.begin());
}

// GoogleTest makes a new fixture object for each test, so dir and boxes start fresh without help.
// The report state and the data directory outlive that object, which is why SetUp and TearDown
// handle them explicitly.
class BuildersTest : public ::testing::Test {
protected:
    void SetUp() override {
        qln::ResetReportState();
        qln::SetDataDirectory(dir.dir);
    }
    void TearDown() override {
        qln::SetDataDirectory("");
        qln::ResetReportState();
    }

    std::string Year(std::string_view prefix, int year) {
        return qln::YearFileName(dir.dir, prefix, qln::YearCodeOf(year));
    }
    // Creates the year file on first use, then replaces one day's whole record, so calls for
    // several days collect in the same file. The month is one-based here and is lowered by one for
    // DayIndexOf. Rows beyond the given flags keep the flag of an empty record. A failing ASSERT
    // leaves this helper only; the calling test goes on.
    void PutCalls(int year, int mon, int day, const std::vector<std::uint8_t>& flags,
                  const std::vector<std::string>& texts) {
        const std::string path = Year(qln::kCallPrefix, year);
        if (!plat::FileExists(path)) {
            ASSERT_TRUE(qln::WriteCallYearFile(path));
        }
        auto file = qln::YearFile::Open(path, qln::kCallDaySize);
        ASSERT_TRUE(file);
        qln::CallDay d = qln::EmptyCallRecord();
        for (std::size_t i = 0; i < flags.size(); ++i)
            d.callheader[i] = flags[i];
        SetEntries(d.text, qln::kCallRows, texts);
        ASSERT_TRUE(
            qln::WriteCallRecord(*file, qln::DayIndexOf(qln::YearCodeOf(year), mon - 1, day), d));
    }
    // Works like PutCalls, but takes a finished record, because slot marks, lead times and texts
    // have to be set together by the caller.
    void PutCalendar(int year, int mon, int day, const qln::CalendarDay& d) {
        const std::string path = Year(qln::kCalendarPrefix, year);
        if (!plat::FileExists(path)) {
            ASSERT_TRUE(qln::WriteCalendarYearFile(path));
        }
        auto file = qln::YearFile::Open(path, qln::kCalendarDaySize);
        ASSERT_TRUE(file);
        ASSERT_TRUE(qln::WriteCalendarRecord(
            *file, qln::DayIndexOf(qln::YearCodeOf(year), mon - 1, day), d));
    }

    // The build written as the scratch report, read back: its tables and row texts.
    struct Shown {
        qln::ReportTables tables;
        std::vector<std::string> texts;
    };
    // Takes the build by value, so a test can pass a builder's result straight in. With no build
    // it records a failure and returns empty tables and texts instead of dereferencing nothing;
    // callers therefore assert the row count before they index a row.
    Shown Written(std::optional<qln::ReportBuild> build) {
        Shown shown;
        EXPECT_TRUE(build);
        if (!build) return shown;
        EXPECT_TRUE(qln::WriteReportFile(qln::Reports(), *build, {qln::FontRecord{}, 80}));
        EXPECT_EQ(qln::ReadReportTables(qln::Reports().path, shown.tables), qln::ReportRead::Ok);
        shown.texts =
            qln::ReadReportRowTexts(qln::Reports().path, shown.tables, 0, shown.tables.rows.size())
                .value_or(std::vector<std::string>{});
        return shown;
    }
    std::vector<std::string> Names(const Shown& s) {
        std::vector<std::string> names;
        for (const auto& c : s.tables.columns)
            names.push_back(c.name);
        return names;
    }
    // No temporary row-text file is left behind.
    std::size_t TempFiles() {
        // A missing folder counts as zero files. Searching backwards from position 0 can match
        // only at the start of the name, so this is a prefix test, and its bool adds 1 per match.
        std::size_t n = 0;
        const auto host = plat::ResolveDosName("C:\\TEMP\\").host;
        if (std::filesystem::exists(host))
            for (const auto& e : std::filesystem::directory_iterator(host))
                n += e.path().filename().string().rfind("~RPT", 0) == 0;
        return n;
    }
    // The ids keep the order in which the boxes were recorded, so comparing the whole list also
    // proves that no further box appeared.
    std::vector<int> Messages() {
        std::vector<int> ids;
        for (const auto& b : boxes.Shown())
            ids.push_back(b.stringId);
        return ids;
    }

    qln::testing::DataDirectoryPrefix dir;
    plat::testing::MessageBoxRecorder boxes;
};

using namespace std::string_literals;

// Months count from zero, so 2 is March. The years 1971 and 1992 show two digits, while 1999 and
// 2026 show all four.
TEST_F(BuildersTest, DatesShowAsParseDateReadsThem) {
    EXPECT_EQ(qln::ReportDateStamp(92, 2, 5), "Thu 3/5/92");
    EXPECT_EQ(qln::ReportDateStamp(126, 0, 5), "Mon 1/5/2026");
    EXPECT_EQ(qln::ReportDateText(99, 11, 31), "12/31/1999");
    EXPECT_EQ(qln::ReportDateText(71, 0, 1), "1/1/71");
}

// The year limit counts calendar years touched, not elapsed time: 1/1/90 to 12/31/93 touches four
// and passes, while 12/31/90 to 1/1/94 is barely three years long but touches five and is refused.
// The fourth case has the later month but the earlier day, so an order check that compared days
// first would get it wrong.
TEST_F(BuildersTest, SpanChecksGiveTheirMessages) {
    struct Case {
        ReportDate from, to;
        int message;
    } cases[] = {
        {{}, {2, 1, 92}, qln::kIdsSpecifyBothDates},
        {{2, 1, 92}, {}, qln::kIdsSpecifyBothDates},
        {{2, 1, 92}, {1, 1, 92}, qln::kIdsFromDateEarlier},
        {{1, 2, 92}, {31, 1, 92}, qln::kIdsFromDateEarlier},
        {{1, 1, 91}, {1, 1, 92}, 0},
        {{1, 1, 90}, {31, 12, 93}, 0},
        {{31, 12, 90}, {1, 1, 94}, qln::kIdsTooManyYears},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qln::CheckReportSpan(c.from, c.to), c.message)
            << c.from.day << "/" << c.from.mon << "/" << c.from.year;
}

// The span starts on a day without calls and crosses from the 1991 file into the 1992 file. The
// TAB inside a stored text divides the CALL cell from the NOTE cell.
TEST_F(BuildersTest, CallReportAcrossAYearEndReadsBothFiles) {
    PutCalls(1991, 12, 31, {0x81, 0x49}, {"Smith\tabout the offer", "Jones"});
    PutCalls(1992, 1, 2, {0xC1}, {"Brown"});
    auto build =
        qln::BuildCallReport(qln::DataDirectory(), {{30, 12, 91}, {2, 1, 92}, 0xFF}, kWidth);
    const Shown s = Written(std::move(build));
    EXPECT_EQ(s.tables.kind, 1);
    EXPECT_EQ(Names(s), (std::vector<std::string>{"DATE", "CALL", "STATUS", "NOTE", "TOTAL"}));
    ASSERT_EQ(s.tables.rows.size(), 3u);
    // The date stands on the first row of a day and is left blank on the next. The row text ends
    // in a NUL after its last TAB, and the s suffix keeps that NUL in the expected string; a plain
    // literal would be compared without it.
    EXPECT_EQ(s.texts[0], "Tue 12/31/91\tSmith\tCALL\tabout the offer\t\0"s);
    EXPECT_EQ(s.texts[1], "\tJones\t(c)  !\t\t\0"s);
    EXPECT_EQ(s.texts[2], "Thu 1/2/92\tBrown\t(c) CALL\t\t\0"s);
    for (const auto& r : s.tables.rows) {
        EXPECT_EQ(r.state, 255);
        EXPECT_EQ(r.sum, 0);
    }
    // Widths: the name, widened by the DATE, CALL and NOTE cells, then the extra digits.
    EXPECT_EQ(s.tables.columns[0].width, 120 + 6 * 80);
    EXPECT_EQ(s.tables.columns[1].width, 50 + 80);
    EXPECT_EQ(s.tables.columns[2].width, 60 + 80);
    EXPECT_EQ(s.tables.columns[3].width, 150 + 80);
    EXPECT_EQ(TempFiles(), 0u);
}

TEST_F(BuildersTest, CallMasksTakeTheirCalls) {
    // Together with the expected lists the flags show the bits: 0x01 is a used row, 0x02 WCB, 0x08
    // urgent and 0x40 done. So 0x0B is both urgent and WCB and appears under either mask. The last
    // row is used but has no text, and not even 0xFF brings it into the report.
    PutCalls(1992, 3, 5, {0x01, 0x89, 0x0B, 0x03, 0x41, 0x01},
             {"plain", "urgent call", "urgent wcb", "wcb", "done", ""});
    struct Case {
        std::uint8_t mask;
        std::vector<std::string> calls;
    } cases[] = {
        {qln::CallFlag::Use, {"plain"}}, // nothing checked: calls without a status bit
        {qln::CallFlag::CallUrgent, {"urgent call", "urgent wcb"}},
        {qln::CallFlag::CallWCB, {"urgent wcb", "wcb"}},
        {qln::CallFlag::CallDone, {"done"}},
        {0xFF, {"plain", "urgent call", "urgent wcb", "wcb", "done"}},
    };
    for (const Case& c : cases) {
        qln::ResetReportState();
        const Shown s = Written(
            qln::BuildCallReport(qln::DataDirectory(), {{5, 3, 92}, {5, 3, 92}, c.mask}, kWidth));
        std::vector<std::string> calls;
        // Cell 0 is the date, so the call's own text is cell 1.
        for (const auto& t : s.texts)
            calls.push_back(std::string(qln::SplitReportCells(t)[1]));
        EXPECT_EQ(calls, c.calls) << int(c.mask);
    }
}

// Slots are half hours from 5:00am, so slot 8 is 9:00am and three slots reach 10:30am, with the
// end mark on slot 11. A two-hour choice looks 4 slots ahead and finds it; a one-hour choice looks
// 2 ahead, misses it and leaves the end time blank. The event is still listed in both cases.
TEST_F(BuildersTest, CalendarEventShowsItsEndWithinTheDuration) {
    qln::CalendarDay d = qln::EmptyCalendarRecord();
    ASSERT_TRUE(qln::MarkEventSlots(d, 8, 3)); // 9:00-10:30
    d.dayheader[8] |= qln::SlotFlag::Use | qln::SlotFlag::HasAlarm | qln::SlotFlag::Recurring;
    d.leadtime[8] = 15;
    // The vector has an element for each slot so that a text can be placed by slot number; the
    // lead time of 15 comes out as A(15) and the recurring flag as R.
    std::vector<std::string> texts(qln::kSlotCount);
    texts[8] = "Board meeting\troom 4";
    SetEntries(d.text, qln::kSlotCount, texts);
    PutCalendar(1992, 3, 5, d);
    const auto twoHours = qln::CalendarReportChoice(false, false, false, false, false, 2);
    const auto oneHour = qln::CalendarReportChoice(false, true, false, false, false, 1);
    ASSERT_EQ(twoHours.durationSlots, 4);
    ASSERT_EQ(oneHour.durationSlots, 2);
    // The options come in by value, so setting the mask and dates here leaves twoHours and oneHour
    // as CalendarReportChoice returned them.
    auto run = [&](qln::CalendarReportOptions o) {
        o.mask = qln::SlotFlag::Recurring;
        o.from = o.to = {5, 3, 92};
        qln::ResetReportState();
        return Written(qln::BuildCalendarReport(qln::DataDirectory(), o, {}, kWidth));
    };
    Shown s = run(twoHours);
    EXPECT_EQ(Names(s),
              (std::vector<std::string>{"DATE", "TIME", "EVENT", "NOTE", "STATUS", "TOTAL"}));
    ASSERT_EQ(s.texts.size(), 1u);
    EXPECT_EQ(s.texts[0], "Thu 3/5/92\t9:00am - 10:30am\tBoard meeting\troom 4\tA(15) R\t\0"s);
    s = run(oneHour);
    ASSERT_EQ(s.texts.size(), 1u);
    EXPECT_EQ(s.texts[0], "Thu 3/5/92\t9:00am - \tBoard meeting\troom 4\tA(15) R\t\0"s);
}

TEST_F(BuildersTest, CalendarTimesEndAtMidnightAndNeverPastTheDay) {
    qln::CalendarDay d = qln::EmptyCalendarRecord();
    // Slot 37 is 11:30pm, the last start of the day. An event that runs to midnight therefore has
    // its end mark on byte 38, one past the slots, and that byte must still be read: 38 half hours
    // after 5:00am is 12:00am.
    ASSERT_TRUE(qln::MarkEventSlots(d, 35, 3)); // 10:30pm to midnight: the mark on byte 38
    EXPECT_EQ(qln::ReportTimeText(d, 35, 32), "10:30pm - 12:00am");
    qln::CalendarDay beyond = qln::EmptyCalendarRecord();
    beyond.dayheader[14] = qln::SlotFlag::EventStart; // noon, its end mark past the day
    beyond.dayheader[60] = qln::SlotFlag::EventEnd;
    EXPECT_EQ(qln::ReportTimeText(beyond, 14, 32), "12:00pm - ");
    EXPECT_EQ(qln::ReportSlotTime(0), "5:00am");
    EXPECT_EQ(qln::ReportSlotTime(13), "11:30am");
    EXPECT_EQ(qln::ReportSlotTime(16), "1:00pm");
    EXPECT_EQ(qln::ReportSlotTime(37), "11:30pm");
}

// Select all takes used slots whatever their other flags and adds the special days. With nothing
// selected the mask is Use alone and must match exactly, so slot 0 is listed, slot 2 is left out
// because it also has a note flag, and the special day is gone.
TEST_F(BuildersTest, CalendarSelectAllShowsSpecialDaysAndExactUseRule) {
    qln::CalendarDay d = qln::EmptyCalendarRecord();
    d.dayheader[0] = qln::SlotFlag::Use;
    d.dayheader[2] = qln::SlotFlag::Use | qln::SlotFlag::HasNote;
    d.dayheader[4] = qln::SlotFlag::Use; // no text: no row
    std::vector<std::string> texts(qln::kSlotCount);
    texts[0] = "Early";
    texts[2] = "Noted\tsee file";
    SetEntries(d.text, qln::kSlotCount, texts);
    PutCalendar(1992, 12, 25, d);
    qln::SpecialDayList special;
    // The month counts from zero here, so 11 and 25 stand for December 25.
    special.records.push_back({"Christmas", 11, 25, qln::kNoWeek, qln::kNoWeek, 11});

    auto all = qln::CalendarReportChoice(false, false, false, false, true, -1);
    EXPECT_EQ(all.mask, 0x39);
    EXPECT_TRUE(all.specialDays);
    all.from = all.to = {25, 12, 92};
    Shown s = Written(qln::BuildCalendarReport(qln::DataDirectory(), all, special, kWidth));
    ASSERT_EQ(s.texts.size(), 3u);
    // The special day comes before the day's slots and carries the date, so the slot rows below it
    // leave DATE blank. Its unused cells are filled with stars.
    EXPECT_EQ(s.texts[0], "Fri 12/25/92\t*** *** \tChristmas\t*** *** \t*** *** \t\0"s);
    EXPECT_EQ(s.texts[1], "\t5:00am - \tEarly\t\t\t\0"s);
    EXPECT_EQ(s.texts[2], "\t6:00am - \tNoted\tsee file\t\t\0"s);
    EXPECT_EQ(s.tables.columns[2].width, 90 + 80); // EVENT: "Christmas"

    // A day with only its special day: TIME keeps its name's width, the stars do not widen it.
    all.from = all.to = {26, 12, 92};
    special.records.push_back({"Boxing Day", 11, 26, qln::kNoWeek, qln::kNoWeek, 11});
    qln::ResetReportState();
    s = Written(qln::BuildCalendarReport(qln::DataDirectory(), all, special, kWidth));
    ASSERT_EQ(s.texts.size(), 1u);
    EXPECT_EQ(s.tables.columns[1].width, 40 + 80);
    EXPECT_EQ(s.tables.columns[3].width, 80 + 80); // NOTE widens to its cell

    auto none = qln::CalendarReportChoice(false, false, false, false, false, -1);
    EXPECT_EQ(none.mask, qln::SlotFlag::Use);
    none.from = none.to = {25, 12, 92};
    qln::ResetReportState();
    s = Written(qln::BuildCalendarReport(qln::DataDirectory(), none, special, kWidth));
    ASSERT_EQ(s.texts.size(), 1u);
    EXPECT_EQ(s.texts[0], "Fri 12/25/92\t5:00am - \tEarly\t\t\t\0"s);
}

// The span has a valid event in 1991, so rows have already been gathered when the 1992 file turns
// out to be missing. The build must then drop them: one message, no report and no temporary file.
TEST_F(BuildersTest, MissingSecondYearEndsTheBuildWithoutAReport) {
    qln::CalendarDay d = qln::EmptyCalendarRecord();
    d.dayheader[0] = qln::SlotFlag::Use;
    SetEntries(d.text, qln::kSlotCount, {"Party"});
    PutCalendar(1991, 12, 31, d);
    auto o = qln::CalendarReportChoice(false, false, false, false, true, -1);
    o.from = {30, 12, 91};
    o.to = {2, 1, 92};
    EXPECT_FALSE(qln::BuildCalendarReport(qln::DataDirectory(), o, {}, kWidth));
    EXPECT_EQ(Messages(), std::vector<int>{qln::kIdsCreateCalendarFileFirst});
    EXPECT_FALSE(qln::HasReport(qln::Reports()));
    EXPECT_EQ(TempFiles(), 0u);

    // A short file does not hold the record: the same as a missing file.
    boxes.Clear();
    // The one call lies on January 1, within the part that remains, but the span runs to the end
    // of the year and needs records beyond the 100 that are kept. Having found a row does not save
    // the build.
    PutCalls(1992, 1, 1, {0x01}, {"x"});
    const auto host = plat::ResolveDosName(Year(qln::kCallPrefix, 1992)).host;
    std::filesystem::resize_file(host, qln::kCallDaySize * 100);
    EXPECT_FALSE(
        qln::BuildCallReport(qln::DataDirectory(), {{1, 1, 92}, {31, 12, 92}, 0xFF}, kWidth));
    EXPECT_EQ(Messages(), std::vector<int>{qln::kIdsCreateCallFileFirst});
}

// Twenty days of 18 calls make 360 matches. The build stops at 350, tells the user once and still
// returns a report, unlike a search without matches, which gives a message and no report.
TEST_F(BuildersTest, RowLimitKeeps350RowsAndNothingFoundShows1862) {
    std::vector<std::uint8_t> flags(18, 0x01);
    std::vector<std::string> texts(18, "call");
    for (int day = 1; day <= 20; ++day)
        PutCalls(1992, 4, day, flags, texts); // 360 calls
    Shown s = Written(
        qln::BuildCallReport(qln::DataDirectory(), {{1, 4, 92}, {30, 4, 92}, 0x01}, kWidth));
    EXPECT_EQ(s.tables.rows.size(), 350u);
    EXPECT_EQ(Messages(), std::vector<int>{qln::kIdsMaxRecords});

    boxes.Clear();
    // An empty record is written so that the day exists and has no calls; the message is then
    // about finding nothing and not about a missing file.
    PutCalls(1992, 5, 1, {}, {});
    EXPECT_FALSE(
        qln::BuildCallReport(qln::DataDirectory(), {{1, 5, 92}, {1, 5, 92}, 0xFF}, kWidth));
    EXPECT_EQ(Messages(), std::vector<int>{qln::kIdsEventNotFound});
    EXPECT_EQ(TempFiles(), 0u);
}

// 1991 has no February 29, so February 28 and March 1 are neighbours. The weekdays, Thursday and
// Friday, show that no extra day was stepped over between them and that the records were read from
// the matching index.
TEST_F(BuildersTest, DaysStepByCalendarDaysInACommonYear) {
    PutCalls(1991, 2, 28, {0x01}, {"last of February"});
    PutCalls(1991, 3, 1, {0x01}, {"first of March"});
    const Shown s = Written(
        qln::BuildCallReport(qln::DataDirectory(), {{27, 2, 91}, {2, 3, 91}, 0x01}, kWidth));
    ASSERT_EQ(s.texts.size(), 2u);
    EXPECT_EQ(s.texts[0], "Thu 2/28/91\tlast of February\t\t\t\0"s);
    EXPECT_EQ(s.texts[1], "Fri 3/1/91\tfirst of March\t\t\t\0"s);
}

// Adds a card store kept in a scratch file. The base setup runs first and the base teardown last,
// so the store exists only while the data directory is set.
class CardReportTest : public BuildersTest {
protected:
    void SetUp() override {
        BuildersTest::SetUp();
        ASSERT_TRUE(qln::CreateScratchFile(store));
    }
    void TearDown() override {
        qln::DeleteScratchFile(store);
        BuildersTest::TearDown();
    }
    qln::CardStore store;
};

// The report has kind 6 when both columns hold numbers; one text column makes it kind 2. A field
// may be asked for with or without its colon, and the column keeps the name as given.
TEST_F(CardReportTest, NumberFieldsGiveKind6AndATextFieldKind2) {
    cardtest::AddCard(store, "Adams", "Name: Adams\r\nQty: 3\r\nPrice: $1,200\r\n", "");
    cardtest::AddCard(store, "Baker", "Name: Baker\r\nQty: 4\r\nPrice: 5.5\r\n", "");
    Shown s = Written(qln::BuildCardReport(store, {"Qty", "Price:"}, kWidth));
    EXPECT_EQ(s.tables.kind, 6);
    EXPECT_EQ(Names(s), (std::vector<std::string>{"Qty", "Price:", "TOTAL"}));
    ASSERT_EQ(s.texts.size(), 2u);
    EXPECT_EQ(s.texts[0], "3\t$1,200\t");
    EXPECT_EQ(s.texts[1], "4\t5.5\t");
    EXPECT_EQ(s.tables.columns[0].state, qln::kNumeric);
    // The sums go both ways: Qty is 3 + 4 = 7, Price is 1200 + 5.5 = 1205.5, and the first row is
    // 3 + 1200 = 1203. The currency sign and the comma are skipped for the sum but stay in the
    // cell.
    EXPECT_EQ(s.tables.columns[0].sum, 7);
    EXPECT_EQ(s.tables.columns[1].sum, 1205.5);
    EXPECT_EQ(s.tables.rows[0].state, qln::kNumeric);
    EXPECT_EQ(s.tables.rows[0].sum, 1203);
    EXPECT_EQ(s.tables.columns[2].width, 50 + 0); // TOTAL: its own width, no extra

    qln::ResetReportState();
    s = Written(qln::BuildCardReport(store, {"Name", "Qty"}, kWidth));
    EXPECT_EQ(s.tables.kind, 2);
    // One text cell is enough to make a row non-numeric, so the first row loses its sum although
    // Qty still counts as a numeric column.
    EXPECT_EQ(s.tables.columns[0].state, qln::kNotNumeric);
    EXPECT_EQ(s.tables.columns[1].state, qln::kNumeric);
    EXPECT_EQ(s.tables.rows[0].state, qln::kNotNumeric);
    EXPECT_EQ(s.texts[0], "Adams\t3\t");
}

// "Name" must not match the end of "Company Name", and letter case does not matter, so the cell is
// Carol and not Acme Ltd. A label without a value and a label that the card lacks both give an
// empty cell.
TEST_F(CardReportTest, FieldsAreFoundByTheirWholeLabel) {
    cardtest::AddCard(store, "Acme", "Company Name: Acme Ltd\r\nname: Carol\r\nPhone:\r\n", "");
    const Shown s = Written(qln::BuildCardReport(store, {"Name", "Phone", "Fax"}, kWidth));
    ASSERT_EQ(s.texts.size(), 1u);
    EXPECT_EQ(s.texts[0], "Carol\t\t\t");
    // Widened by the cell, measured on at most 109 characters, plus one "8".
    EXPECT_EQ(s.tables.columns[0].width, 50 + 80);
}

// With no dates set, entries of any date count. The two call entries fill two rows, the card's
// name stands on the first, and the LETTER and CALENDAR columns stay but are empty. Baker's text
// has no history entry and gives no row.
TEST_F(CardReportTest, HistoryWithOnlyCallListsCalledAndAnsweredSideBySide) {
    cardtest::AddCard(store, "Adams", "Name: Adams\r\n",
                      "[CALLED]: 3/5/92, 10:30 AM, offer\r\n[LETTER]: 3/6/92, 9:00 AM\r\n"
                      "[ANSWERED]: 3/7/92, 2:00 PM\r\n[x] [CALENDAR]: 3/8/92, 8:00 AM\r\n");
    cardtest::AddCard(store, "Baker", "Name: Baker\r\n", "no history here");
    qln::HistoryReportOptions o;
    o.call = true;
    Shown s = Written(qln::BuildHistoryReport(store, o, kWidth));
    EXPECT_EQ(Names(s),
              (std::vector<std::string>{"CARD INDEX", "LETTER", "CALENDAR", "CALL", "TOTAL"}));
    ASSERT_EQ(s.texts.size(), 2u);
    EXPECT_EQ(s.texts[0], "Adams\t\t\t[called]: 3/5/92, 10:30 AM, offer\t\0"s);
    EXPECT_EQ(s.texts[1], "\t\t\t[answered]: 3/7/92, 2:00 PM\t\0"s);

    // Dates, read as typed dates, bound the entries.
    o = {};
    // With three kinds chosen, the first entry of each shares one row. The lower bound is
    // inclusive: the letter of 3/6/92 stays while the call of 3/5/92 drops out. Call entries keep
    // a lower-case tag in front because two kinds share that column; the others start after their
    // tag. The "[x]" before the calendar tag does not hide the entry.
    o.letter = o.calendar = o.call = true;
    o.from = {6, 3, 92};
    o.to = {31, 12, 1999 - 1900};
    qln::ResetReportState();
    s = Written(qln::BuildHistoryReport(store, o, kWidth));
    ASSERT_EQ(s.texts.size(), 1u);
    EXPECT_EQ(s.texts[0],
              "Adams\t: 3/6/92, 9:00 AM\t: 3/8/92, 8:00 AM\t[answered]: 3/7/92, 2:00 PM\t\0"s);
}

// A match may be in any letter case and at any place in the text. The hits of the three files are
// laid side by side by order and not by time, so three events, two tasks and one call make three
// rows, with name and date on the first.
TEST_F(BuildersTest, GlobalReportMatchesNameWordsAcrossTheThreeFiles) {
    qln::CalendarDay cal = qln::EmptyCalendarRecord();
    cal.dayheader[12] = qln::SlotFlag::Use;
    cal.dayheader[15] = qln::SlotFlag::Use | qln::SlotFlag::Unconfirmed;
    std::vector<std::string> texts(qln::kSlotCount);
    texts[12] = "Lunch with Smith";
    texts[15] = "smith, John\tbring notes";
    texts[20] = "Smith elsewhere"; // a row no flag marks still counts when the day has one
    SetEntries(cal.text, qln::kSlotCount, texts);
    PutCalendar(1992, 3, 5, cal);
    ASSERT_TRUE(qln::WriteTaskYearFile(Year(qln::kTaskPrefix, 1992)));
    {
        // The inner block ends the life of the open year file before the builder opens the same
        // file.
        auto file = qln::YearFile::Open(Year(qln::kTaskPrefix, 1992), qln::kTaskDaySize);
        qln::TaskDay t = qln::EmptyTaskRecord();
        t.dayheader[0] = qln::TaskFlag::TaskUsed | qln::TaskFlag::TaskDone;
        t.dayheader[1] = qln::TaskFlag::TaskUsed;
        // "Order paper" lacks the name, so the task is found through its assignee alone.
        std::strcpy(t.tasks[1].assign.data(), "Smith");
        SetEntries(t.text, qln::kTaskRows, {"Call Smith John", "Order paper"});
        ASSERT_TRUE(qln::WriteTaskRecord(*file, qln::DayIndexOf(92, 2, 5), t));
    }
    PutCalls(1992, 3, 5, {0x01}, {"John Smith"});
    EXPECT_EQ(qln::GlobalStartText(12), "(11:00am) ");
    EXPECT_EQ(qln::GlobalStartText(15), "(12:30pm) ");
    const Shown s = Written(
        qln::BuildGlobalReport(qln::DataDirectory(), {{5, 3, 92}, {5, 3, 92}, "Smith"}, kWidth));
    EXPECT_EQ(Names(s),
              (std::vector<std::string>{"NAME", "DATE", "EVENT", "TASK", "CALL", "TOTAL"}));
    ASSERT_EQ(s.texts.size(), 3u);
    // The marks come before the text: "(c)" for a finished task, "(?)" for an unconfirmed event.
    // An event's note follows in parentheses, since this report has no NOTE column.
    EXPECT_EQ(s.texts[0],
              "Smith\tThu 3/5/92\t(11:00am) Lunch with Smith\t(c)Call Smith John\tJohn Smith\t\0"s);
    EXPECT_EQ(s.texts[1], "\t\t(?)(12:30pm) smith, John (bring notes)\tOrder paper\t\t\0"s);
    EXPECT_EQ(s.texts[2], "\t\t(3:00pm) Smith elsewhere\t\t\t\0"s);
}

// Row 0 is the one that qualifies: row 1 is still open, and row 2 is checked off but has no text.
TEST_F(BuildersTest, MasterTaskReportWithCompletedListsCheckedOffTasks) {
    qln::TaskLists lists;
    lists.master.flags[0] = qln::TaskFlag::TaskUsed | qln::TaskFlag::TaskDone;
    lists.master.flags[1] = qln::TaskFlag::TaskUsed;
    lists.master.flags[2] = qln::TaskFlag::TaskUsed | qln::TaskFlag::TaskDone;
    lists.master.tasks[0].priority = 2;
    lists.master.tasks[0].due = {92, 2, 5};
    lists.master.tasks[0].category = 1;
    std::strcpy(lists.master.tasks[0].assign.data(), "Ann");
    SetEntries(lists.master.text, qln::kMasterRows, {"File taxes\tforms", "Open task", ""});
    // Zero rows write no marks, so this only clears the area before the category names are copied
    // in. They are TAB-separated and numbered from zero, which makes category 1 "Office".
    SetEntries(lists.names.categories, 0, {});
    std::strcpy(lists.names.categories.data(), "Home\tOffice\t");
    ASSERT_TRUE(qln::SaveMasterTasks(lists, qln::DataDirectory()));
    qln::TaskReportOptions o;
    o.master = true;
    o.completed = true;
    // Today lies after the due date of 3/5/92, yet the status reads COMPLETED: a finished task is
    // not shown as overdue.
    o.today = qln::MakeTime(92, 5, 1);
    const Shown s = Written(qln::BuildTaskReport(qln::DataDirectory(), o, lists.names, kWidth));
    EXPECT_EQ(Names(s), (std::vector<std::string>{"P", "TASK", "DUE", "STATUS", "ASSIGN",
                                                  "CATEGORY", "NOTE", "TOTAL"}));
    ASSERT_EQ(s.texts.size(), 1u);
    EXPECT_EQ(s.texts[0], "2\tFile taxes\t3/5/92\tCOMPLETED\tAnn\tOffice\tforms\t\0"s);
}

// One record holds a plain task, one with due date, priority and details, and one that is done.
// With no choice made, the last two are left out; each option then brings in what it names. The
// due date 2/1/92 is before both today, 3/5/92, and the limit of March 1.
TEST_F(BuildersTest, DailyTaskRowsFollowTheSelectionRules) {
    ASSERT_TRUE(qln::WriteTaskYearFile(Year(qln::kTaskPrefix, 1992)));
    {
        auto file = qln::YearFile::Open(Year(qln::kTaskPrefix, 1992), qln::kTaskDaySize);
        qln::TaskDay t = qln::EmptyTaskRecord();
        t.dayheader[0] = qln::TaskFlag::TaskUsed;
        t.dayheader[1] = qln::TaskFlag::TaskUsed | qln::TaskFlag::TaskDetails;
        t.tasks[1].due = {92, 1, 1}; // 2/1/92
        t.tasks[1].priority = 1;
        t.dayheader[2] = qln::TaskFlag::TaskUsed | qln::TaskFlag::TaskDone;
        SetEntries(t.text, qln::kTaskRows, {"Plain", "Due early", "Done"});
        ASSERT_TRUE(qln::WriteTaskRecord(*file, qln::DayIndexOf(92, 2, 5), t));
    }
    struct Case {
        const char* name;
        qln::TaskReportOptions options;
        std::vector<std::string> tasks;
    };
    // The dates and today are the same for all cases and are filled in by the loop, which is why
    // it takes each case by non-const reference.
    std::vector<Case> cases(4);
    cases[0] = {"nothing chosen: only plain rows", {}, {"Plain"}};
    cases[1] = {"overdue", {}, {"Due early"}};
    cases[1].options.overdue = true;
    cases[2] = {"select all", {}, {"Plain", "Due early", "Done"}};
    cases[2].options.selectAll = true;
    cases[3] = {"priority 1 due before 3/1", {}, {}};
    cases[3].options.priority[0] = true;
    cases[3].options.dueBefore = {1, 3, 92};
    cases[3].tasks = {"Due early"};
    for (Case& c : cases) {
        c.options.from = c.options.to = {5, 3, 92};
        c.options.today = qln::MakeTime(92, 2, 5);
        qln::ResetReportState();
        const Shown s = Written(qln::BuildTaskReport(qln::DataDirectory(), c.options, {}, kWidth));
        std::vector<std::string> tasks;
        // The task text is cell 3; the overdue row below shows the date, the priority and an empty
        // cell ahead of it.
        for (const auto& t : s.texts)
            tasks.push_back(std::string(qln::SplitReportCells(t)[3]));
        EXPECT_EQ(tasks, c.tasks) << c.name;
        if (std::string(c.name) == "overdue") {
            EXPECT_EQ(s.texts[0], "Thu 3/5/92\t1\t\tDue early\t2/1/92\tOVERDUE\t\t\t\t\0"s);
        }
    }
}

} // namespace
