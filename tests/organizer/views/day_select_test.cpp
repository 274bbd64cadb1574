#include "organizer/views/day_select.h"

#include <gtest/gtest.h>

namespace {

// 140 x 120 pixels: cells of 20 pixels wide.
constexpr int kWidth = 140;

qln::DaySelectState Month(int mon, int yearCode) {
    qln::DaySelectState state;
    qln::SetDaySelectDay(state, mon, yearCode, 1);
    return state;
}

TEST(DaySelect, SetDaySelectDayPlacesTheCell) {
    struct Case {
        int mon, year, day, column, row;
    } cases[] = {
        {4, 126, 1, 6, 1},                      // May 2026 starts on a Friday
        {4, 126, 10, 1, 3},                     // Sunday 10 May
        {4, 126, 31, 1, 6}, {1, 200, 28, 1, 5}, // February 2100 starts on a Monday
        {0, 105, 1, 7, 1},                      // 1 January 2005 was a Saturday
    };
    for (auto c : cases) {
        qln::DaySelectState state;
        qln::SetDaySelectDay(state, c.mon, c.year, c.day);
        EXPECT_EQ(state.column, c.column) << c.mon << "/" << c.day;
        EXPECT_EQ(state.row, c.row) << c.mon << "/" << c.day;
        EXPECT_EQ(state.day, c.day);
    }
}

TEST(DaySelect, RowsOfAMonth) {
    struct Case {
        int mon, year, rows;
    } cases[] = {{4, 126, 6}, // 31 days from a Friday
                 {0, 105, 6}, // 31 days from a Saturday
                 {7, 126, 6}, // August 2026: 31 days from a Saturday
                 {1, 115, 4}, // February 2015: 28 days from a Sunday
                 {1, 126, 4}, {1, 200, 5}};
    for (auto c : cases)
        EXPECT_EQ(qln::DaySelectRows(Month(c.mon, c.year), false), c.rows)
            << c.mon << " " << c.year;
    EXPECT_EQ(qln::DaySelectRows(Month(1, 115), true), 5);
    EXPECT_EQ(qln::DayOfCell(Month(7, 126), false, 7, 1), 1);
    EXPECT_EQ(qln::DayOfCell(Month(7, 126), false, 1, 1), 0);
    EXPECT_EQ(qln::DayOfCell(Month(7, 126), false, 2, 6), 31);
    EXPECT_EQ(qln::DayOfCell(Month(7, 126), false, 3, 6), 0);
    EXPECT_EQ(qln::DayOfCell(Month(7, 126), true, 3, 5), 31);
    EXPECT_EQ(qln::DayOfCell(Month(7, 126), true, 4, 5), 0);
}

TEST(DaySelect, ClicksPickTheDayOfTheCellOrTheNearestDayOfTheMonth) {
    // August 2026: six rows of 20 pixels; the 1st in column 7, the 31st in column 2 of row 6.
    struct Case {
        int x, y, day, column, row;
    } cases[] = {
        {130, 5, 1, 7, 1},    // the 1st
        {5, 5, 1, 7, 1},      // blank cell before the 1st
        {25, 105, 31, 2, 6},  // the 31st
        {125, 115, 31, 2, 6}, // blank cell after the last day
        {500, 500, 31, 2, 6}, // outside the client area
        {45, 45, 11, 3, 3},
    };
    for (auto c : cases) {
        qln::DaySelectState state = Month(7, 126);
        EXPECT_EQ(qln::DaySelectClick(state, c.x, c.y, kWidth, 120), c.day) << c.x << "," << c.y;
        EXPECT_EQ(state.day, c.day);
        EXPECT_EQ(state.column, c.column);
        EXPECT_EQ(state.row, c.row);
    }
    qln::DaySelectState tiny = Month(7, 126);
    EXPECT_GE(qln::DaySelectClick(tiny, 0, 0, 0, 0), 1);
}

TEST(DaySelect, MultiDayListKeepsEightDaysInOrder) {
    qln::MultiDayList list;
    // Cells of 20 x 20 in five rows; day = row x 7 + column.
    auto at = [](int day) { return std::pair{((day - 1) % 7) * 20 + 5, ((day - 1) / 7) * 20 + 5}; };
    for (int day : {15, 3, 31, 1, 8, 22, 29, 2}) {
        auto [x, y] = at(day);
        EXPECT_EQ(qln::MultiDayClick(list, x, y, kWidth, 100), qln::MultiDayResult::Added) << day;
    }
    ASSERT_EQ(list.count, 8u);
    EXPECT_EQ(std::vector<int>(list.days.begin(), list.days.end()),
              (std::vector<int>{1, 2, 3, 8, 15, 22, 29, 31}));
    auto [x9, y9] = at(9);
    EXPECT_EQ(qln::MultiDayClick(list, x9, y9, kWidth, 100), qln::MultiDayResult::Full);
    EXPECT_FALSE(list.Contains(9));
    auto [x3, y3] = at(3);
    EXPECT_EQ(qln::MultiDayClick(list, x3, y3, kWidth, 100), qln::MultiDayResult::Removed);
    EXPECT_EQ(list.count, 7u);
    EXPECT_FALSE(list.Contains(3));
    EXPECT_EQ(qln::MultiDayClick(list, x9, y9, kWidth, 100), qln::MultiDayResult::Added);
    EXPECT_EQ(qln::MultiDayClick(list, 65, 85, kWidth, 100),
              qln::MultiDayResult::NoDay); // column 4, fifth row
    EXPECT_EQ(qln::MultiDayClick(list, 200, 200, kWidth, 100), qln::MultiDayResult::NoDay);
}

TEST(DaySelect, TwoDateStates) {
    auto& shared = qln::DaySelectGlobals();
    EXPECT_EQ(&shared.StateFor(901, false), &shared.eventForward);
    EXPECT_EQ(&shared.StateFor(901, true), &shared.other);
    EXPECT_EQ(&shared.StateFor(122, false), &shared.other);
}

} // namespace
