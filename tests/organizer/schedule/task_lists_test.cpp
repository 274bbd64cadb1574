/*
 * Checks the master task list and the category and assignee names as files, then the rules for a
 * single task row. The file tests write exact bytes, load them into a `TaskLists`, and compare
 * either the loaded fields or the bytes of a following save. A file of the wrong size is moved
 * away before the list may be saved again; if that fails, a flag in `TaskLists` blocks the save.
 * The row tests work in memory on a flag byte, a task record and the shared text, which have to
 * change together.
 */
#include "organizer/schedule/task_lists.h"
#include "platform/kernel/file.h"
#include "platform/testing/message_box_recorder.h"
#include "tests/organizer/schedule/schedule_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;
using qln::testing::DayValue;
using qln::testing::ReadBytes;
using qln::testing::WriteBytes;

// A row of 22 bytes: two dates of three bytes with FF in the second, twelve bytes of assignee,
// category -1 at offset 18, priority at 19 and two more zeros.
const Bytes kResetTask = {0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0, 0,    0,    0,    0,
                          0,    0,    0,    0,    0,    0,    0, 0xFF, 0x00, 0x00, 0x00};

// 99 x 00, 90 reset records, then the text area: 95 x 7F, 00, 9904 x 00.
Bytes EmptyMasterBytes() {
    // The text starts at 99 + 90 * 22 = 2079 and takes 95 + 1 + 9904 = 10000 bytes, so the file
    // has 12079 bytes.
    Bytes r(99, 0);
    for (int t = 0; t < 90; ++t)
        r.insert(r.end(), kResetTask.begin(), kResetTask.end());
    r.insert(r.end(), 95, 0x7F);
    r.insert(r.end(), 1 + 9904, 0x00);
    return r;
}

struct TaskListsTest : ::testing::Test {
    qln::testing::DataDirectoryPrefix dir;
    qln::TaskLists lists;
    plat::testing::MessageBoxRecorder boxes;
};

