#pragma once
// The month-grid day picker's logic apart from its window: the date states
// the dialogs fill, the grid's rows and cells, a click turned into a day, and
// the multi-day list of the recurrence dialogs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qln {

inline constexpr int kDaySelectColumns = 7;
inline constexpr int kMultiDayRows = 5;
inline constexpr std::size_t kMultiDayMax = 8;

struct DaySelectState {
    int mon = 0;    // 0-11
    int year = 0;   // year code (years since 1900)
    int column = 0; // 1-7 of the selected cell, 0 = none
    int row = 0;    // 1-6 of the selected cell, 0 = none
    int day = 0;    // the selected day, 0 = none
};

// Up to eight day numbers (1-31), ascending.
struct MultiDayList {
    std::array<std::uint8_t, kMultiDayMax> days{};
    std::size_t count = 0;

    bool Contains(int day) const;
};

// The grids' shared state: two date states (one for the grid with id 901
// outside the task view, one for every other grid), the multi-day mode set by
// the recurrence dialogs, and the multi-day list.
struct DaySelectShared {
    DaySelectState eventForward;
    DaySelectState other;
    bool multiDayMode = false;
    bool multiDayShowOnly = false; // multi-day mode that shows the list and takes no click
    MultiDayList multiDays;
    bool taskView = false; // set by the shell while the task view is current

    DaySelectState& StateFor(int controlId, bool taskView) {
        return controlId == 901 && !taskView ? eventForward : other;
    }
};
DaySelectShared& DaySelectGlobals();

// The year codes a dialog's year combo offers: ten years either side of
// `todayCode` within the served years, widened to take in every served year
// of `shown` (the years the dialog may open on).
std::vector<int> YearChoicesAround(int todayCode, const std::vector<int>& shown = {});

// Weekday (0 = Sunday) of the 1st of the state's month.
int FirstWeekdayOf(int mon, int yearCode);

// Places the selection on `day` of the month.
void SetDaySelectDay(DaySelectState& state, int mon, int yearCode, int day);

// Rows the grid shows: ceil((weekday of the 1st + days) / 7) in single-day
// mode, five in multi-day mode.
int DaySelectRows(const DaySelectState& state, bool multiDay);

// The day a cell (column 1-7, row 1-6) shows, or 0 for a blank cell; in
// multi-day mode the numbers 1-31 run from the first cell.
int DayOfCell(const DaySelectState& state, bool multiDay, int column, int row);

// Single-day click at (x, y) in a client area of width x height: the picked
// day becomes the selection (a blank cell after the last day picks the last
// day, one before the 1st picks the 1st). Returns the picked day.
int DaySelectClick(DaySelectState& state, int x, int y, int width, int height);

enum class MultiDayResult { Added, Removed, Full, NoDay };
// Multi-day click: toggles the day of the cell in the list; a ninth day is
// ignored (Full); the blank cells after 31 give NoDay (the caller beeps).
MultiDayResult MultiDayClick(MultiDayList& list, int x, int y, int width, int height,
                             int* day = nullptr);

} // namespace qln
