/*
 * Holds the fixed figures of the daily and master lists and works out where their rows and columns
 * lie, which row a point hits, and how keys and resizing move the entry control. A spot's position
 * counts from the top visible row, and the list's scroll is added to get the row. The planning
 * functions return a new layout or move and leave the caller's layout unchanged.
 */
#include "organizer/views/task_page.h"

#include "common/day_records.h"
#include "organizer/base/string_ids.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/task_lists.h"

#include <algorithm>

namespace qln {

const TaskListSpec& SpecOf(TaskList list) {
    static const TaskListSpec kDaily{kTaskRows,          kTaskAreaCapacity,   kIdsTasksForToday,
                                     kIdsDailyItemLabel, kIdsTwentyTasksOnly, 3};
    static const TaskListSpec kMaster{kMasterRows,           kMasterTaskAreaCapacity,
                                      kIdsMasterTaskList,    kIdsMasterItemLabel,
                                      kIdsNinetyMasterTasks, 10};
    return list == TaskList::Daily ? kDaily : kMaster;
}

int TaskGeometry::Top(TaskList list) const {
    return list == TaskList::Daily ? 39 * L() / 4 : 3 * L();
}

int TaskGeometry::Left(TaskList list) const {
    return list == TaskList::Daily ? 2 * CW() : Middle() + 2 * CW();
}

// Each column starts 2 units after the previous one ends, and Title takes the width that depends
// on Middle(). With CW() 8 and Left() 16, Done covers 16 to 29 and Priority starts at 32.
TaskCell TaskGeometry::Cell(TaskList list, TaskColumn column) const {
    const TaskCell done{Left(list), 7 * CW() / 4};
    const TaskCell priority{done.x + done.width + 2, 2 * CW()};
    const TaskCell title{priority.x + 2 * CW() + 2, Middle() - 17 * CW()};
    const TaskCell info{title.x + title.width + 2, 17 * CW() / 2};
    switch (column) {
    case TaskColumn::Done:
        return done;
    case TaskColumn::Priority:
        return priority;
    case TaskColumn::Title:
        return title;
    case TaskColumn::Info:
        break;
    }
    return info;
}

int TaskGeometry::Visible(TaskList list) const {
    // The last row needs no 2-unit gap below it, hence the + 2: with a pitch of 20, a height of
    // 118 holds 6 rows and 117 holds 5. The minimum of 1 keeps the ranges in KeepEntryRow valid.
    return std::max((Bottom() - Top(list) + 2) / Pitch(), 1);
}

int TaskGeometry::PositionAt(TaskList list, int y) const {
    if (y < Top(list)) return -1;
    const int position = (y - Top(list)) / Pitch();
    // A row cut off by the bottom edge does not count as hit.
    if (RowTop(list, position) + Pitch() - 2 > Bottom()) return -1;
    return position;
}

// A point in the gap between two columns belongs to neither and gives -1.
int TaskGeometry::ColumnAt(TaskList list, int x) const {
    for (TaskColumn c :
         {TaskColumn::Done, TaskColumn::Priority, TaskColumn::Title, TaskColumn::Info})
        if (const TaskCell cell = Cell(list, c); x >= cell.x && x < cell.x + cell.width)
            return static_cast<int>(c);
    return -1;
}

int ClampTaskScroll(TaskList list, int scroll, int visible) {
    // The outer max comes last because rows - visible is negative when the whole list fits; the
    // scroll is then 0. With 20 rows and 6 visible, the largest scroll is 14.
    return std::max(std::min(scroll, SpecOf(list).rows - visible), 0);
}

TaskLayout LayoutAfterSize(const TaskGeometry& g, const TaskLayout& before) {
    TaskLayout after = before;
    for (TaskList list : {TaskList::Daily, TaskList::Master}) {
        int& scroll = after.scroll[static_cast<std::size_t>(Index(list))];
        scroll = ClampTaskScroll(list, scroll, g.Visible(list));
    }
    const TaskList list = after.spot.list;
    // The control's box must lie above B, else it goes to the list's first row.
    if (g.RowTop(list, after.spot.position) + 2 + g.L() + 3 > g.Bottom() ||
        after.spot.position >= g.Visible(list))
        after.spot.position = 0;
    return after;
}

TaskLayout KeepEntryRow(const TaskGeometry& g, const TaskLayout& layout, int row) {
    TaskLayout kept = layout;
    const TaskList list = layout.spot.list;
    const int visible = g.Visible(list);
    int& scroll = kept.scroll[static_cast<std::size_t>(Index(list))];
    // Scrolls no further than needed to show the row. With 6 visible and row 10, scroll 0 becomes
    // 5 and the row stands at position 5; scroll 12 becomes 10 and it stands at position 0.
    scroll = ClampTaskScroll(list, std::clamp(scroll, row - visible + 1, row), visible);
    kept.spot.position = std::clamp(row - scroll, 0, visible - 1);
    return kept;
}

// Plans the move without carrying it out. Down on the last row and Up on the first return the move
// as it was constructed.
TaskMove PlanTaskKey(const TaskGeometry& g, const TaskLayout& layout, TaskKey key) {
    const TaskList list = layout.spot.list;
    const int position = layout.spot.position;
    const int row = EntryRow(layout.spot, layout.scroll);
    const int visible = g.Visible(list);
    TaskMove move;
    switch (key) {
    case TaskKey::Tab:
        move.kind = TaskMove::Kind::MoveTo;
        // Position 0 is the other list's top visible row, which is its first row only when that
        // list is not scrolled.
        move.to = {OtherList(list), 0};
        break;
    case TaskKey::Down:
        if (row + 1 >= SpecOf(list).rows) break;
        // At the lower edge the list scrolls beneath the control instead of the control moving
        // down.
        if (position + 1 >= visible) {
            move.kind = TaskMove::Kind::Scroll;
            move.rowsBy = 1;
        } else {
            move.kind = TaskMove::Kind::MoveTo;
            move.to = {list, position + 1};
        }
        break;
    case TaskKey::Up:
        if (row == 0) break;
        if (position == 0) {
            move.kind = TaskMove::Kind::Scroll;
            move.rowsBy = -1;
        } else {
            move.kind = TaskMove::Kind::MoveTo;
            move.to = {list, position - 1};
        }
        break;
    case TaskKey::PageUp:
    case TaskKey::PageDown:
        move.kind = TaskMove::Kind::Scroll;
        // A full page may overshoot the list's ends; ScrolledBy brings such a sum back into range.
        move.rowsBy = key == TaskKey::PageUp ? -visible : visible;
        break;
    }
    return move;
}

int ScrolledBy(const TaskGeometry& g, TaskList list, int scroll, int rows) {
    return ClampTaskScroll(list, scroll + rows, g.Visible(list));
}

} // namespace qln
