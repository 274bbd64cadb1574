/*
 * Checks the calendar arithmetic behind the year files: leap years, day indexes and file names,
 * with years given as codes counted from 1900.
 */
#include "common/years.h"

#include <gtest/gtest.h>

namespace {

TEST(Years, GregorianLeapRule) {
    struct Case {
        int year;
        bool leap;
    } cases[] = {{1991, false}, {1992, true}, {2000, true},
                 {2026, false}, {2028, true}, {2100, false}};
    for (auto c : cases)
        EXPECT_EQ(qln::IsLeapYear(c.year), c.leap) << c.year;
    // Month 1 is February, as months count from 0.
    EXPECT_EQ(qln::DaysInMonth(1, qln::YearCodeOf(2100)), 28);
    EXPECT_EQ(qln::DaysInMonth(1, qln::YearCodeOf(2000)), 29);
}

TEST(Years, DayIndexCountsFromTheFirstOfJanuary) {
    // 1 March is 31 + 28 = 59 in a common year and 60 in a leap year, so later days shift by one.
    struct Case {
        int year, mon, day, index;
    } cases[] = {{1991, 2, 1, 59},    {1992, 2, 1, 60}, {1991, 11, 31, 364},
                 {1992, 11, 31, 365}, {2026, 0, 1, 0},  {2100, 2, 1, 59}};
    for (auto c : cases)
        EXPECT_EQ(qln::DayIndexOf(qln::YearCodeOf(c.year), c.mon, c.day), c.index) << c.year;
}

TEST(Years, YearFileNameUsesTheDecimalYearCode) {
    EXPECT_EQ(qln::YearFileName("C:\\ORG\\", "CALL", qln::YearCodeOf(1992)), "C:\\ORG\\CALL92.QLN");
    EXPECT_EQ(qln::YearFileName("C:\\ORG\\", "CALL", qln::YearCodeOf(2026)),
              "C:\\ORG\\CALL126.QLN");
    EXPECT_EQ(qln::YearFileName("", "QLNCAL", qln::YearCodeOf(2105)), "QLNCAL205.QLN");
}

} // namespace
