/*
 * Converts between time values, local calendar fields, typed dates and half-hour slots. Calendar
 * fields become time values through TimeOfLocal, and time values are read back through
 * LocalTimeOf, so both directions follow the C library's time zone. DayNumberOf works without a
 * time zone and serves as the independent check on which day a conversion landed. The parsers cut
 * typed text into fields, show a message for the first bad one and return 0, so callers must treat
 * 0 as no date.
 */
#include "organizer/schedule/dates.h"

#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "platform/kernel/message_box.h"

#include <algorithm>
#include <limits>

namespace qln {
namespace {

// Longest typed date read, and longest field of it.
constexpr std::size_t kDateTextMax = 30;
constexpr std::size_t kDateFieldMax = 10;

constexpr unsigned kRangeMessageStyle = plat::MbOk | plat::MbIconWarning | plat::MbSystemModal;
constexpr unsigned kDayOfMonthMessageStyle = plat::MbOk | plat::MbIconWarning;

// Copies up to the first character of `delimiters` or the end, at most `max`
// characters; the rest starts after the delimiter when one was met.
std::string_view CutField(std::string_view& text, std::string_view delimiters, std::size_t max) {
    std::size_t end = std::min(text.find_first_of(delimiters), text.size());
    // An overlong field is cut at the limit with no delimiter skipped, so the next call starts
    // with its leftover characters.
    if (end > max) {
        std::string_view field = text.substr(0, max);
        text.remove_prefix(max);
        return field;
    }
    std::string_view field = text.substr(0, end);
    text.remove_prefix(end < text.size() ? end + 1 : end);
    return field;
}

// Decimal value as the C library's atoi reads it (leading blanks, a sign,
// digits), saturated instead of overflowing. `digits` tells whether any digit was read.
long DecimalValue(std::string_view text, bool* digits = nullptr) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        any = true;
        // Growth stops once nine digits are held, so the value never passes 999999999 and fits a
        // 32-bit long; further digits are consumed but ignored.
        if (value < 100000000L) value = value * 10 + (text[i] - '0');
    }
    if (digits) *digits = any;
    return negative ? -value : value;
}

std::string_view FirstLine(std::string_view text, std::size_t max) {
    text = text.substr(0, std::min(text.size(), max));
    return text.substr(0, std::min(text.find('\0'), text.size()));
}

} // namespace

std::tm LocalTimeOf(TimeValue t) {
    std::time_t seconds = static_cast<std::time_t>(t);
    std::tm tm{};
    // The result goes into a local buffer, so two converted times can be held at once, as
    // IsSameDay does.
    localtime_r(&seconds, &tm);
    return tm;
}

TimeValue TimeOfLocal(std::tm tm) {
    // The calendar day the fields name, months and days normalised.
    int mon = tm.tm_mon % 12, year = tm.tm_year + tm.tm_mon / 12;
    // The remainder of a negative month is negative: month -1 becomes 11 of the year before.
    if (mon < 0) mon += 12, --year;
    // Counting on from the first of the month lets the day run past either end: 32 January gives
    // the number of 1 February.
    std::int64_t wanted = DayNumberOf(year, mon, 1) + tm.tm_mday - 1;
    std::tm in = tm;
    // A flag carried over from LocalTimeOf may be wrong for the new date and would shift the hour,
    // so mktime decides it afresh.
    in.tm_isdst = -1;
    TimeValue t = static_cast<TimeValue>(std::mktime(&in));
    std::tm out = LocalTimeOf(t);
    if (DayNumberOf(out.tm_year, out.tm_mon, out.tm_mday) == wanted) return t;
    // A time of day that a clock change skips was moved onto another day:
    // keep the day and take its noon instead.
    std::tm noon{};
    noon.tm_year = year;
    noon.tm_mon = mon;
    noon.tm_mday = tm.tm_mday;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    return static_cast<TimeValue>(std::mktime(&noon));
}

TimeValue MakeTime(int yearCode, int mon, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = yearCode;
    tm.tm_mon = mon;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return TimeOfLocal(tm);
}

