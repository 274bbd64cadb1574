/*
 * Turns the calendar window's client size and font height into rows, grid cells and first visible
 * slots, and steps dates by months. Nothing is kept between calls, so answers match as long as
 * callers pass the same CalendarGeometry.
 */
#include "organizer/views/calendar_page.h"

#include "common/day_records.h"
#include "common/years.h"
#include "organizer/cardfile/card_stack.h"
#include "organizer/schedule/dates.h"
#include "organizer/views/day_select.h"

#include <algorithm>

namespace qln {

// The division drops a partly visible row, and the lower bound of 1 keeps the count usable in a
// window too low for any row.
int CalendarGeometry::VisibleSlots() const {
    return std::clamp((ListBottom() - EventTop()) / RowPitch(), 1, kSlotCount);
}

int CalendarGeometry::VisibleCalls() const {
    return std::clamp((ListBottom() - CallTop()) / RowPitch(), 1, kCallRows);
}

MonthGrid MonthGridOf(const CalendarGeometry& g) {
    MonthGrid grid;
    grid.column = g.width / 42 + 1;
    grid.rowHeight = g.fontHeight + 2;
    grid.left = g.CallScrollLeft() + kListScrollWidth - 7 * grid.column;
    grid.top = g.fontHeight * 3 / 2;
    return grid;
}

int MonthGridDayAt(const CalendarGeometry& g, plat::TimeValue day, int x, int y) {
    const MonthGrid grid = MonthGridOf(g);
    const DateYMD d = DateYMDOf(day);
    DaySelectState state;
    SetDaySelectDay(state, d.mon, d.year, d.day);
    const int rows = DaySelectRows(state, false);
    // The header row is excluded by asking for y at least one row below the top, so the week row
    // passed on starts at 1, like the column.
    if (x < grid.left || x >= grid.left + 7 * grid.column || y < grid.top + grid.rowHeight ||
        y >= grid.top + (rows + 1) * grid.rowHeight)
        return 0;
    return DayOfCell(state, false, (x - grid.left) / grid.column + 1,
                     (y - grid.top) / grid.rowHeight);
}

int RowAt(const CalendarGeometry& g, int y, int top, int firstVisible, int visibleRows) {
    if (y < top) return -1;
    const int row = (y - top) / g.RowPitch();
    if (row >= visibleRows || top + (row + 1) * g.RowPitch() > g.ListBottom()) return -1;
    return row + firstVisible;
}

int FirstSlotOnShow(bool today, int slotOfNow, int visibleSlots) {
    if (!today) return 0;
    return ClampFirstVisible(slotOfNow, visibleSlots, kSlotCount);
}

std::optional<plat::TimeValue> StepMonths(plat::TimeValue day, int months) {
    std::tm tm = LocalTimeOf(day);
    // One running month number carries over year ends in both directions: December 1999 plus 1 is
    // 1999 * 12 + 11 + 1 = 24000, which gives year 2000 and month 0, January.
    const int monthNumber = (tm.tm_year + 1900) * 12 + tm.tm_mon + months;
    const int year = monthNumber / 12;
    const int mon = monthNumber % 12;
    if (!IsServedYear(year)) return std::nullopt;
    const int code = YearCodeOf(year);
    // January 31 plus one month becomes the last day of February.
    const int mday = std::min(tm.tm_mday, DaysInMonth(mon, code));
    return MakeTime(code, mon, mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

} // namespace qln
