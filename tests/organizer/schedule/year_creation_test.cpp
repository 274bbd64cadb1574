/*
 * Tests year creation below the dialog window: the typed year and count go in as text, and an
 * outcome, messages, progress calls and files come out. `Create` passes the fixture's days, a
 * recording progress view and a callback that gathers year codes. Input is checked before any file
 * is made, an existing file is replaced only after a question, and a new year can turn a loaded
 * day without a file into an editable one. The last tests cover folders that cannot take the file
 * and the dialog's texts.
 */
#include "organizer/schedule/year_creation.h"

#include "common/year_files.h"
#include "platform/testing/message_box_recorder.h"
#include "schedule_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using qln::testing::DayValue;
using qln::testing::ReadBytes;
using qln::testing::WriteBytes;

// What the "Creating" dialog was told, one line per call.
class RecordingProgress : public qln::CreationProgressView {
public:
    // No separator is added: the space in "open Calendar" comes from the suffix itself.
    void Open(std::string_view suffix) override { told.push_back("open" + std::string(suffix)); }
    void Report(int percent, std::string_view text) override {
        told.push_back(std::to_string(percent) + " " + std::string(text));
    }
    void Close() override { told.push_back("close"); }
    std::vector<std::string> told;
};

class YearCreationTest : public ::testing::Test, public qln::testing::ScheduleFixture {
protected:
    qln::CreateYearsOutcome Create(qln::YearFileKind kind, std::string_view year,
                                   std::string_view count) {
        // `created` and `progress` keep growing over several calls in one test, so expected values
        // have to cover the whole sequence.
        return qln::CreateYearsFromDialog(days, kind, year, count, &progress,
                                          [this](int code) { created.push_back(code); });
    }
    std::size_t Files() const { return dir.FileCount(); }

    plat::testing::MessageBoxRecorder boxes;
    RecordingProgress progress;
    std::vector<int> created;
};

TEST_F(YearCreationTest, Creating2026GivesTheTwoYearFiles) {
    EXPECT_EQ(Create(qln::YearFileKind::Calendar, "2026", "1"), qln::CreateYearsOutcome::Close);
    EXPECT_EQ(Create(qln::YearFileKind::Calls, "2026", "1"), qln::CreateYearsOutcome::Close);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(ReadBytes(dir.File("QLNCAL126.QLN")).size(), 549000u);
    EXPECT_EQ(ReadBytes(dir.File("CALL126.QLN")).size(), 366000u);
    // The same code twice, once for each kind of file.
    EXPECT_EQ(created, (std::vector<int>{126, 126}));
    // The figures fit a report every 72 of 366 records, rounded down: 72 gives 19, 144 gives 39
    // and 360 gives 98. There is no report of 100 before the close.
    const std::vector<std::string> steps = {"0 0% Completed",   "19 19% Completed",
                                            "39 39% Completed", "59 59% Completed",
                                            "78 78% Completed", "98 98% Completed"};
    std::vector<std::string> expected = {"open Calendar"};
    expected.insert(expected.end(), steps.begin(), steps.end());
    expected.push_back("close");
    expected.push_back("open Call");
    expected.insert(expected.end(), steps.begin(), steps.end());
    expected.push_back("close");
    EXPECT_EQ(progress.told, expected);
}

