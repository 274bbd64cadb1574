/*
 * Checks the conversions between typed dates, local time values, day numbers, the three-byte
 * stored date and half-hour slots. Table rows go through a parser or MakeTime, and many results
 * are taken apart again with Local and compared field by field. Months count from 0, and years
 * travel as codes, the year minus 1900, which is what tm_year holds. The parsers report errors
 * through message boxes, so a recorder is set up before they are called. Clock-change tests set
 * their time zone before making the first time value.
 */
#include "organizer/schedule/dates.h"

#include "platform/testing/message_box_recorder.h"
#include "tests/support/time_zone.h"

#include <gtest/gtest.h>

namespace {

using qln::MakeTime;
using qln::YearCodeOf;

std::tm Local(qln::TimeValue t) {
    return qln::LocalTimeOf(t);
}

// The range messages are system-modal; a day that the month doesn't have gets a box without that
// bit, though it shares message 146.
constexpr unsigned kRangeStyle = plat::MbOk | plat::MbIconWarning | plat::MbSystemModal;
constexpr unsigned kMonthLengthStyle = plat::MbOk | plat::MbIconWarning;

// Years 1971 to 2105 are served. Two digits up to 70 mean 20xx and those from 71 mean 19xx, except
// that 99 is refused although 1999 written in full is accepted. The month is looked at first, so
// an empty text gets the month message 145.
TEST(ParseDate, AcceptsServedDatesAndRefusesTheRestWithItsMessage) {
    struct Case {
        const char* text;
        int year, mon, day; // year 0: refused
        int message;
        unsigned style;
    } cases[] = {
        {"2/29/92", 1992, 1, 29, 0, 0},
        {"1/1/1999", 1999, 0, 1, 0, 0},
        {"1-5-1991", 1991, 0, 5, 0, 0},
        {"1/5/2026", 2026, 0, 5, 0, 0},
        {"2/29/2000", 2000, 1, 29, 0, 0},
        {"2/29/00", 2000, 1, 29, 0, 0},
        {"12/31/2105", 2105, 11, 31, 0, 0},
        {"7/4/05", 2005, 6, 4, 0, 0},
        {"7/4/70", 2070, 6, 4, 0, 0},
        {"7/4/71", 1971, 6, 4, 0, 0},
        {"7/4/98", 1998, 6, 4, 0, 0},
        {"2/29/91", 0, 0, 0, 146, kMonthLengthStyle},
        {"2/29/2100", 0, 0, 0, 146, kMonthLengthStyle},
        {"4/31/2026", 0, 0, 0, 146, kMonthLengthStyle},
        {"13/1/92", 0, 0, 0, 145, kRangeStyle},
        {"0/1/92", 0, 0, 0, 145, kRangeStyle},
        {"1/32/92", 0, 0, 0, 146, kRangeStyle},
        {"1/0/92", 0, 0, 0, 146, kRangeStyle},
        {"1/1/99", 0, 0, 0, 147, kRangeStyle},
        {"1/1/1970", 0, 0, 0, 147, kRangeStyle},
        {"1/1/2106", 0, 0, 0, 147, kRangeStyle},
        {"1/1/126", 0, 0, 0, 147, kRangeStyle},
        {"1/5", 0, 0, 0, 147, kRangeStyle},
        {"1/5/", 0, 0, 0, 147, kRangeStyle},
        {"", 0, 0, 0, 145, kRangeStyle},
        {"1/1/99999999999999999999", 0, 0, 0, 147, kRangeStyle},
    };
    for (const auto& c : cases) {
        plat::testing::MessageBoxRecorder boxes;
        qln::TimeValue t = qln::ParseDate(c.text);
        if (c.year == 0) {
            EXPECT_EQ(t, 0) << c.text;
            ASSERT_EQ(boxes.Shown().size(), 1u) << c.text;
            EXPECT_EQ(boxes.Shown()[0].stringId, c.message) << c.text;
            EXPECT_EQ(boxes.Shown()[0].style, c.style) << c.text;
            continue;
        }
        EXPECT_TRUE(boxes.Shown().empty()) << c.text;
        std::tm tm = Local(t);
        EXPECT_EQ(tm.tm_year, YearCodeOf(c.year)) << c.text;
        EXPECT_EQ(tm.tm_mon, c.mon) << c.text;
        EXPECT_EQ(tm.tm_mday, c.day) << c.text;
        // A typed date gets the time 00:01:30, which is 90 seconds into the day.
        EXPECT_EQ(tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec, 90) << c.text;
    }
}

TEST(ParseDate, MessagesCarryTheirTexts) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {{"13/1/92", "Illegal month input"},
                 {"2/29/91", "Illegal day input"},
                 {"1/1/99", "Illegal year input"}};
    for (const auto& c : cases) {
        plat::testing::MessageBoxRecorder boxes;
        qln::ParseDate(c.text);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, c.shown);
        EXPECT_EQ(boxes.Shown()[0].caption, "Quillon");
    }
}

