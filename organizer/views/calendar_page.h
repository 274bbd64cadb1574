#pragma once
// The calendar window's geometry (the day page and the two lists, shared with
// the task window) and the month and year steps of the day page.

#include "platform/kernel/clock.h"

#include <optional>

namespace qln {

inline constexpr int kStatusBarHeight = 20;
inline constexpr int kListScrollWidth = 16;
inline constexpr int kIconColumnWidth = 18;

// Measures of a window's client area in its normal font.
struct CalendarGeometry {
    int width = 0;
    int height = 0;
    int fontHeight = 1;
    int charWidth = 1;
    int timeWidth = 0; // the widest time text

    int RowPitch() const { return fontHeight + 4; }
    int Middle() const { return width / 2; }
    int EventTop() const { return fontHeight * 3 / 2; }
    int CallTop() const { return fontHeight * 39 / 4; }
    int ListBottom() const { return height - kStatusBarHeight; }
    int VisibleSlots() const;
    int VisibleCalls() const;

    // Event side, left to right: time column, icon columns (alarm, note,
    // unconfirmed or recurring), text, scroll bar.
    int TimeLeft() const { return Middle() + 8; }
    int IconLeft() const { return TimeLeft() + timeWidth + 6; }
    int EventTextLeft() const { return IconLeft() + 3 * kIconColumnWidth; }
    int EventTextRight() const { return width - kListScrollWidth - 2; }
    // Call side: done mark, text, status column, scroll bar.
    int CallLeft() const { return 8; }
    int CallTextLeft() const { return CallLeft() + kIconColumnWidth; }
    int CallStatusLeft() const { return CallScrollLeft() - 7 * charWidth; }
    int CallScrollLeft() const { return Middle() - kListScrollWidth - 6; }
};

// The month grid of the day page: 7 columns right-aligned with the call
// list's right edge, a header row of weekday letters, then the weeks.
struct MonthGrid {
    int left = 0, top = 0, column = 1, rowHeight = 1;
};
MonthGrid MonthGridOf(const CalendarGeometry& g);
// The day of the month at a point of the grid (its week rows), or 0.
int MonthGridDayAt(const CalendarGeometry& g, plat::TimeValue day, int x, int y);

// The row at y of a list starting at `top`: first visible + the row under y,
// or -1 above the list, or when the row's bottom lies below the pane.
int RowAt(const CalendarGeometry& g, int y, int top, int firstVisible, int visibleRows);

// The first visible slot when a day shows: the slot of now for today, kept so
// that the last page stays full; slot 0 for any other day.
int FirstSlotOnShow(bool today, int slotOfNow, int visibleSlots);

// The day `months` months from `day` (day of month cut to the new month's
// length), or nothing when that leaves January 1971 - December 2105.
std::optional<plat::TimeValue> StepMonths(plat::TimeValue day, int months);

} // namespace qln
