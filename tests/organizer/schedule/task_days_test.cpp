/*
 * Drives the load and save of one day's tasks through real year files in a fresh data directory. A
 * test creates the file, loads a day into `days.tasks`, changes it in memory and saves it, then
 * compares raw bytes on disk with the expected record. The state held in `days.tasks` decides what
 * a load or save may do: whether it writes, whether it marks the record in use and whether the
 * user gets a message.
 */
#include "common/year_files.h"
#include "organizer/schedule/schedule_days.h"
#include "platform/testing/message_box_recorder.h"
#include "schedule_test_support.h"
#include "tests/support/entry_text.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using qln::testing::DayValue;
using qln::testing::ReadBytes;
using qln::testing::SetText;
using qln::testing::TextOf;

class TaskDaysTest : public ::testing::Test, public qln::testing::ScheduleFixture {
protected:
    std::string Tasks(int yearCode) { return qln::TaskFileOf(days, yearCode); }
    Bytes RecordBytes(int yearCode, int index) {
        // The file must already exist at full length, as the slice is taken without a length
        // check.
        Bytes all = ReadBytes(Tasks(yearCode));
        return Bytes(all.begin() + index * 1300, all.begin() + (index + 1) * 1300);
    }
    plat::testing::MessageBoxRecorder boxes;
};

TEST_F(TaskDaysTest, ADayIsLoadedMarkedInUseAndSavedIntoItsOwnRecord) {
    ASSERT_TRUE(qln::WriteTaskYearFile(Tasks(126)));
    EXPECT_EQ(Tasks(126), dir.File("QLTASK126.QLN"));
    // Taken before any load has put its mark in the file, so it can serve as the pattern of an
    // untouched record.
    const Bytes empty = RecordBytes(126, 0);
    // Records count from 0: January to May 2026 have 151 days, so 15 June is day 166 and record
    // 165.
    const auto june15 = DayValue(2026, 6, 15); // record 165
    {
        auto file = qln::YearFile::Open(Tasks(126), qln::kTaskDaySize);
        qln::TaskDay day = qln::EmptyTaskRecord();
        day.dayheader[0] = qln::TaskFlag::TaskUsed;
        // Each entry ends in 7F. One title's terminator plus 69 more keeps the text at 70 entries.
        SetText(day.text, "Water plants\x7f" + std::string(69, '\x7f'));
        ASSERT_TRUE(qln::WriteTaskRecord(*file, 165, day));
    }
    ASSERT_EQ(qln::LoadTaskDay(days, june15), 1);
    EXPECT_EQ(days.tasks.key, (qln::DayKey{126, 165}));
    EXPECT_EQ(days.tasks.state, qln::kDayEditable);
    EXPECT_EQ(qln::EntryText(days.tasks.day.text, 0), "Water plants");
    // The mark is already on disk after the load, before anything is saved.
    EXPECT_EQ(RecordBytes(126, 165)[0], qln::DayStatus::InUse);

    days.tasks.day.dayheader[1] = qln::TaskFlag::TaskUsed;
    days.tasks.day.tasks[1].priority = 2;
    ASSERT_EQ(qln::ReplaceTitle(days.tasks.day.text, 1, "Pay rent"), 1);
    int commits = 0;
    days.commitDailyTaskRow = [&] { ++commits; };
    ASSERT_EQ(qln::SaveTaskDay(days), 1);
    EXPECT_EQ(commits, 1);
    // Starting from the empty record also requires byte 0, the in-use mark, to be cleared by the
    // save.
    Bytes expected = empty;
    expected[1] = expected[2] = 0x01;
    // Tasks start at byte 30 and take 22 bytes each, priority at offset 19: task 1 has it at byte
    // 71. The text follows at 470, which is 30 + 20 * 22.
    expected[30 + 22 + 19] = 2;
    const std::string text = "Water plants\x7fPay rent\x7f" + std::string(68, '\x7f');
    std::copy(text.begin(), text.end(), expected.begin() + 470);
    EXPECT_EQ(RecordBytes(126, 165), expected);
    // The neighbours would show a record index that is off by one.
    EXPECT_EQ(RecordBytes(126, 164), empty);
    EXPECT_EQ(RecordBytes(126, 166), empty);

    qln::TaskDay looked;
    ASSERT_TRUE(qln::ReadTaskDay(days, june15, looked));
    EXPECT_EQ(qln::EntryText(looked.text, 1), "Pay rent");
    EXPECT_TRUE(boxes.Shown().empty());
}

