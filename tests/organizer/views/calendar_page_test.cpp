/*
 * Checks the arithmetic behind the calendar page: stepping a date by months, and mapping pixel
 * positions to slots and scroll positions.
 */
#include "organizer/views/calendar_page.h"

#include "organizer/schedule/dates.h"
#include "tests/support/time_zone.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

plat::TimeValue Noon(int year, int month, int day) {
    return qln::MakeTime(year - 1900, month - 1, day, 12);
}

std::tm Local(plat::TimeValue t) {
    return qln::LocalTimeOf(t);
}

TEST(CalendarPage, MonthAndYearStepsKeepTheDayInItsMonthAndTheServedYears) {
    struct Case {
        int y, m, d, months;
        int ey, em, ed;
    } cases[] = {
        {2026, 3, 31, -1, 2026, 2, 28},  {2100, 1, 31, 1, 2100, 2, 28}, // 2100 is no leap year
        {2024, 1, 31, 1, 2024, 2, 29},   {2026, 12, 15, 1, 2027, 1, 15},
        {2026, 6, 15, -12, 2025, 6, 15}, {1971, 12, 31, -11, 1971, 1, 31},
    };
    for (const auto& c : cases) {
        // A day missing from the target month becomes its last day, so 31 March back one month is
        // 28 February; the hour stays at 12.
        auto stepped = qln::StepMonths(Noon(c.y, c.m, c.d), c.months);
        ASSERT_TRUE(stepped) << c.y << "-" << c.m;
        std::tm tm = Local(*stepped);
        EXPECT_EQ(tm.tm_year + 1900, c.ey);
        EXPECT_EQ(tm.tm_mon + 1, c.em);
        EXPECT_EQ(tm.tm_mday, c.ed);
        EXPECT_EQ(tm.tm_hour, 12);
    }
    // Steps that would land in 2106 or 1970 give no result instead of a clamped date.
    EXPECT_FALSE(qln::StepMonths(Noon(2105, 12, 1), 1));
    EXPECT_FALSE(qln::StepMonths(Noon(2105, 1, 1), 12));
    EXPECT_FALSE(qln::StepMonths(Noon(1971, 1, 20), -1));
    EXPECT_FALSE(qln::StepMonths(Noon(1971, 11, 20), -12));
}

TEST(CalendarPage, RowsOfTheListsAndTheFirstSlotShown) {
    qln::CalendarGeometry g;
    g.width = 800;
    g.height = 400;
    g.fontHeight = 16;
    EXPECT_EQ(g.RowPitch(), 20);
    EXPECT_EQ(g.EventTop(), 24);
    // The 356 pixels left for rows, at 20 each, give 17 whole slots.
    EXPECT_EQ(g.VisibleSlots(), (380 - 24) / 20);
    EXPECT_EQ(qln::RowAt(g, 23, g.EventTop(), 0, g.VisibleSlots()), -1);
    EXPECT_EQ(qln::RowAt(g, 24, g.EventTop(), 5, g.VisibleSlots()), 5);
    EXPECT_EQ(qln::RowAt(g, 24 + 20 * 17 + 3, g.EventTop(), 5, g.VisibleSlots()),
              -1); // below the pane
    EXPECT_EQ(qln::FirstSlotOnShow(true, 2, 17), 2);
    // Slots 0 to 37 make 38, so a full page of 17 starts no later than 38 - 17 = 21.
    EXPECT_EQ(qln::FirstSlotOnShow(true, 36, 17), 21); // the last page full
    EXPECT_EQ(qln::FirstSlotOnShow(false, 36, 17), 0);
}

} // namespace
