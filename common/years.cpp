/*
 * Works out month lengths, day indexes and year file names from zero-based months and year codes.
 */
#include "common/years.h"

namespace qln {

int DaysInMonth(int mon, int yearCode) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mon < 0 || mon > 11) return 0;
    if (mon == 1 && IsLeapYear(YearOfCode(yearCode))) return 29;
    return kDays[mon];
}

int DayIndexOf(int yearCode, int mon, int day) {
    // Month starts of a leap year; from March on a common year is one less.
    static constexpr int kLeapStarts[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
    // The 0 returned here is also the index of January 1, so callers must check the month
    // themselves.
    if (mon < 0 || mon > 11) return 0;
    int start = kLeapStarts[mon];
    // March 1 is 60 + 1 - 1 = 60 in 2024 but 59 in 2026; a common year ends at 364, leaving record
    // 365 unused.
    if (mon >= 2 && !IsLeapYear(YearOfCode(yearCode))) --start;
    return start + day - 1;
}

std::string YearFileName(std::string_view directory, std::string_view prefix, int yearCode) {
    std::string name;
    name.reserve(directory.size() + prefix.size() + 8);
    name += directory;
    name += prefix;
    name += std::to_string(yearCode);
    name += ".QLN";
    return name;
}

} // namespace qln
