// The week and month at a glance as logic: dates, titles, cells, entries,
// the word wrap, conference bars, steps and hit tests.
#include "organizer/views/glance.h"

#include "common/year_files.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "platform/kernel/string_table.h"
#include "tests/organizer/schedule/schedule_test_support.h"

#include <gtest/gtest.h>

namespace {

using qln::testing::DayValue;

// Six pixels a character.
int Width(std::string_view s) {
    // Every expected line break below rests on this fixed width: a 60 pixel line holds ten
    // characters, a 30 pixel line five.
    return static_cast<int>(s.size()) * 6;
}

TEST(GlanceDates, TheWeekRunsMondayToSundayAndIsTitledInThreeForms) {
    struct Case {
        plat::TimeValue shown;
        plat::TimeValue monday;
        const char* title;
    } cases[] = {
        {DayValue(2026, 6, 21), DayValue(2026, 6, 15), "June 15 - 21, 2026"}, // a Sunday
        {DayValue(2026, 6, 15), DayValue(2026, 6, 15), "June 15 - 21, 2026"},
        {DayValue(2026, 7, 1), DayValue(2026, 6, 29), "June 29 - July 5, 2026"},
        {DayValue(1992, 12, 29), DayValue(1992, 12, 28), "December 28, 1992 - January 3, 1993"},
    };
    for (const Case& c : cases) {
        // WeekTitle is given the Monday, not the day shown. 21 June 2026 is a Sunday and still
        // belongs to the week begun on the 15th, so Sunday closes a week here.
        const plat::TimeValue first = qln::WeekStartOf(c.shown);
        EXPECT_TRUE(qln::IsSameDay(first, c.monday)) << c.title;
        EXPECT_EQ(qln::WeekTitle(first), c.title);
    }
    // The Friday of that week is the first of January, not a 32nd of December.
    const std::tm friday =
        qln::LocalTimeOf(qln::AddDays(qln::WeekStartOf(DayValue(1992, 12, 29)), 4));
    // tm_year counts from 1900, so 93 is 1993. Four days after Monday the 28th must carry into the
    // next month and year.
    EXPECT_EQ(friday.tm_year, 93);
    EXPECT_EQ(friday.tm_mday, 1);
    // Months count from 0 and years from 1900: 7 and 92 are August 1992. The title has two spaces
    // before the year.
    EXPECT_EQ(qln::MonthTitle(7, 92), "August  1992");
    // The month grid starts its rows on Sunday. Six blank cells and 31 days make 37, more than
    // five rows of seven; February 1993 has one blank and 28 days, 29 cells, so five rows do.
    EXPECT_EQ(qln::MonthRows(7, 92), 6); // August 1992: the 1st a Saturday, 31 days
    EXPECT_EQ(qln::MonthRows(1, 93), 5); // February 1993: a Monday, 28 days
}

TEST(GlanceDates, StepsStayInsideTheServedYears) {
    // 3 January 1971 is a Sunday whose week already began in December 1970, so there is no earlier
    // week to go to. At the other end, 28 December 2105 plus seven days would land in 2106.
    EXPECT_FALSE(qln::StepWeek(DayValue(1971, 1, 3), -1));
    EXPECT_FALSE(qln::StepWeek(DayValue(2105, 12, 28), 1));
    EXPECT_TRUE(qln::IsSameDay(*qln::StepWeek(DayValue(1992, 12, 29), 1), DayValue(1993, 1, 5)));
    EXPECT_FALSE(qln::StepMonth(DayValue(1971, 1, 15), -1));
    EXPECT_FALSE(qln::StepMonth(DayValue(2105, 12, 15), 1));
    // A month step keeps the day where it can and otherwise cuts it to the month's last day: 31
    // January becomes 29 February in the leap year 1992.
    EXPECT_TRUE(qln::IsSameDay(*qln::StepMonth(DayValue(1992, 1, 31), 1), DayValue(1992, 2, 29)));
}

TEST(GlanceEntries, EventsCallsAndTasksAsTheViewsList) {
    qln::CalendarDay day = qln::EmptyCalendarRecord();
    // Slots are half hours counted from 5:00 in the morning, so slot 9 is 9:30. What follows the
    // TAB is the note, which the lists leave out.
    ASSERT_TRUE(qln::ReplaceEntry(day.text, 9, "Dentist\tbring x-rays"));
    day.dayheader[9] = qln::SlotFlag::Use;
    // The week view lists a slot with an alarm even when it has no title, showing the bare time;
    // the month view below drops it and keeps one entry.
    day.dayheader[14] = qln::SlotFlag::Use | qln::SlotFlag::HasAlarm; // an alarm, no title
    ASSERT_TRUE(qln::ReplaceEntry(day.text, 14, ""));
    const auto week = qln::WeekEventEntries(day);
    ASSERT_EQ(week.size(), 2u);
    EXPECT_EQ(week[0].text, "[9:30a]Dentist");
    EXPECT_FALSE(week[0].alarm);
    EXPECT_EQ(week[1].text, "[12:00p]");
    EXPECT_TRUE(week[1].alarm);
    const auto month = qln::MonthEventEntries(day);
    ASSERT_EQ(month.size(), 1u);
    EXPECT_EQ(month[0].text, "[9:30a]Dentist");
    // The first and last brackets checked: slot 0 is 5:00a, and 37 half hours later it is 11:30p.
    EXPECT_EQ(qln::SlotBracket(0), "[5:00a]");
    EXPECT_EQ(qln::SlotBracket(37), "[11:30p]");

    qln::CallDay calls = qln::EmptyCallRecord();
    // Calls have rows, not times, so the title comes back without a bracket and again without its
    // note.
    ASSERT_TRUE(qln::ReplaceEntry(calls.text, 3, "Ring the bank\tnote"));
    const auto titles = qln::RowTitles(calls);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].text, "Ring the bank");
}

