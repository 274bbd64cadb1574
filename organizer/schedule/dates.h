#pragma once
// Days and moments of the schedule. A time value counts seconds since
// 1 January 1970 and is read through the C library's local-time conversions;
// only its year, month and day identify a day. Files hold time values as
// unsigned 32-bit counts, which reach past the last served year (2105).
// Date arithmetic steps by calendar days through broken-down time, so a
// daylight-saving change can neither skip nor repeat a day.

#include "common/day_records.h"
#include "common/years.h"
#include "platform/kernel/clock.h"

#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>

namespace qln {

using TimeValue = plat::TimeValue;

// Local broken-down time of a time value (std::tm fields: tm_year years since
// 1900, tm_mon 0-11, tm_mday 1-31, tm_wday 0 = Sunday).
std::tm LocalTimeOf(TimeValue t);

// The time value of a broken-down local time. Out-of-range fields are
// normalised (day 32 of January is 1 February); daylight saving is decided by
// the conversion (the flag is set to -1 first).
TimeValue TimeOfLocal(std::tm tm);

// The time value of a local date and time of day; `yearCode` is years since 1900.
TimeValue MakeTime(int yearCode, int mon, int day, int hour = 0, int minute = 0, int second = 0);

// The same time of day `days` calendar days later (earlier when negative).
TimeValue AddDays(TimeValue t, int days);

// Time values as files hold them.
inline TimeValue TimeFromFile(std::uint32_t stored) {
    return static_cast<TimeValue>(stored);
}
std::uint32_t TimeToFile(TimeValue t); // clamped into the unsigned 32-bit range

// Days since 1 January 1970 of a calendar date, by the proleptic Gregorian
// calendar alone (no time zone); differences of two give the days between them.
std::int64_t DayNumberOf(int yearCode, int mon, int day);

// Weekday (0 = Sunday) of a calendar date.
int WeekdayOf(int yearCode, int mon, int day);

// Day of month of the `week`-th (1-4) `weekday` (0-6) of a month.
int NthWeekdayOfMonth(int yearCode, int mon, int week, int weekday);

// DateYMD, with its encoding, lives with the task records (common/day_records.h).
DateYMD DateYMDOf(TimeValue t);
// The day of `date` at the given time of day; 0 for no date.
TimeValue TimeOfDateYMD(DateYMD date, int hour = 0, int minute = 1, int second = 30);

// Record index of the day of `t` in its year file (0-365).
int DayIndex(TimeValue t);

// Year code (years since 1900) of the local time of `t`.
int YearCodeOfTime(TimeValue t);

bool IsSameDay(TimeValue a, TimeValue b);
bool IsSameYear(TimeValue a, TimeValue b);

// Fixed times of day of the day values built from typed input.
inline constexpr int kParseDateHour = 0, kParseDateMinute = 1, kParseDateSecond = 30;
inline constexpr int kParseMonthHour = 10, kParseMonthMinute = 1, kParseMonthSecond = 30;

// A typed date "month/day/year" (or with "-"): the day at 00:01:30, or 0 after
// showing message 145, 146 or 147. Years: 1971-2105 as four digits, 71-98 as
// 1971-1998 and 0-70 as 2000-2070.
TimeValue ParseDate(std::string_view text);

// A typed "month" or "month/year": the first (which = 1) or last (which = 2)
// day of that month at 10:01:30; the year of `base` when none is typed. 0
// after showing message 145 or 147.
TimeValue ParseMonth(std::string_view text, TimeValue base, int which);

// The year code of a typed year, or -1 when it is not one the program serves.
int YearCodeOfTypedYear(std::string_view text);

// Slots: kSlotCount (38) half-hour slots of a calendar day from 5:00 AM.

// "5:00a" ... "12:00p" ... "11:30p".
std::string SlotTimeText(int slot);
// The slot of the time of day of `t`: 4:10 and 5:29 give 0, 23:45 gives 37.
int SlotOfTime(TimeValue t);
// The calendar window's time column for a slot (12-hour clock, "a"/"p").
std::string TimeColumnText(int slot);

// True when the flag byte has any bit of the mask.
inline constexpr bool IsFlagSet(std::uint8_t value, std::uint8_t mask) {
    return (value & mask) != 0;
}

// Data directory (ending in a backslash, or empty) + prefix + year code of `t` + ".QLN".
std::string YearFileName(std::string_view directory, std::string_view prefix, TimeValue t);

} // namespace qln