TEST(ParseMonth, GivesFirstOrLastDayAtTenAndKeepsTheBaseYear) {
    // June 1992 lends its year to texts without one, so "2" with which 2 gives 29 February 1992.
    qln::TimeValue base = MakeTime(YearCodeOf(1992), 5, 5, 12);
    struct Case {
        const char* text;
        // A which of 1 asks for the first day of the month and 2 for the last; message 0 means the
        // text is accepted.
        int which, year, mon, day, message;
    } cases[] = {
        {"3", 1, 1992, 2, 1, 0},         {"2", 2, 1992, 1, 29, 0},
        {"2/2000", 2, 2000, 1, 29, 0},   {"2/2100", 2, 2100, 1, 28, 0},
        {"12/2105", 2, 2105, 11, 31, 0}, {"2/26", 1, 2026, 1, 1, 0},
        {"13", 1, 0, 0, 0, 145},         {"2/99", 1, 0, 0, 0, 147},
        {"2/1900", 1, 0, 0, 0, 147},
    };
    for (const auto& c : cases) {
        plat::testing::MessageBoxRecorder boxes;
        qln::TimeValue t = qln::ParseMonth(c.text, base, c.which);
        if (c.message) {
            EXPECT_EQ(t, 0) << c.text;
            ASSERT_EQ(boxes.Shown().size(), 1u) << c.text;
            EXPECT_EQ(boxes.Shown()[0].stringId, c.message);
            EXPECT_EQ(boxes.Shown()[0].style, kRangeStyle);
            continue;
        }
        EXPECT_TRUE(boxes.Shown().empty()) << c.text;
        std::tm tm = Local(t);
        EXPECT_EQ(tm.tm_year, YearCodeOf(c.year)) << c.text;
        EXPECT_EQ(tm.tm_mon, c.mon) << c.text;
        EXPECT_EQ(tm.tm_mday, c.day) << c.text;
        EXPECT_EQ(tm.tm_hour, 10) << c.text;
        EXPECT_EQ(tm.tm_min, 1) << c.text;
        EXPECT_EQ(tm.tm_sec, 30) << c.text;
    }
}

TEST(Dates, DayIndexAndDaysInMonthFollowTheGregorianRule) {
    // 1 March has index 31 + 28 = 59, or 60 in a leap year. 2000 is one because 400 divides it;
    // 2100 isn't.
    struct Case {
        int year, mon, day, index;
    } cases[] = {{1991, 2, 1, 59},    {1992, 2, 1, 60},    {2000, 2, 1, 60},
                 {2100, 2, 1, 59},    {1991, 11, 31, 364}, {1992, 11, 31, 365},
                 {2026, 11, 31, 364}, {2105, 11, 31, 364}, {2026, 0, 1, 0}};
    for (auto c : cases)
        EXPECT_EQ(qln::DayIndex(MakeTime(YearCodeOf(c.year), c.mon, c.day, 12)), c.index) << c.year;
}

TEST(Dates, SameDayAndSameYearLookOnlyAtTheDate) {
    qln::TimeValue morning = MakeTime(126, 4, 10, 0, 1, 30);
    EXPECT_TRUE(qln::IsSameDay(morning, MakeTime(126, 4, 10, 23, 59, 59)));
    EXPECT_FALSE(qln::IsSameDay(morning, MakeTime(126, 4, 11, 0, 0, 0)));
    EXPECT_FALSE(qln::IsSameDay(morning, MakeTime(127, 4, 10, 0, 1, 30)));
    EXPECT_TRUE(qln::IsSameYear(morning, MakeTime(126, 11, 31, 23)));
    EXPECT_FALSE(qln::IsSameYear(morning, MakeTime(127, 0, 1, 0)));
}