// 29 December 1992 - 3 January 1993 spans QLNCAL92.QLN and QLNCAL93.QLN.
TEST(GlanceEntries, AWeekAcrossTheYearEndReadsBothYearFiles) {
    qln::testing::ScheduleFixture f;
    for (int code : {92, 93}) {
        ASSERT_TRUE(qln::WriteCalendarYearFile(qln::CalendarFileOf(f.days, code)));
        auto file = qln::YearFile::Open(qln::CalendarFileOf(f.days, code), qln::kCalendarDaySize);
        ASSERT_TRUE(file);
        const int days = code == 92 ? 366 : 3;
        // Records are numbered from 0 within their year. 1992 is a leap year, so 28 to 31 December
        // are 362 to 365; with 0 to 2 of 1993 that fills the seven days.
        for (int index = code == 92 ? 362 : 0; index < days; ++index) {
            qln::CalendarDay day = qln::EmptyCalendarRecord();
            // The slot gets a title but no Use flag, and the title alone is enough for the week to
            // list it. Slot 2 gives the 6:00a expected below.
            ASSERT_TRUE(qln::ReplaceEntry(
                day.text, 2, "day " + std::to_string(code) + "/" + std::to_string(index)));
            ASSERT_TRUE(qln::WriteCalendarRecord(*file, index, day));
        }
    }
    const auto week = qln::ReadWeekEntries(f.days, qln::GlanceKind::Events,
                                           qln::WeekStartOf(DayValue(1992, 12, 29)));
    ASSERT_EQ(week.size(), 7u);
    const char* want[] = {"[6:00a]day 92/362", "[6:00a]day 92/363", "[6:00a]day 92/364",
                          "[6:00a]day 92/365", "[6:00a]day 93/0",   "[6:00a]day 93/1",
                          "[6:00a]day 93/2"};
    for (int i = 0; i < 7; ++i) {
        ASSERT_EQ(week[static_cast<std::size_t>(i)].size(), 1u) << i;
        EXPECT_EQ(week[static_cast<std::size_t>(i)][0].text, want[i]);
    }
    // Without the files the days are empty.
    const auto calls = qln::ReadWeekEntries(f.days, qln::GlanceKind::Calls,
                                            qln::WeekStartOf(DayValue(1992, 12, 29)));
    // The loop above created calendar files but no call files, and reading the same week of calls
    // must give empty days, not an error.
    for (const auto& d : calls)
        EXPECT_TRUE(d.empty());
}

