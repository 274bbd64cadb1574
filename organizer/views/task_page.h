#pragma once
// The task window's geometry apart from the window: the two lists side by
// side under and beside the day page (daily list left, master list right),
// their four columns, the rows that fit, the hit tests, the moves of the
// task entry control between rows and the scrolling of a list.

#include "organizer/views/calendar_page.h"

#include <array>
#include <cstddef>

namespace qln {

enum class TaskList { Daily = 0, Master = 1 };
inline constexpr int kTaskLists = 2;
inline constexpr int Index(TaskList list) {
    return static_cast<int>(list);
}
inline constexpr TaskList OtherList(TaskList list) {
    return list == TaskList::Daily ? TaskList::Master : TaskList::Daily;
}

// What differs between the two lists.
struct TaskListSpec {
    int rows;              // task slots: 20 or 90
    std::size_t capacity;  // of the text area, final NUL included
    int titleId;           // the band above the list
    int itemLabelId;       // its panel of the status strip
    int limitId;           // a click past its last slot
    std::size_t spareText; // a paste's margin over the entry itself
};
const TaskListSpec& SpecOf(TaskList list);

// The column a point lies in: check-off mark, priority digit, title, InfoColumn.
enum class TaskColumn { Done = 0, Priority = 1, Title = 2, Info = 3 };
struct TaskCell {
    int x = 0, width = 0;
};

// Measures of the task window: the page of the day page plus the lists'.
struct TaskGeometry {
    CalendarGeometry page; // width W, height, font height L, character width CW

    int L() const { return page.fontHeight; }
    int CW() const { return page.charWidth; }
    int Middle() const { return page.width / 2; }
    int Bottom() const { return page.ListBottom(); } // B: the status strip lies below
    int Pitch() const { return page.RowPitch(); }    // L + 4
    int Top(TaskList list) const;
    int Left(TaskList list) const;
    TaskCell Cell(TaskList list, TaskColumn column) const;
    // Rows whose box (a pitch minus 2 high) lies above B, at least 1.
    int Visible(TaskList list) const;
    int RowTop(TaskList list, int position) const { return Top(list) + position * Pitch(); }

    // The list a point belongs to: the daily list left of the middle.
    TaskList ListAt(int x) const { return x < Middle() ? TaskList::Daily : TaskList::Master; }
    // The visible position under y (0 = the first row shown), or -1 above the
    // list or below its last whole row.
    int PositionAt(TaskList list, int y) const;
    // The column under x, or -1 in a gap or beside the list.
    int ColumnAt(TaskList list, int x) const;
};

// First visible rows of both lists.
using TaskScroll = std::array<int, kTaskLists>;

// A list's first visible row kept within 0 ... rows - visible.
int ClampTaskScroll(TaskList list, int scroll, int visible);

// Where the task entry control sits: its list and its visible position, so
// that it keeps its place on the screen while its list scrolls.
struct TaskEntrySpot {
    TaskList list = TaskList::Daily;
    int position = 0;
};

// The row under the task entry control.
inline int EntryRow(const TaskEntrySpot& spot, const TaskScroll& scroll) {
    return scroll[static_cast<std::size_t>(Index(spot.list))] + spot.position;
}

// After a size change: both scroll positions kept in range and the control
// back on the first row of its list when its row no longer fits.
struct TaskLayout {
    TaskScroll scroll{};
    TaskEntrySpot spot;
};
TaskLayout LayoutAfterSize(const TaskGeometry& g, const TaskLayout& before);
// The same layout scrolled so that `row` of the control's list stays under
// it (when the control's row could not be left).
TaskLayout KeepEntryRow(const TaskGeometry& g, const TaskLayout& layout, int row);

// The keys that move the task entry control (Enter moves as Down).
enum class TaskKey { Tab, Down, Up, PageUp, PageDown };
struct TaskMove {
    enum class Kind { Beep, MoveTo, Scroll } kind = Kind::Beep;
    TaskEntrySpot to; // MoveTo
    int rowsBy = 0;   // Scroll: the control's list by this many rows
};
TaskMove PlanTaskKey(const TaskGeometry& g, const TaskLayout& layout, TaskKey key);

// A list's first visible row after scrolling by `rows`; the same value when
// it cannot move.
int ScrolledBy(const TaskGeometry& g, TaskList list, int scroll, int rows);

} // namespace qln
