// The task clipboard: copy, cut, paste between the lists, the questions and
// the beeps, on task records in memory.
#include "organizer/views/task_buffer.h"

#include "organizer/schedule/entry_list.h"
#include "platform/testing/message_box_recorder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using qln::TaskFlag;
using qln::TaskList;

// Each test gets its own empty day record, master list and buffer, so rows are empty until Put
// fills them. The recorder stands in for message boxes: it counts beeps, keeps what was shown and
// gives the answers set beforehand.
class TaskBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        day = qln::EmptyTaskRecord();
        master = qln::EmptyMasterTasks();
    }
    // The target works on day itself and not on a copy, so what is written through it shows up in
    // day. Pass shown as false for a row outside the visible ones.
    qln::TaskTarget Daily(int row, bool shown = true) {
        return {qln::DailyRows(day), TaskList::Daily, row, shown};
    }
    qln::TaskTarget Master(int row, bool shown = true) {
        return {qln::MasterRows(master), TaskList::Master, row, shown};
    }
    // Text and flags are stored apart, so a used row needs both.
    void Put(const qln::TaskTarget& t, const char* entry, std::uint8_t flags) {
        ASSERT_TRUE(qln::ReplaceEntry(t.rows.text, static_cast<std::size_t>(t.row), entry));
        t.rows.flags[static_cast<std::size_t>(t.row)] = flags;
    }

    qln::TaskDay day;
    qln::MasterTasks master;
    qln::TaskBuffer buffer;
    plat::testing::MessageBoxRecorder boxes;
};

// 0x63: used, details, note, done. It comes back unchecked (0x23) with its
// title, note and details, in the master list.
TEST_F(TaskBufferTest, ACheckedOffDailyTaskPastesUncheckedIntoTheMasterList) {
    Put(Daily(2), "Taxes\tsend by mail", 0x63);
    day.tasks[2].priority = 2;
    day.tasks[2].due = {126, 5, 20};
    // The cut clears the row's text and flags, while priority and due date travel through the
    // buffer to the master row.
    ASSERT_TRUE(qln::CutTask(buffer, Daily(2)));
    EXPECT_EQ(day.dayheader[2], 0);
    EXPECT_EQ(qln::EntryText(qln::DailyRows(day).text, 2), "");
    ASSERT_TRUE(qln::PasteTask(buffer, Master(5), "6/15/26"));
    EXPECT_EQ(master.flags[5], 0x23);
    EXPECT_EQ(qln::EntryText(qln::MasterRows(master).text, 5), "Taxes\tsend by mail");
    EXPECT_EQ(master.tasks[5].priority, 2);
    EXPECT_EQ(master.tasks[5].due, (qln::DateYMD{126, 5, 20}));
    // A completed paste empties the buffer, in contrast to the refused ones below.
    EXPECT_FALSE(buffer.full);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(TaskBufferTest, AFullBufferBeepsOnCutAndCopyAndRemovesNothing) {
    Put(Daily(0), "one", TaskFlag::TaskUsed);
    Put(Daily(1), "two", TaskFlag::TaskUsed);
    ASSERT_TRUE(qln::CopyTask(buffer, Daily(0)));
    // Counted after the first copy, so that the difference covers the two refusals alone.
    const int beeps = boxes.Beeps();
    EXPECT_FALSE(qln::CutTask(buffer, Daily(1)));
    EXPECT_FALSE(qln::CopyTask(buffer, Daily(1)));
    EXPECT_EQ(boxes.Beeps(), beeps + 2);
    EXPECT_EQ(qln::EntryText(qln::DailyRows(day).text, 1), "two");
    EXPECT_EQ(buffer.entry, "one");
    // A row outside the visible rows only beeps.
    EXPECT_FALSE(qln::DeleteTask(Daily(1, false)));
    EXPECT_EQ(day.dayheader[1], TaskFlag::TaskUsed);
}

TEST_F(TaskBufferTest, PasteOnAUsedRowAsks759AndNoKeepsIt) {
    Put(Daily(0), "keep", TaskFlag::TaskUsed);
    Put(Daily(1), "new", TaskFlag::TaskUsed);
    ASSERT_TRUE(qln::CopyTask(buffer, Daily(1)));
    // The answer has to be set before the paste asks. No leaves both the row and the buffer as
    // they were, so the task can still be pasted elsewhere.
    boxes.Answer({plat::IdNo});
    EXPECT_FALSE(qln::PasteTask(buffer, Daily(0), "6/15/26"));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 759);
    EXPECT_EQ(boxes.Shown()[0].text, "There is an item in this slot. Overwrite?");
    EXPECT_EQ(qln::EntryText(qln::DailyRows(day).text, 0), "keep");
    EXPECT_TRUE(buffer.full);
}

TEST_F(TaskBufferTest, APasteThatDoesNotFitSays1046WithTheDay) {
    Put(Master(0), "long\tnote", TaskFlag::TaskUsed);
    ASSERT_TRUE(qln::CopyTask(buffer, Master(0)));
    // Fill the daily text so that text + entry + 3 reaches 830.
    const std::size_t now = qln::AreaLength(qln::DailyRows(day).text);
    // The entry has 9 characters, so the filler brings the text to 818, and 818 + 9 + 3 = 830 is
    // already refused. Measuring the length first takes in what the other rows occupy. Row 3 is
    // free, so no overwrite question comes before the message.
    ASSERT_TRUE(qln::ReplaceEntry(qln::DailyRows(day).text, 19,
                                  std::string(830 - 3 - buffer.entry.size() - now, 'n')));
    EXPECT_FALSE(qln::PasteTask(buffer, Daily(3), "6/15/26"));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 1046);
    EXPECT_EQ(boxes.Shown()[0].text, "Not enough space for 6/15/26.");
    EXPECT_EQ(day.dayheader[3], 0);
    EXPECT_TRUE(buffer.full);
}

TEST_F(TaskBufferTest, ClearBufferAsks886AndThePopUpFollowsTheBuffer) {
    EXPECT_FALSE(qln::ClearTaskBuffer(buffer)); // empty: nothing asked
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(qln::TaskPopupOpens(buffer, Daily(0))); // an empty row, an empty buffer
    Put(Daily(0), "one", TaskFlag::TaskUsed);
    ASSERT_TRUE(qln::CopyTask(buffer, Daily(0)));
    // The buffer holds one task, so a full one takes cut and copy off the menu, in line with the
    // beeps tested above. It also lets the pop-up open on an empty row such as 7, provided the row
    // is shown.
    const qln::TaskPopupItems items = qln::TaskPopupItemsFor(buffer);
    EXPECT_FALSE(items.cut);
    EXPECT_FALSE(items.copy);
    EXPECT_TRUE(items.paste);
    EXPECT_TRUE(items.clear);
    EXPECT_TRUE(qln::TaskPopupOpens(buffer, Daily(7)));
    EXPECT_FALSE(qln::TaskPopupOpens(buffer, Daily(7, false)));
    boxes.Answer({plat::IdYes});
    EXPECT_TRUE(qln::ClearTaskBuffer(buffer));
    EXPECT_EQ(boxes.Shown().back().stringId, 886);
    EXPECT_FALSE(buffer.full);
}

} // namespace