TEST_F(YearCreationTest, YearsAndCountsTheDialogAccepts) {
    // File names carry the year less 1900, so 2105 becomes 205. Of the two-digit years, 92 is read
    // as 1992, while 70 and 26 are read as 2070 and 2026. Spaces around the number are ignored.
    struct Case {
        const char* year;
        const char* count;
        std::vector<std::string> files;
    } cases[] = {
        {"1971", "1", {"QLNCAL71.QLN"}},
        {"2105", "1", {"QLNCAL205.QLN"}},
        {"2104", "2", {"QLNCAL204.QLN", "QLNCAL205.QLN"}},
        {"92", "2", {"QLNCAL92.QLN", "QLNCAL93.QLN"}},
        {"98", "2", {"QLNCAL98.QLN", "QLNCAL99.QLN"}},
        {"70", "1", {"QLNCAL170.QLN"}},
        {"26", "1", {"QLNCAL126.QLN"}},
        {" 1999 ", "1", {"QLNCAL99.QLN"}},
    };
    for (const auto& c : cases) {
        // A directory of its own for each case: several cases make the same file, such as
        // QLNCAL99.QLN, and in a shared directory the second would bring up the overwrite
        // question.
        qln::testing::ScheduleFixture fresh;
        // Creation also has to work without a progress view and without a callback.
        qln::CreateYearsOutcome outcome = qln::CreateYearsFromDialog(
            fresh.days, qln::YearFileKind::Calendar, c.year, c.count, nullptr);
        EXPECT_EQ(outcome, qln::CreateYearsOutcome::Close) << c.year;
        for (const auto& name : c.files)
            EXPECT_EQ(ReadBytes(fresh.dir.File(name)).size(), 549000u) << c.year << " " << name;
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(YearCreationTest, YearsAndCountsOutsideTheRangeGetAMessageAndKeepTheDialog) {
    // 3102 is the message for the year and 3103 the one for the count, which may be 1 or 2. A
    // starting year of 2105 with a count of 2 fails on the year, because the last one would be
    // 2106.
    struct Case {
        const char* year;
        const char* count;
        int id;
    } cases[] = {
        {"1970", "1", 3102},
        {"2106", "1", 3102},
        {"2105", "2", 3102},
        {"1500", "1", 3102},
        {"-5", "1", 3102},
        {"99", "1", 3102},
        {"2026", "3", 3103},
        {"2026", "0", 3103},
        {"2026", "-1", 3103},
        {"2026", "x", 3103},
        // Not a number, or 0 (not read as 2000): told like any year outside the range.
        {"0", "1", 3102},
        {"abc", "1", 3102},
        {"", "1", 3102},
        {"20x6", "1", 3102},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        EXPECT_EQ(Create(qln::YearFileKind::Calendar, c.year, c.count),
                  qln::CreateYearsOutcome::KeepOpen)
            << c.year << " " << c.count;
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.year << " " << c.count;
        EXPECT_EQ(boxes.Shown()[0].stringId, c.id) << c.year << " " << c.count;
    }
    // Also covers 2105 with a count of 2: its first year is valid, yet it must not be created
    // before the range is found to be exceeded.
    EXPECT_EQ(Files(), 0u);
    EXPECT_TRUE(created.empty());
    boxes.Clear();
    // Another kind of file, to show that the range and its message are not particular to the
    // calendar.
    Create(qln::YearFileKind::Calls, "1970", "1");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Year files can be created for the years 1971 to 2105 only.");
    EXPECT_EQ(boxes.Shown()[0].style, plat::MbOk | plat::MbIconWarning);
}

TEST_F(YearCreationTest, OverwritingAsksFirst) {
    struct Case {
        qln::YearFileKind kind;
        std::string name;
        unsigned style;
        std::size_t size;
    } cases[] = {
        {qln::YearFileKind::Calendar, "QLNCAL126.QLN", plat::MbOkCancel | plat::MbIconQuestion,
         549000},
        {qln::YearFileKind::Calls, "CALL126.QLN",
         plat::MbOkCancel | plat::MbIconQuestion | plat::MbSystemModal, 366000},
        {qln::YearFileKind::Tasks, "QLTASK126.QLN",
         plat::MbOkCancel | plat::MbIconQuestion | plat::MbSystemModal, 475800},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File(c.name);
        // A length and content that no new year file has, so both a kept and a replaced file can
        // be recognised.
        const Bytes old(1234, 0x42);
        WriteBytes(path, old);

        boxes.Clear();
        boxes.Answer({plat::IdCancel});
        // Declining is no input error: the dialog closes just as after a creation, and the file
        // keeps its old bytes.
        EXPECT_EQ(Create(c.kind, "2026", "1"), qln::CreateYearsOutcome::Close);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].stringId, 130);
        EXPECT_EQ(boxes.Shown()[0].text, "File Existed. OK for Overwrite");
        EXPECT_EQ(boxes.Shown()[0].caption, path);
        EXPECT_EQ(boxes.Shown()[0].style, c.style);
        EXPECT_EQ(ReadBytes(path), old);

        boxes.Clear();
        boxes.Answer({plat::IdOk});
        EXPECT_EQ(Create(c.kind, "2026", "1"), qln::CreateYearsOutcome::Close);
        EXPECT_EQ(boxes.Shown().size(), 1u);
        // The size alone proves the replacement, as the old file had 1234 bytes.
        EXPECT_EQ(ReadBytes(path).size(), c.size);
    }
    EXPECT_EQ(created, (std::vector<int>{126, 126, 126})); // only the overwritten ones
}

