#pragma once
// The years the program serves and the calendar rules shared by the organizer
// and the installer. Years are held as a code of years since 1900 in records
// and file names (2026 -> 126, so CALL126.QLN).

#include <string>
#include <string_view>

namespace qln {

inline constexpr int kFirstYear = 1971;
inline constexpr int kLastYear = 2105;
inline constexpr int kDaysPerYearFile = 366;

inline constexpr int YearCodeOf(int year) {
    return year - 1900;
}
inline constexpr int YearOfCode(int yearCode) {
    return yearCode + 1900;
}
inline constexpr bool IsServedYear(int year) {
    return year >= kFirstYear && year <= kLastYear;
}

// The full Gregorian rule.
inline constexpr bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days of month `mon` (0-11) in the year of `yearCode`: 28-31.
int DaysInMonth(int mon, int yearCode);

// Record index of a day in a year file: its day of the year from 0.
int DayIndexOf(int yearCode, int mon, int day);

// directory (ending in a backslash, or empty) + prefix + year code + ".QLN".
std::string YearFileName(std::string_view directory, std::string_view prefix, int yearCode);

} // namespace qln