// A failed load leaves nothing a save could write over the day's real tasks.
TEST_F(TaskDaysTest, MissingYearFileShowsItsMessageAndNothingIsSavedOverAnotherDay) {
    ASSERT_TRUE(qln::WriteTaskYearFile(Tasks(126)));
    const Bytes before = ReadBytes(Tasks(126));
    // Stands for a day left in memory; the failed load has to wipe it.
    days.tasks.day.dayheader[0] = qln::TaskFlag::TaskUsed;
    EXPECT_EQ(qln::LoadTaskDay(days, DayValue(2027, 1, 4)), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 839);
    EXPECT_EQ(boxes.Shown()[0].text, "Please go to Task Menu to create TASK FILE first.");
    EXPECT_EQ(boxes.Shown()[0].style, plat::MbOk | plat::MbIconWarning);
    EXPECT_EQ(days.tasks.state, qln::kDayNoFile);
    EXPECT_EQ(days.tasks.day.dayheader[0], 0);
    EXPECT_EQ(TextOf(days.tasks.day.text), std::string(70, '\x7f'));
    EXPECT_EQ(days.tasks.day.tasks[0].category, -1);
    boxes.Clear();
    // With the state at `kDayNoFile` a save reports success without writing, asking or creating
    // the missing file.
    EXPECT_EQ(qln::SaveTaskDay(days), 1); // nothing to do
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(ReadBytes(Tasks(126)), before);
    EXPECT_FALSE(plat::FileExists(Tasks(127)));
}

// The window's first load is quiet; the day then becomes editable, so what is
// typed is saved, and without a year file the user is told.
TEST_F(TaskDaysTest, QuietlyLoadedDayIsEditableAfterwards) {
    days.tasks.state = qln::kDayQuietLoad;
    EXPECT_EQ(qln::LoadTaskDay(days, DayValue(2026, 12, 22)), 0);
    EXPECT_TRUE(boxes.Shown().empty());
    days.tasks.state = qln::kDayEditable; // as the window does afterwards
    days.tasks.day.dayheader[0] = qln::TaskFlag::TaskUsed;
    SetText(days.tasks.day.text, "Cards\x7f" + std::string(69, '\x7f'));
    // Unlike the no-file state, an editable day makes the save try the file, so its absence is now
    // an error with a message that begins with the path.
    EXPECT_EQ(qln::SaveTaskDay(days), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 3109);
    EXPECT_EQ(boxes.Shown()[0].text.substr(0, Tasks(126).size()), Tasks(126));

    ASSERT_TRUE(qln::WriteTaskYearFile(Tasks(126)));
    days.tasks.state = qln::kDayQuietLoad;
    ASSERT_EQ(qln::LoadTaskDay(days, DayValue(2026, 12, 22)), 1);
    // 22 December 2026 is day 356, hence record 355.
    EXPECT_EQ(RecordBytes(126, 355)[0], 0); // no in-use mark
    days.tasks.state = qln::kDayEditable;
    days.tasks.day.dayheader[0] = qln::TaskFlag::TaskUsed;
    SetText(days.tasks.day.text, "Cards\x7f" + std::string(69, '\x7f'));
    ASSERT_EQ(qln::SaveTaskDay(days), 1);
    EXPECT_EQ(RecordBytes(126, 355)[1], qln::TaskFlag::TaskUsed);
}

} // namespace