TimeValue AddDays(TimeValue t, int days) {
    std::tm tm = LocalTimeOf(t);
    // The day may leave its month here, as TimeOfLocal normalises it. Adding 86400 seconds per day
    // instead would shift the time of day across a clock change.
    tm.tm_mday += days;
    return TimeOfLocal(tm);
}

std::uint32_t TimeToFile(TimeValue t) {
    // Times before 1970 are stored as 0 and times past the range as its maximum, instead of
    // wrapping round.
    return static_cast<std::uint32_t>(
        std::clamp<TimeValue>(t, 0, std::numeric_limits<std::uint32_t>::max()));
}

std::int64_t DayNumberOf(int yearCode, int mon, int day) {
    // Days from civil date (H. Hinnant's algorithm), months from March.
    std::int64_t y = static_cast<std::int64_t>(YearOfCode(yearCode)) - (mon < 2 ? 1 : 0);
    // Division rounds toward zero, so negative years are shifted first to land in the 400-year era
    // below.
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    std::int64_t m = mon + 1;
    // Counting from March puts the leap day last, so it moves no other month's offset. January and
    // February therefore belong to the previous year, as set above.
    std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1 January 1970, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 -
    // 719468 gives 0.
    return era * 146097 + doe - 719468;
}

int WeekdayOf(int yearCode, int mon, int day) {
    // 1 January 1970 was a Thursday.
    std::int64_t n = DayNumberOf(yearCode, mon, day) + 4;
    // The second modulo keeps the result in 0-6 for days before 1970, where the first one can be
    // negative.
    return static_cast<int>(((n % 7) + 7) % 7);
}

int NthWeekdayOfMonth(int yearCode, int mon, int week, int weekday) {
    int first = WeekdayOf(yearCode, mon, 1);
    // If the 1st is a Thursday (4), the second Monday (1) is 1 + 4 + 7 = 12. The week is not
    // checked against the length of the month.
    return 1 + (((weekday - first) % 7) + 7) % 7 + 7 * (week - 1);
}

DateYMD DateYMDOf(TimeValue t) {
    std::tm tm = LocalTimeOf(t);
    // The year code fits a byte: 2105 is 205.
    return DateYMD{static_cast<std::uint8_t>(tm.tm_year), static_cast<std::uint8_t>(tm.tm_mon),
                   static_cast<std::uint8_t>(tm.tm_mday)};
}

TimeValue TimeOfDateYMD(DateYMD date, int hour, int minute, int second) {
    if (date.IsNoDate()) return 0;
    return MakeTime(date.year, date.mon, date.day, hour, minute, second);
}

int DayIndex(TimeValue t) {
    std::tm tm = LocalTimeOf(t);
    return DayIndexOf(tm.tm_year, tm.tm_mon, tm.tm_mday);
}

int YearCodeOfTime(TimeValue t) {
    return LocalTimeOf(t).tm_year;
}

bool IsSameDay(TimeValue a, TimeValue b) {
    // Fields are compared, not seconds, because a local day with a clock change does not last 24
    // hours.
    std::tm x = LocalTimeOf(a), y = LocalTimeOf(b);
    return x.tm_year == y.tm_year && x.tm_mon == y.tm_mon && x.tm_mday == y.tm_mday;
}

bool IsSameYear(TimeValue a, TimeValue b) {
    return LocalTimeOf(a).tm_year == LocalTimeOf(b).tm_year;
}

int YearCodeOfTypedYear(std::string_view text) {
    bool digits = false;
    long value = DecimalValue(text, &digits);
    // Without this test an empty year would read as 0 and become 2000.
    if (!digits) return -1;
    if (value >= kFirstYear && value <= kLastYear) return YearCodeOf(static_cast<int>(value));
    if (value >= 71 && value <= 98) return static_cast<int>(value);
    if (value >= 0 && value <= 70) return static_cast<int>(value + 100);
    return -1;
}

