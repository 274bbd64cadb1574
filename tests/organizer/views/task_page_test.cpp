// The task window's geometry and the moves of its task entry control.
#include "organizer/views/task_page.h"

#include <gtest/gtest.h>

namespace {

using qln::TaskKey;
using qln::TaskList;
using qln::TaskMove;

// A window 1000 x 600 in a font 16 high and 6 wide: B = 580, pitch 20.
qln::TaskGeometry Geometry(int height = 600) {
    qln::TaskGeometry g;
    g.page.width = 1000;
    g.page.height = height;
    g.page.fontHeight = 16;
    g.page.charWidth = 6;
    return g;
}

TEST(TaskPage, ListsAndColumnsLieWhereTheirMeasuresPutThem) {
    const qln::TaskGeometry g = Geometry();
    EXPECT_EQ(g.Top(TaskList::Daily), 156); // 39L/4
    EXPECT_EQ(g.Top(TaskList::Master), 48); // 3L
    EXPECT_EQ(g.Left(TaskList::Daily), 12);
    EXPECT_EQ(g.Left(TaskList::Master), 512);
    // (B - top + 2) / (L + 4)
    EXPECT_EQ(g.Visible(TaskList::Daily), 21);
    EXPECT_EQ(g.Visible(TaskList::Master), 26);
    struct Case {
        qln::TaskColumn column;
        int x, width;
    } cases[] = {{qln::TaskColumn::Done, 512, 10},
                 {qln::TaskColumn::Priority, 524, 12},
                 {qln::TaskColumn::Title, 538, 398},
                 {qln::TaskColumn::Info, 938, 51}};
    // Cells lie 2 apart: 512 + 10 is 522, and the next one starts at 524. The left edge belongs to
    // the cell.
    for (const auto& c : cases) {
        const qln::TaskCell cell = g.Cell(TaskList::Master, c.column);
        EXPECT_EQ(cell.x, c.x) << static_cast<int>(c.column);
        EXPECT_EQ(cell.width, c.width) << static_cast<int>(c.column);
        EXPECT_EQ(g.ColumnAt(TaskList::Master, c.x), static_cast<int>(c.column));
    }
    EXPECT_EQ(g.ColumnAt(TaskList::Master, 522), -1); // the gap after the check-off cell
    // A window too low for one whole row still shows one.
    EXPECT_EQ(Geometry(150).Visible(TaskList::Daily), 1);
}

TEST(TaskPage, APointBelowTheLastWholeRowHitsNothing) {
    const qln::TaskGeometry g = Geometry(200); // B = 180: one daily row (156 + 18 <= 180)
    EXPECT_EQ(g.PositionAt(TaskList::Daily, 155), -1);
    EXPECT_EQ(g.PositionAt(TaskList::Daily, 170), 0);
    // 21 below the top at 156 is already the second row, which does not fit whole.
    EXPECT_EQ(g.PositionAt(TaskList::Daily, 177), -1);
    // The lists meet at half the width: of 1000, 500 is the first x of the right one.
    EXPECT_EQ(g.ListAt(499), TaskList::Daily);
    EXPECT_EQ(g.ListAt(500), TaskList::Master);
}

TEST(TaskPage, KeysMoveScrollOrBeep) {
    const qln::TaskGeometry g = Geometry(400); // daily: 11 rows visible, master 16
    ASSERT_EQ(g.Visible(TaskList::Daily), 11);
    // The row in the list is scroll plus position: 9 and 10 give daily row 19, the last of 20, and
    // 74 and 15 give master row 89, the last there.
    auto layout = [](TaskList list, int scroll, int position) {
        qln::TaskLayout l;
        l.scroll[static_cast<std::size_t>(qln::Index(list))] = scroll;
        l.spot = {list, position};
        return l;
    };
    struct Case {
        const char* what;
        qln::TaskLayout from;
        TaskKey key;
        TaskMove::Kind kind;
        TaskList list;
        int position, rowsBy;
    } cases[] = {
        {"down within", layout(TaskList::Daily, 0, 3), TaskKey::Down, TaskMove::Kind::MoveTo,
         TaskList::Daily, 4, 0},
        {"down on the last row shown", layout(TaskList::Daily, 0, 10), TaskKey::Down,
         TaskMove::Kind::Scroll, TaskList::Daily, 10, 1},
        {"down on row 19", layout(TaskList::Daily, 9, 10), TaskKey::Down, TaskMove::Kind::Beep,
         TaskList::Daily, 10, 0},
        {"down on row 89", layout(TaskList::Master, 74, 15), TaskKey::Down, TaskMove::Kind::Beep,
         TaskList::Master, 15, 0},
        {"up on row 0", layout(TaskList::Daily, 0, 0), TaskKey::Up, TaskMove::Kind::Beep,
         TaskList::Daily, 0, 0},
        {"up on the first row shown", layout(TaskList::Daily, 4, 0), TaskKey::Up,
         TaskMove::Kind::Scroll, TaskList::Daily, 0, -1},
        {"up within", layout(TaskList::Master, 0, 5), TaskKey::Up, TaskMove::Kind::MoveTo,
         TaskList::Master, 4, 0},
        {"tab", layout(TaskList::Daily, 4, 6), TaskKey::Tab, TaskMove::Kind::MoveTo,
         TaskList::Master, 0, 0},
        {"page down", layout(TaskList::Master, 0, 2), TaskKey::PageDown, TaskMove::Kind::Scroll,
         TaskList::Master, 2, 16},
        {"page up", layout(TaskList::Daily, 5, 2), TaskKey::PageUp, TaskMove::Kind::Scroll,
         TaskList::Daily, 2, -11},
    };
    for (const auto& c : cases) {
        // The plan says where to go or how far to scroll, and the layout passed in is left alone.
        // A page is the number of visible rows and is not cut at the ends of the list: page up
        // from scroll 5 still asks for -11. ScrolledBy does the cutting, as checked below.
        const TaskMove m = qln::PlanTaskKey(g, c.from, c.key);
        EXPECT_EQ(m.kind, c.kind) << c.what;
        // The target matters for a move alone; for scrolls and beeps the position in the table
        // just repeats the start.
        if (m.kind == TaskMove::Kind::MoveTo) {
            EXPECT_EQ(m.to.list, c.list) << c.what;
            EXPECT_EQ(m.to.position, c.position) << c.what;
        }
        if (m.kind == TaskMove::Kind::Scroll) {
            EXPECT_EQ(m.rowsBy, c.rowsBy) << c.what;
        }
    }
    EXPECT_EQ(qln::ScrolledBy(g, TaskList::Daily, 5, 11), 9); // kept at 20 - 11
    EXPECT_EQ(qln::ScrolledBy(g, TaskList::Daily, 5, -11), 0);
}

TEST(TaskPage, ASizeChangeKeepsTheScrollInRangeAndCanKeepTheEntrysRow) {
    qln::TaskLayout before;
    before.scroll = {9, 60};
    before.spot = {TaskList::Daily, 10}; // row 19 in a window of 11 daily rows
    const qln::TaskGeometry taller = Geometry(600);
    const qln::TaskLayout after = qln::LayoutAfterSize(taller, before);
    EXPECT_EQ(after.scroll[0], 0); // 21 rows fit: all of them
    // The highest scroll is the list's rows less those visible, but not below 0. For the master
    // list that is 90 - 26 = 64, so 60 may stay.
    EXPECT_EQ(after.scroll[1], 60);
    EXPECT_EQ(after.spot.position, 10); // now on row 10
    // Kept on row 19 instead.
    const qln::TaskLayout kept = qln::KeepEntryRow(taller, after, 19);
    // What is fixed here is the sum, the row; how it divides into scroll and position is left
    // open.
    EXPECT_EQ(kept.scroll[0] + kept.spot.position, 19);

    const qln::TaskGeometry lower = Geometry(250); // 3 daily rows
    const qln::TaskLayout low = qln::LayoutAfterSize(lower, before);
    EXPECT_EQ(low.scroll[0], 9);
    EXPECT_EQ(low.spot.position, 0); // its row no longer fits: back to the top
    const qln::TaskLayout lowKept = qln::KeepEntryRow(lower, low, 19);
    // 20 rows less 3 visible allow a scroll of 17 at most, and position 2 is then row 19.
    // LayoutAfterSize alone had put the entry on row 9.
    EXPECT_EQ(lowKept.scroll[0], 17);
    EXPECT_EQ(lowKept.spot.position, 2);
}

} // namespace