TEST_F(TaskListsTest, TheInitialListsAreSavedAsTheirExactBytesAndReadBackUnchanged) {
    // A missing file is a normal start, not an error: no message may appear.
    qln::LoadMasterTasks(lists, dir.dir); // no files: the initial copies
    qln::LoadCategories(lists, dir.dir);
    ASSERT_TRUE(qln::SaveMasterTasks(lists, dir.dir));
    ASSERT_TRUE(qln::SaveCategories(lists, dir.dir));
    EXPECT_EQ(ReadBytes(dir.File("MASTERTK.QLN")), EmptyMasterBytes());
    EXPECT_EQ(ReadBytes(dir.File("CATEASSI.QLN")), Bytes(400, 0));
    EXPECT_TRUE(boxes.Shown().empty());

    // A filled list: load then save gives the same bytes.
    Bytes master = EmptyMasterBytes();
    // The flags start at byte 0 here, with no status byte before them as in a day record, so task
    // 7 has its flags at byte 7.
    master[7] = qln::TaskFlag::TaskUsed | qln::TaskFlag::TaskDetails | qln::TaskFlag::TaskDone;
    const Bytes task = {126, 5, 15, 126, 4, 1, 'E', 'v', 'a', 0, 0,
                        0,   0, 0,  0,   0, 0, 0,   1,   2,   0, 0};
    std::copy(task.begin(), task.end(), master.begin() + 99 + 22 * 7);
    // Seven empty entries put the title at index 7, and 7 + 1 + 87 keeps the total at 95
    // terminators. The tab inside the entry has to survive the round trip.
    const std::string text =
        std::string(7, '\x7f') + "Tax return\tbefore June\x7f" + std::string(87, '\x7f');
    std::memcpy(master.data() + 2079, text.data(), text.size());
    master[2079 + text.size()] = 0;
    std::fill(master.begin() + 2079 + static_cast<std::ptrdiff_t>(text.size()) + 1, master.end(),
              0);
    WriteBytes(dir.File("MASTERTK.QLN"), master);
    Bytes names(400, 0);
    // Two lists of 200 bytes share this file, categories first and assignees from byte 200, each
    // name followed by a tab. The zeroed buffer supplies the ending NUL that the copied length
    // leaves out.
    std::memcpy(names.data(), "Home\tWork\t", 10);
    std::memcpy(names.data() + 200, "Eva\tTom\t", 8);
    WriteBytes(dir.File("CATEASSI.QLN"), names);

    // A new object, so whatever it holds afterwards came from the files.
    qln::TaskLists again;
    qln::LoadMasterTasks(again, dir.dir);
    qln::LoadCategories(again, dir.dir);
    EXPECT_EQ(again.master.tasks[7].category, 1);
    EXPECT_STREQ(again.master.tasks[7].assign.data(), "Eva");
    ASSERT_TRUE(qln::SaveMasterTasks(again, dir.dir));
    ASSERT_TRUE(qln::SaveCategories(again, dir.dir));
    EXPECT_EQ(ReadBytes(dir.File("MASTERTK.QLN")), master);
    EXPECT_EQ(ReadBytes(dir.File("CATEASSI.QLN")), names);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(TaskListsTest, AFileOfTheWrongSizeIsSetAsideAndTheEmptyListUsed) {
    // The sizes lie just beside the accepted 12079 and 400 bytes, plus an empty file. The function
    // pointer lets one loop run both loaders.
    struct Case {
        std::string name;
        std::size_t size;
        void (*load)(qln::TaskLists&, const std::string&);
    } cases[] = {{"MASTERTK", 12078, qln::LoadMasterTasks},
                 {"MASTERTK", 12080, qln::LoadMasterTasks},
                 {"CATEASSI", 0, qln::LoadCategories},
                 {"CATEASSI", 401, qln::LoadCategories}};
    for (const auto& c : cases) {
        boxes.Clear();
        const Bytes damaged(c.size, 'x');
        WriteBytes(dir.File(c.name + ".QLN"), damaged);
        qln::TaskLists loaded;
        c.load(loaded, dir.dir);
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.name << c.size;
        EXPECT_EQ(boxes.Shown()[0].stringId, 4600);
        // The old bytes are kept under another extension, and with the original name free again
        // the list is not stuck and may be saved.
        EXPECT_EQ(ReadBytes(dir.File(c.name + ".bad")), damaged);
        EXPECT_FALSE(plat::FileExists(dir.File(c.name + ".QLN")));
        EXPECT_FALSE(loaded.masterStuck || loaded.namesStuck);
        EXPECT_EQ(loaded.master.tasks[0].category, -1);
        EXPECT_EQ(loaded.names.categories[0], '\0');
        // The next case may use the same base name and expects `.bad` to be free; a leftover would
        // hold the earlier case's bytes.
        plat::DeleteFile(dir.File(c.name + ".bad"));
    }

    // When it cannot be set aside it is never saved over.
    boxes.Clear();
    const Bytes damaged(5, 'x');
    WriteBytes(dir.File("MASTERTK.QLN"), damaged);
    // Occupies all ten names a damaged file could be moved to.
    for (const char* ext :
         {".bad", ".ba1", ".ba2", ".ba3", ".ba4", ".ba5", ".ba6", ".ba7", ".ba8", ".ba9"})
        WriteBytes(dir.File(std::string("MASTERTK") + ext), Bytes{});
    qln::TaskLists stuck;
    qln::LoadMasterTasks(stuck, dir.dir);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 4601);
    EXPECT_TRUE(stuck.masterStuck);
    // The save refuses because of `masterStuck`, and adds no second message to the one shown by
    // the load.
    EXPECT_FALSE(qln::SaveMasterTasks(stuck, dir.dir));
    EXPECT_EQ(ReadBytes(dir.File("MASTERTK.QLN")), damaged);
    EXPECT_EQ(boxes.Shown().size(), 1u); // told when it was read

    // A save that cannot write says so.
    boxes.Clear();
    qln::TaskLists lists;
    // These lists are not stuck, so the failure comes from the directory that does not exist, and
    // this one is reported.
    EXPECT_FALSE(qln::SaveCategories(lists, dir.File("MISSING\\")));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 4603);
}