TEST(GlanceWrap, BreaksAfterTheMarksIndentsAndSplitsLongWords) {
    // The first line has the full width, the following ones the width less the indent: 60 and 12
    // leave 48 pixels, eight characters. The '-' of a split word counts too, so 26 letters go as
    // 9, 7, 7 and 3.
    struct Case {
        const char* text;
        int width, indent;
        std::vector<std::string> lines;
    } cases[] = {
        {"short", 60, 12, {"short"}},
        {"lunch with Smith", 60, 12, {"lunch ", "with ", "Smith"}}, // 10 chars, then 8
        {"a,b;c:d)e]f}g", 30, 0, {"a,b;", "c:d)", "e]f}g"}},
        {"a,b;c:d)e]f}g", 30, 12, {"a,b;", "c:", "d)", "e]", "f}g"}},
        {"abcdefghijklmnop", 60, 12, {"abcdefghi-", "jklmnop"}}, // too wide: split with '-'
        {"abcdefghijklmnopqrstuvwxyz", 60, 12, {"abcdefghi-", "jklmnop-", "qrstuvw-", "xyz"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qln::WrapEntry(c.text, c.width, c.indent, Width), c.lines) << c.text;
    // Cutting, unlike wrapping, adds no '-': 36 pixels are six plain characters.
    EXPECT_EQ(qln::CutToWidth("abcdefghijkl", 36, Width), "abcdef");
}

TEST(GlanceLayout, AWeekCellStopsAtTheFirstEntryThatNoLongerFits) {
    const qln::GlanceBox body{0, 0, 60, 50};
    const std::vector<qln::GlanceEntry> entries = {
        {"[9:30a]", true}, {"lunch with Smith", false}, {"late", false}};
    const auto lines = qln::LayOutWeekCell(entries, body, 0, 12, 12, false, Width);
    // The alarm line starts 12 pixels in; "lunch with Smith" takes three
    // lines (36..48 would pass 50 for a fifth), so "late" is not listed.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].x, 12);
    EXPECT_TRUE(lines[0].alarm);
    EXPECT_EQ(lines[1].text, "lunch ");
    EXPECT_EQ(lines[2].x, 12); // continuation indent
    // Lines are 12 pixels apart, so the fourth starts at 3 * 12.
    EXPECT_EQ(lines[3].y, 36);
    // One line each in a week across two years.
    const auto cut = qln::LayOutWeekCell(entries, body, 0, 12, 12, true, Width);
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[1].text, "lunch with");
    // The month cell: the first line beside the day number.
    const auto month = qln::LayOutMonthCell(entries, {0, 0, 60, 30}, 0, 12, 18, Width);
    // A cell 30 pixels high has room for two lines of 12, so the third entry is left out.
    ASSERT_EQ(month.size(), 2u);
    EXPECT_EQ(month[0].x, 18);
    EXPECT_EQ(month[1].x, 0);
}

TEST(GlanceLayout, ConferenceBarsJoinNeighbouringCellsOfARow) {
    const qln::GlanceBox area{0, 0, 606, 400};
    const auto week = qln::WeekCells(area, 20, 14);
    const std::vector<qln::GlanceBox> cells(week.begin(), week.end());
    EXPECT_EQ(week[5].Width(), 100);
    EXPECT_EQ(week[6].left, week[5].right);
    // One y for each cell, telling where its next bar or text may start. LayOutConferenceBars
    // moves it down for the cells it covers, so the caller can lay out entries below the bars.
    std::vector<int> top;
    for (const auto& c : cells)
        top.push_back(c.top + 20);
    // Wednesday to Saturday: one band over Wednesday (row 0), one over Thursday-Saturday.
    const std::vector<qln::ConferenceSpan> spans = {{"Fair", 2, 5}};
    // The callback names the row of a cell. A span is broken where the row changes, here between
    // cells 2 and 3, which gives two bands for one conference.
    const auto bars = qln::LayOutConferenceBars(
        spans, cells, [](int i) { return i < 3 ? 0 : 1; }, 14, top);
    ASSERT_EQ(bars.size(), 2u);
    // The band is inset 10 pixels on both sides and 14 high, starting at the y passed in for its
    // first cell.
    EXPECT_EQ(bars[0].band, (qln::GlanceBox{week[2].left + 10, week[2].top + 20, week[2].right - 10,
                                            week[2].top + 34}));
    EXPECT_EQ(bars[1].band.left, week[3].left + 10);
    EXPECT_EQ(bars[1].band.right, week[5].right - 10);
    // A covered cell gives up 18 pixels: the bar's 14 and 4 of space below it.
    EXPECT_EQ(top[4], week[4].top + 20 + 18);
    EXPECT_EQ(top[6], week[6].top + 20); // Sunday not covered
}

TEST(GlanceHits, ArrowsHeadingsAndMonthDays) {
    const qln::GlanceBox area{0, 0, 600, 400};
    // ArrowAt answers -1 for the arrow back, 1 for the one forward and 0 for neither. In an area
    // 600 wide, x 579 mirrors x 20, since 599 - 20 is 579.
    EXPECT_EQ(qln::ArrowAt(area, 20, 12), -1); // the shaft
    EXPECT_EQ(qln::ArrowAt(area, 3, 13), -1);  // near the point
    EXPECT_EQ(qln::ArrowAt(area, 3, 4), 0);    // beside the head
    EXPECT_EQ(qln::ArrowAt(area, 579, 12), 1); // mirrored
    EXPECT_EQ(qln::ArrowAt(area, 300, 12), 0);
    const auto week = qln::WeekCells(area, 20, 14);
    EXPECT_EQ(qln::WeekHeadingAt(week, 16, week[4].left + 5, week[4].top + 3), 4);
    // 30 pixels down is past the 16 pixel heading, so the press belongs to no heading, though it
    // lies in the same cell's column.
    EXPECT_EQ(qln::WeekHeadingAt(week, 16, week[4].left + 5, week[4].top + 30), -1);
    EXPECT_EQ(qln::WeekHeadingAt(week, 16, week[6].left + 5, week[6].top + 3), 6);
    // August 1992 starts on a Saturday: the first cell of the second row is the 2nd.
    const auto month = qln::MonthCells(area, 20, 14, 14, 6);
    EXPECT_EQ(qln::MonthDayAt(month, 7, 92, month[7].left + 2, month[7].top + 2), 2);
    // A cell before the 1st has no day and answers 0, so callers must test for it before using the
    // result as a date.
    EXPECT_EQ(qln::MonthDayAt(month, 7, 92, month[0].left + 2, month[0].top + 2), 0);
}

} // namespace