TEST(Dates, DayStepsNeitherSkipNorRepeatAcrossDaylightSaving) {
    struct Zone {
        const char* name;
        int year, mon, day;
    } zones[] = {
        {"Europe/Berlin", 2026, 2, 27},   // clocks forward 29 March
        {"Europe/Berlin", 2026, 9, 23},   // back 25 October
        {"America/New_York", 2026, 2, 6}, // forward 8 March
        {"America/New_York", 2026, 10, 29},
        {"America/Havana", 2026, 2, 6}, // forward at midnight, 8 March
    };
    for (const auto& z : zones) {
        qln::testing::TimeZone zone(z.name);
        qln::TimeValue t = qln::MakeTime(YearCodeOf(z.year), z.mon, z.day, 0, 1, 30);
        // Day numbers are counted from the calendar fields, so they grow by one a day however many
        // hours the day lasts.
        std::int64_t expected = qln::DayNumberOf(YearCodeOf(z.year), z.mon, z.day);
        for (int step = 1; step <= 5; ++step) {
            // Adding 86400 seconds would not do: on the 25-hour day in Berlin, 00:01:30 plus 24
            // hours is 23:01:30 of the same date, which would repeat it.
            qln::TimeValue next = qln::AddDays(t, 1);
            std::tm tm = Local(next);
            ++expected;
            EXPECT_EQ(qln::DayNumberOf(tm.tm_year, tm.tm_mon, tm.tm_mday), expected)
                << z.name << step;
            t = next;
        }
        qln::TimeValue back = qln::AddDays(t, -5);
        std::tm tm = Local(back);
        EXPECT_EQ(tm.tm_mday, z.day) << z.name;
    }
}

TEST(Dates, TypedDayOfAClockChangeKeepsItsDate) {
    qln::testing::TimeZone zone("America/Havana");
    plat::testing::MessageBoxRecorder boxes;
    // 00:01:30 does not exist on 8 March 2026 there; the day must survive.
    qln::TimeValue t = qln::ParseDate("3/8/2026");
    std::tm tm = Local(t);
    EXPECT_EQ(tm.tm_mon, 2);
    EXPECT_EQ(tm.tm_mday, 8);
    // 31 + 28 + 7 = 66, counted from 0. The file name below carries the year code, 126 for 2026.
    EXPECT_EQ(qln::DayIndex(t), 66);
    EXPECT_EQ(qln::YearFileName("C:\\Q\\", "QLNCAL", t), "C:\\Q\\QLNCAL126.QLN");
}

TEST(Dates, ATimeOfDaySkippedAtTheEndOfADayKeepsTheDay) {
    // Clocks go from 23:00 to 24:00 on the last Sunday of March (29 March 2026).
    qln::testing::TimeZone zone("XST-1XDT,M3.5.0/23,M10.5.0/3");
    // 23:30 doesn't exist on this day. Moving it forward by the hour would give 00:30 on the 30th,
    // so MakeTime has to come out on the 29th instead.
    qln::TimeValue late = qln::MakeTime(126, 2, 29, 23, 30);
    EXPECT_EQ(Local(late).tm_mday, 29);
    qln::TimeValue before = qln::MakeTime(126, 2, 28, 23, 30);
    EXPECT_EQ(Local(before).tm_hour, 23);
    // One day on from an existing 23:30 lands in the gap and must stay on the 29th; two days on
    // passes over it.
    EXPECT_EQ(Local(qln::AddDays(before, 1)).tm_mday, 29);
    EXPECT_EQ(Local(qln::AddDays(before, 2)).tm_mday, 30);
    EXPECT_EQ(qln::DayIndex(qln::AddDays(before, 1)), 87);
}