TimeValue ParseDate(std::string_view text) {
    std::string_view rest = FirstLine(text, kDateTextMax);
    long mon = DecimalValue(CutField(rest, "/-", kDateFieldMax)) - 1;
    if (mon < 0 || mon > 11) {
        ShowMessage(kIdsIllegalMonthInput, {}, kRangeMessageStyle);
        return 0;
    }
    long day = DecimalValue(CutField(rest, "/-", kDateFieldMax));
    // The year is not known yet, so this only applies the limit common to all months.
    if (day < 1 || day > 31) {
        ShowMessage(kIdsIllegalDayInput, {}, kRangeMessageStyle);
        return 0;
    }
    int yearCode = YearCodeOfTypedYear(rest.substr(0, std::min(rest.size(), kDateFieldMax)));
    if (yearCode < 0) {
        ShowMessage(kIdsIllegalYearInput, {}, kRangeMessageStyle);
        return 0;
    }
    // With the year read, the real month length applies: 2/29/2001 passes the earlier test and is
    // refused here.
    if (day > DaysInMonth(static_cast<int>(mon), yearCode)) {
        ShowMessage(kIdsIllegalDayInput, {}, kDayOfMonthMessageStyle);
        return 0;
    }
    return MakeTime(yearCode, static_cast<int>(mon), static_cast<int>(day), kParseDateHour,
                    kParseDateMinute, kParseDateSecond);
}

TimeValue ParseMonth(std::string_view text, TimeValue base, int which) {
    std::string_view rest = FirstLine(text, kDateTextMax);
    long mon = DecimalValue(CutField(rest, "/", kDateFieldMax)) - 1;
    if (mon < 0 || mon > 11) {
        ShowMessage(kIdsIllegalMonthInput, {}, kRangeMessageStyle);
        return 0;
    }
    int yearCode = YearCodeOfTime(base);
    // Nothing left after the month, as in "5" or "5/", keeps the year of the base time.
    if (!rest.empty()) {
        yearCode = YearCodeOfTypedYear(rest.substr(0, std::min(rest.size(), kDateFieldMax)));
        if (yearCode < 0) {
            ShowMessage(kIdsIllegalYearInput, {}, kRangeMessageStyle);
            return 0;
        }
    }
    int day = which == 2 ? DaysInMonth(static_cast<int>(mon), yearCode) : 1;
    return MakeTime(yearCode, static_cast<int>(mon), day, kParseMonthHour, kParseMonthMinute,
                    kParseMonthSecond);
}

namespace {
// Needs a slot in 0-37, which both callers ensure by clamping; the hour then runs from 5 to 23 and
// midnight never arises. Slot 15 gives hour 12 and an odd half, so "12:30p".
std::string HalfHourText(int slot) {
    int hour = (slot + 10) / 2;
    int shown = hour > 12 ? hour - 12 : hour;
    std::string text = std::to_string(shown);
    text += slot % 2 == 0 ? ":00" : ":30";
    text += hour < 12 ? 'a' : 'p';
    return text;
}
} // namespace

std::string SlotTimeText(int slot) {
    return HalfHourText(std::clamp(slot, 0, kSlotCount - 1));
}

int SlotOfTime(TimeValue t) {
    std::tm tm = LocalTimeOf(t);
    // 13:30 gives 8 * 2 + 1 = 17. Times before 5:00 come out negative and are raised to 0 below,
    // while the latest, 23:59, gives 37, so no upper limit is needed.
    int slot = (tm.tm_hour - 5) * 2 + (tm.tm_min >= 30 ? 1 : 0);
    return std::max(slot, 0);
}

std::string TimeColumnText(int slot) {
    return HalfHourText(std::clamp(slot, 0, kSlotCount - 1));
}

std::string YearFileName(std::string_view directory, std::string_view prefix, TimeValue t) {
    // The local year picks the file, so around New Year the time zone decides which one is used.
    return YearFileName(directory, prefix, YearCodeOfTime(t));
}

} // namespace qln
