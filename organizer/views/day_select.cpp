/*
 * Converts between mouse positions, cells and days on a seven-column month grid. In single-day
 * mode the weekday of the 1st gives the number of blank leading cells, and the row count, the cell
 * lookup and the selection all shift by it, so they must use the same value. Multi-day mode
 * ignores the month and toggles plain day numbers in a short sorted list. DaySelectGlobals hands
 * every caller the same state object.
 */
#include "organizer/views/day_select.h"

#include "common/years.h"
#include "organizer/schedule/dates.h"

#include <algorithm>

namespace qln {

std::vector<int> YearChoicesAround(int todayCode, const std::vector<int>& shown) {
    int first = std::max(todayCode - 10, YearCodeOf(kFirstYear));
    int last = std::min(todayCode + 10, YearCodeOf(kLastYear));
    for (int year : shown) {
        // Every year between the two ends is listed, so one stray value would otherwise stretch
        // the list all the way out to it.
        if (!IsServedYear(YearOfCode(year))) continue;
        first = std::min(first, year);
        last = std::max(last, year);
    }
    std::vector<int> years;
    for (int year = first; year <= last; ++year)
        years.push_back(year);
    return years;
}

// The search stops at count because a removal leaves old values behind in the slots past it.
bool MultiDayList::Contains(int day) const {
    return std::find(days.begin(), days.begin() + static_cast<std::ptrdiff_t>(count), day) !=
           days.begin() + static_cast<std::ptrdiff_t>(count);
}

DaySelectShared& DaySelectGlobals() {
    static DaySelectShared shared;
    return shared;
}

int FirstWeekdayOf(int mon, int yearCode) {
    return WeekdayOf(yearCode, std::clamp(mon, 0, 11), 1);
}

void SetDaySelectDay(DaySelectState& state, int mon, int yearCode, int day) {
    int w = FirstWeekdayOf(mon, yearCode);
    state.mon = mon;
    state.year = yearCode;
    state.day = day;
    // With the 1st on a Wednesday (w = 3), day 15 gives 17: column 17 % 7 + 1 = 4, row 17 / 7 + 1
    // = 3.
    state.column = (day + w - 1) % 7 + 1;
    state.row = (day + w - 1) / 7 + 1;
}

int DaySelectRows(const DaySelectState& state, bool multiDay) {
    if (multiDay) return kMultiDayRows;
    int cells = FirstWeekdayOf(state.mon, state.year) +
                DaysInMonth(std::clamp(state.mon, 0, 11), state.year);
    // Adding 6 rounds up: 31 days starting on a Saturday fill 6 + 31 = 37 cells, and 43 / 7 gives
    // 6 rows.
    return (cells + 6) / 7;
}

int DayOfCell(const DaySelectState& state, bool multiDay, int column, int row) {
    int day = multiDay ? (row - 1) * 7 + column
                       : (row - 1) * 7 + column - FirstWeekdayOf(state.mon, state.year);
    int last = multiDay ? 31 : DaysInMonth(std::clamp(state.mon, 0, 11), state.year);
    return day >= 1 && day <= last ? day : 0;
}

int DaySelectClick(DaySelectState& state, int x, int y, int width, int height) {
    int rows = DaySelectRows(state, false);
    // At least 1, so a client area narrower than seven pixels does not divide by zero.
    int cellWidth = std::max(width / kDaySelectColumns, 1);
    int cellHeight = std::max(height / rows, 1);
    // Rounding the cell width down leaves spare pixels at the right edge: at width 100 a cell is
    // 14 wide, and x = 99 would give column 8.
    int column = std::clamp(x / cellWidth + 1, 1, kDaySelectColumns);
    int row = std::clamp(y / cellHeight + 1, 1, rows);
    int w = FirstWeekdayOf(state.mon, state.year);
    int last = DaysInMonth(std::clamp(state.mon, 0, 11), state.year);
    int day = std::clamp((row - 1) * 7 + column - w, 1, last);
    SetDaySelectDay(state, state.mon, state.year, day);
    return day;
}

MultiDayResult MultiDayClick(MultiDayList& list, int x, int y, int width, int height, int* picked) {
    int cellWidth = std::max(width / kDaySelectColumns, 1);
    int cellHeight = std::max(height / kMultiDayRows, 1);
    int column = std::clamp(x / cellWidth + 1, 1, kDaySelectColumns);
    int row = std::clamp(y / cellHeight, 0, kMultiDayRows - 1);
    // The last row holds 29, 30 and 31 in columns 1 to 3.
    if (row == kMultiDayRows - 1 && column >= 4) return MultiDayResult::NoDay;
    int day = row * 7 + column;
    if (picked) *picked = day;
    auto begin = list.days.begin();
    auto end = begin + static_cast<std::ptrdiff_t>(list.count);
    // Finds either the day itself or the place where inserting it keeps the list ascending.
    auto at = std::lower_bound(begin, end, day);
    if (at != end && *at == day) {
        std::copy(at + 1, end, at);
        --list.count;
        return MultiDayResult::Removed;
    }
    // Tested after the removal, so a full list can still lose a day, and before the shift, which
    // writes one element past end and would leave the array at a count of eight.
    if (list.count == kMultiDayMax) return MultiDayResult::Full;
    std::copy_backward(at, end, end + 1);
    *at = static_cast<std::uint8_t>(day);
    ++list.count;
    return MultiDayResult::Added;
}

} // namespace qln