TEST(Dates, FileTimesReachTheLastServedYear) {
    qln::TimeValue last = MakeTime(YearCodeOf(2105), 11, 31, 23, 59);
    // The last served year needs the upper half of the unsigned 32-bit range: a signed reading
    // would turn these times negative. A time below 0 is stored as 0.
    ASSERT_GT(last, 0x7FFFFFFFLL);
    std::uint32_t stored = qln::TimeToFile(last);
    EXPECT_EQ(qln::TimeFromFile(stored), last);
    EXPECT_EQ(qln::TimeFromFile(0xFFFFFFFFu), 0xFFFFFFFFLL);
    EXPECT_EQ(qln::TimeToFile(-5), 0u);
}

TEST(Dates, DateYMDBytesAndNoDate) {
    // The bytes hold the year code, the month from 0 and the day, so 126, 4, 10 is 10 May 2026.
    // Month 255 with year and day 0 means no date, and a default DateYMD turns into time 0.
    qln::DateYMD date = qln::DateYMDOf(MakeTime(YearCodeOf(2026), 4, 10, 9));
    EXPECT_EQ(date, (qln::DateYMD{126, 4, 10}));
    std::uint8_t bytes[3];
    qln::EncodeDateYMD(date, bytes);
    EXPECT_EQ(bytes[0], 126);
    EXPECT_EQ(bytes[1], 4);
    EXPECT_EQ(bytes[2], 10);
    EXPECT_EQ(qln::DecodeDateYMD(bytes), date);
    EXPECT_TRUE((qln::DateYMD{0, 255, 0}).IsNoDate());
    EXPECT_EQ(qln::TimeOfDateYMD(qln::DateYMD{}), 0);
    EXPECT_TRUE(qln::IsSameDay(qln::TimeOfDateYMD(date), MakeTime(126, 4, 10, 18)));
}

TEST(Dates, NthWeekdayOfMonth) {
    // Weekday 0 is Sunday. May 2026 starts on a Friday, weekday 5, so the first Friday is the 1st,
    // the first Thursday the 7th and the second Sunday the 10th.
    struct Case {
        int year, mon, week, weekday, day;
    } cases[] = {{1992, 4, 2, 0, 10}, {1993, 4, 2, 0, 9},
                 {2026, 4, 2, 0, 10}, {2026, 4, 1, 5, 1}, // first Friday is the 1st
                 {2026, 4, 1, 4, 7},                      // Thursday lies before the 1st's weekday
                 {2100, 1, 4, 6, 27}, {2000, 1, 4, 2, 22}};
    for (auto c : cases)
        EXPECT_EQ(qln::NthWeekdayOfMonth(YearCodeOf(c.year), c.mon, c.week, c.weekday), c.day)
            << c.year << " " << c.mon;
    EXPECT_EQ(qln::WeekdayOf(YearCodeOf(1970), 0, 1), 4);
    EXPECT_EQ(qln::WeekdayOf(YearCodeOf(2105), 11, 31), 4);
}

TEST(Slots, SlotOfTimeAndTheTextsOfASlot) {
    // Slots are half hours from 5:00, so 12:00 gives (12 - 5) * 2 = 14. Earlier times fall into
    // slot 0, and slot 37 begins at 23:30.
    struct Of {
        int hour, minute, slot;
    } of[] = {{4, 10, 0}, {5, 29, 0}, {5, 30, 1}, {12, 0, 14}, {23, 45, 37}, {0, 0, 0}};
    for (auto c : of)
        EXPECT_EQ(qln::SlotOfTime(MakeTime(126, 0, 5, c.hour, c.minute)), c.slot)
            << c.hour << ":" << c.minute;
    struct Text {
        int slot;
        const char* text;
    } texts[] = {{0, "5:00a"},   {1, "5:30a"},  {13, "11:30a"}, {14, "12:00p"},
                 {15, "12:30p"}, {16, "1:00p"}, {37, "11:30p"}};
    for (auto c : texts) {
        EXPECT_EQ(qln::SlotTimeText(c.slot), c.text);
        EXPECT_EQ(qln::TimeColumnText(c.slot), c.text);
    }
}

TEST(Dates, FlagBits) {
    EXPECT_TRUE(qln::IsFlagSet(0x21, 0x20));
    // One common bit is enough: 0x41 and 0x60 share 0x40.
    EXPECT_TRUE(qln::IsFlagSet(0x41, 0x60));
    EXPECT_FALSE(qln::IsFlagSet(0x01, 0x70));
}

} // namespace