TEST_F(YearCreationTest, CreatingTheYearOfADayWithoutAFileMakesItEditable) {
    // Loading from a missing year gives 0 but still keeps the day's date, which the creation below
    // is matched against.
    ASSERT_EQ(qln::LoadCalendarDay(days, DayValue(2027, 5, 1)), 0);
    ASSERT_EQ(qln::LoadCallDay(days, DayValue(2027, 5, 1)), 0);
    ASSERT_EQ(days.calendar.state, qln::kDayNoFile);
    boxes.Clear();
    // Another year than the loaded day's, so the state must not change.
    Create(qln::YearFileKind::Calendar, "2026", "1");
    EXPECT_EQ(days.calendar.state, qln::kDayNoFile);
    // 2026 exists by now, so this call also asks about overwriting; the clear below drops that
    // message.
    Create(qln::YearFileKind::Calendar, "2026", "2"); // 2027 among them
    boxes.Clear();
    EXPECT_EQ(days.calendar.state, qln::kDayEditable);
    // Each kind has its own state: a new calendar file does not open the calls of the same day.
    EXPECT_EQ(days.calls.state, qln::kDayNoFile);
    Create(qln::YearFileKind::Calls, "2027", "1");
    EXPECT_EQ(days.calls.state, qln::kDayEditable);

    // What is typed now lands in the new file on the loaded day.
    days.calendar.day.dayheader[0] = qln::SlotFlag::Use;
    ASSERT_EQ(qln::SaveCalendarDay(days), 1);
    // January to April 2027 have 120 days, so 1 May is record 120. The added 1 skips the status
    // byte and reaches the first slot's flag, at byte 180001.
    EXPECT_EQ(ReadBytes(dir.File("QLNCAL127.QLN"))[120 * 1500 + 1], qln::SlotFlag::Use);

    // The task windows' day likewise, with its own year.
    ASSERT_EQ(qln::LoadTaskDay(days, DayValue(2028, 1, 2)), 0);
    ASSERT_EQ(days.tasks.state, qln::kDayNoFile);
    boxes.Clear();
    EXPECT_EQ(Create(qln::YearFileKind::Tasks, "2027", "1"), qln::CreateYearsOutcome::Close);
    EXPECT_EQ(days.tasks.state, qln::kDayNoFile);
    EXPECT_EQ(Create(qln::YearFileKind::Tasks, "2028", "1"), qln::CreateYearsOutcome::Close);
    EXPECT_EQ(days.tasks.state, qln::kDayEditable);
    EXPECT_EQ(ReadBytes(dir.File("QLTASK128.QLN")).size(), 475800u);
    EXPECT_EQ(progress.told.front(), "open Calendar");
    // One creation leaves eight entries, the opening, six reports and the close, so the eighth
    // from the end is the last opening.
    EXPECT_EQ(progress.told[progress.told.size() - 8], "open Task");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(YearCreationTest, CreationThatCannotWriteSaysSo) {
    // A data directory that is not there fails the disk-space test first.
    days.dataDirectory = "C:\\NOWHERE\\";
    EXPECT_EQ(Create(qln::YearFileKind::Calls, "2026", "1"), qln::CreateYearsOutcome::KeepOpen);
    // A present folder that refuses new files.
    const auto locked = dir.Host() / "locked";
    // Made in lower case on the host and reached below as `LOCKED`, which relies on the path
    // lookup ignoring case.
    std::filesystem::create_directory(locked);
    // Read and execute without write: the folder can be entered and listed, but takes no new file.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    boxes.Clear();
    const std::string path = dir.File("LOCKED\\CALL126.QLN");
    // Called directly, without the checks made for the dialog, so the failure comes from creating
    // the file. Root is not bound by the permission bits and succeeds, hence the two expected
    // results.
    EXPECT_EQ(qln::CreateCallYear(path, &progress), geteuid() == 0 ? 1 : 0);
    if (geteuid() != 0) {
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].stringId, 3107);
        EXPECT_EQ(boxes.Shown()[0].text, "Could not create " + path + ".");
        // The progress view has to be closed on failure too, or it would stay on the screen.
        EXPECT_EQ(progress.told.back(), "close");
    }
    // An ordinary user cannot delete entries in a folder without write permission, so it is given
    // back before the fixture ends.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST(YearCreationDialog, DefaultsAndCaptions) {
    auto defaults = qln::CreateYearsDialogDefaults(DayValue(2026, 12, 22));
    EXPECT_EQ(defaults.year, "2026");
    EXPECT_EQ(defaults.count, "1");
    // Only the last word of the caption changes with the kind; for the calendar the text stays as
    // it is.
    EXPECT_EQ(qln::CreateYearsCaption("Create Calendar", qln::YearFileKind::Calls), "Create Call");
    EXPECT_EQ(qln::CreateYearsCaption("Create Calendar", qln::YearFileKind::Tasks), "Create Task");
    EXPECT_EQ(qln::CreateYearsCaption("Create Calendar", qln::YearFileKind::Calendar),
              "Create Calendar");
    // 183 of 366 is exactly half.
    EXPECT_EQ(qln::CompletionText(183, 366), "50% Completed");
}

} // namespace