TEST_F(TaskListsTest, DamagedContentIsBroughtIntoRange) {
    // The size is right, so the file is accepted without a message and the repair has to happen
    // field by field. Each byte is 0x78, or 120, far outside a month or a priority.
    Bytes master(12079, 'x'); // no NUL in the text, every task out of range
    WriteBytes(dir.File("MASTERTK.QLN"), master);
    WriteBytes(dir.File("CATEASSI.QLN"), Bytes(400, 'y'));
    qln::LoadMasterTasks(lists, dir.dir);
    qln::LoadCategories(lists, dir.dir);
    EXPECT_TRUE(boxes.Shown().empty());
    for (const qln::TodoStruct& task : lists.master.tasks) {
        EXPECT_TRUE(task.due.IsNoDate());
        EXPECT_EQ(task.priority, 0);
        EXPECT_EQ(task.assign[11], '\0');
    }
    // The file held no 7F at all; the load has to supply at least one entry end for each of the 90
    // tasks.
    EXPECT_GE(std::count(lists.master.text.begin(), lists.master.text.end(), '\x7f'), 90);
    EXPECT_EQ(lists.master.text.back(), '\0');
    // A final NUL in both lists keeps string reads inside their arrays.
    EXPECT_EQ(lists.names.categories.back(), '\0');
    EXPECT_EQ(lists.names.assignees.back(), '\0');
}

TEST(TaskRules, OverdueOnTheDueDayAndEveryLaterDay) {
    qln::TodoStruct task;
    qln::ResetTodoStruct(task);
    // Years count from 1900 and months from 0.
    task.due = {92, 2, 5}; // 5 March 1992
    // The later cases need the date compared as a whole: 28 February has a higher day than the 5th
    // yet is earlier, and 1 January 1993 has a lower month and day yet is later.
    struct Case {
        plat::TimeValue today;
        bool overdue;
    } cases[] = {{DayValue(1992, 3, 4), false}, {DayValue(1992, 3, 5), true},
                 {DayValue(1992, 3, 6), true},  {DayValue(1992, 2, 28), false},
                 {DayValue(1993, 1, 1), true},  {DayValue(1991, 12, 31), false}};
    for (const auto& c : cases)
        EXPECT_EQ(qln::IsOverdue(task, c.today), c.overdue) << c.today;
    // A reset task has no due date and so is not overdue.
    qln::ResetTodoStruct(task);
    EXPECT_FALSE(qln::IsOverdue(task, DayValue(2026, 6, 15)));
}

TEST(TaskRules, DetailsSetTwiceKeepTheFirstEnterDateAndClearingResetsTheRow) {
    qln::TaskDay day = qln::EmptyTaskRecord();
    qln::TaskNames names;
    // A reference into the record, so the calls below change the day's own flag byte.
    std::uint8_t& flags = day.dayheader[3];
    flags = qln::TaskFlag::TaskUsed;
    ASSERT_EQ(qln::ReplaceTitle(day.text, 3, "Call bank"), 1);
    qln::TaskDetails details{{126, 5, 20}, 2, 1, "Tom", "account 42"};
    // True tells that the row had no details before; the second call, on the same row, gives
    // false.
    EXPECT_TRUE(qln::EnterTaskDetails(flags, day.tasks[3], day.text, 3, details, names,
                                      DayValue(2026, 6, 1)));
    details.priority = 3;
    details.note.clear();
    // Entered again eight days later with the note removed: the new priority is taken, while the
    // enter date stays at 1 June and the title is kept.
    EXPECT_FALSE(qln::EnterTaskDetails(flags, day.tasks[3], day.text, 3, details, names,
                                       DayValue(2026, 6, 9)));
    EXPECT_EQ(day.tasks[3].enter, (qln::DateYMD{126, 5, 1}));
    EXPECT_EQ(day.tasks[3].due, (qln::DateYMD{126, 5, 20}));
    EXPECT_EQ(day.tasks[3].priority, 3);
    EXPECT_EQ(flags, qln::TaskFlag::TaskUsed | qln::TaskFlag::TaskDetails);
    EXPECT_EQ(qln::EntryText(day.text, 3), "Call bank");
    EXPECT_STREQ(names.assignees.data(), "Tom\t"); // added once

    // Clearing takes the flags, the record and the title together, so nothing of the old task is
    // left for the next one in this row.
    qln::ClearTaskRow(flags, day.tasks[3], day.text, 3);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(qln::EntryText(day.text, 3), "");
    EXPECT_TRUE(day.tasks[3].due.IsNoDate());
    EXPECT_EQ(day.tasks[3].category, -1);
}

} // namespace
