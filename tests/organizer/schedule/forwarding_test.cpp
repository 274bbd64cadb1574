/*
 * Moves the unfinished rows of one day to another in the call and task year files and checks what
 * the files hold afterwards, for a single forward, the automatic one and the forward of the day on
 * show. The tests write day records with Put, run the forward and read the records back with Get,
 * or compare the whole file's bytes where nothing may change. Put and Get open the file anew each
 * time, so they see what reached the file and not the day held in `days`. A year file has to exist
 * before Put can open it, so Create comes first.
 */
#include "organizer/schedule/forwarding.h"

#include "common/year_files.h"
#include "organizer/base/settings.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "platform/kernel/file.h"
#include "platform/testing/message_box_recorder.h"
#include "schedule_test_support.h"
#include "tests/support/entry_text.h"
#include "tests/support/time_zone.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using qln::testing::DayValue;
using qln::testing::ReadBytes;

// One day's rows as the tests write and read them: flags and entry texts.
struct Rows {
    // All three vectors must keep 20 elements: Put copies the flags whole into the record's header
    // and indexes the priorities up to 19. A flag byte of 0 is a free row.
    std::vector<std::uint8_t> flags = std::vector<std::uint8_t>(20, 0);
    std::vector<std::string> texts = std::vector<std::string>(20);
    std::vector<int> priorities = std::vector<int>(20, 0); // tasks only
};

// Runs the same steps for calls and tasks by passing the kind along; the kind picks the file name,
// the record size and the record type. The recorder takes the message boxes, so a test can also
// check that none was shown.
class ForwardingTest : public ::testing::Test, public qln::testing::ScheduleFixture {
protected:
    std::string File(qln::ForwardKind kind, int code) {
        return kind == qln::ForwardKind::Calls ? qln::CallFileOf(days, code)
                                               : qln::TaskFileOf(days, code);
    }
    void Create(qln::ForwardKind kind, int code) {
        ASSERT_TRUE(kind == qln::ForwardKind::Calls ? qln::WriteCallYearFile(File(kind, code))
                                                    : qln::WriteTaskYearFile(File(kind, code)));
    }
    // Ends every row's text with 0x7F, the empty ones too, because a row is found by counting
    // these marks: "a", "", "b" becomes a 7F 7F b 7F, and "b" is still row 2.
    static std::string TextOfRows(const Rows& rows) {
        std::string text;
        for (const std::string& t : rows.texts)
            text += t + "\x7f";
        return text;
    }
    // Replaces the whole day: it starts from an empty record, so nothing of an earlier Put to the
    // same day is left. A failing ASSERT leaves only this helper; the test that called it runs on.
    void Put(qln::ForwardKind kind, plat::TimeValue day, const Rows& rows) {
        const qln::DayKey key = qln::DayKeyOf(day);
        if (kind == qln::ForwardKind::Calls) {
            auto file = qln::YearFile::Open(File(kind, key.yearCode), qln::kCallDaySize);
            ASSERT_TRUE(file);
            qln::CallDay d = qln::EmptyCallRecord();
            std::copy(rows.flags.begin(), rows.flags.end(), d.callheader.begin());
            // A call day's text has 10 more entries behind its 20 rows, left empty here, which
            // makes 30 end marks.
            qln::testing::SetText(d.text, TextOfRows(rows) + std::string(10, '\x7f'));
            ASSERT_TRUE(qln::WriteCallRecord(*file, key.index, d));
        } else {
            auto file = qln::YearFile::Open(File(kind, key.yearCode), qln::kTaskDaySize);
            ASSERT_TRUE(file);
            qln::TaskDay d = qln::EmptyTaskRecord();
            std::copy(rows.flags.begin(), rows.flags.end(), d.dayheader.begin());
            for (int r = 0; r < 20; ++r)
                d.tasks[static_cast<std::size_t>(r)].priority =
                    static_cast<std::uint8_t>(rows.priorities[static_cast<std::size_t>(r)]);
            // A task day's text has 50 entries behind the rows, so 70 end marks in all.
            qln::testing::SetText(d.text, TextOfRows(rows) + std::string(50, '\x7f'));
            ASSERT_TRUE(qln::WriteTaskRecord(*file, key.index, d));
        }
    }
    // Reads the day from the file, not from `days`. The status byte is handed out only if asked
    // for, and priorities stay 0 for calls. A file that can't be opened or read fails an EXPECT,
    // and the test goes on.
    Rows Get(qln::ForwardKind kind, plat::TimeValue day, std::uint8_t* status = nullptr) {
        Rows rows;
        const qln::DayKey key = qln::DayKeyOf(day);
        // Generic, because the two record types name their headers differently; text and status
        // have the same names in both, so only the header is passed separately.
        auto read = [&](auto& d, auto& header, bool ok) {
            EXPECT_TRUE(ok);
            for (int r = 0; r < 20; ++r) {
                rows.flags[static_cast<std::size_t>(r)] = header[static_cast<std::size_t>(r)];
                rows.texts[static_cast<std::size_t>(r)] =
                    qln::EntryText(d.text, static_cast<std::size_t>(r));
            }
            if (status) *status = d.status;
        };
        if (kind == qln::ForwardKind::Calls) {
            auto file = qln::YearFile::Open(File(kind, key.yearCode), qln::kCallDaySize, false);
            qln::CallDay d;
            // The record is passed by reference and filled while the third argument is worked out,
            // so the lambda's body already sees the data. Testing `file` first keeps a file that
            // didn't open from being dereferenced.
            read(d, d.callheader, file && qln::ReadCallRecord(*file, key.index, d));
        } else {
            auto file = qln::YearFile::Open(File(kind, key.yearCode), qln::kTaskDaySize, false);
            qln::TaskDay d;
            read(d, d.dayheader, file && qln::ReadTaskRecord(*file, key.index, d));
            for (int r = 0; r < 20; ++r)
                rows.priorities[static_cast<std::size_t>(r)] =
                    d.tasks[static_cast<std::size_t>(r)].priority;
        }
        return rows;
    }
    // The bit that keeps a row from being forwarded; calls and tasks have different ones.
    static std::uint8_t Done(qln::ForwardKind kind) {
        return kind == qln::ForwardKind::Calls ? qln::CallFlag::CallDone : qln::TaskFlag::TaskDone;
    }
    static constexpr qln::ForwardKind kKinds[] = {qln::ForwardKind::Calls, qln::ForwardKind::Tasks};

    plat::testing::MessageBoxRecorder boxes;
};

// Source rows 0 (done), 2 and 5; target rows 0 and 1 used.
TEST_F(ForwardingTest, UnfinishedRowsMoveIntoTheFreeRowsWithTheirNotesAndRecords) {
    for (qln::ForwardKind kind : kKinds) {
        // Year codes count from 1900, so 126 is 2026.
        Create(kind, 126);
        const auto source = DayValue(2026, 6, 13);
        const auto target = DayValue(2026, 6, 15);
        const std::uint8_t used = 0x01;
        Rows src;
        // Used but done, so this row has to stay where it is.
        src.flags[0] = used | Done(kind);
        src.texts[0] = "done";
        // The extra bit 0x20 shows that the flag byte moves whole and isn't reset to plain "used".
        src.flags[2] = used | 0x20;
        // The tab parts the title from the note; both have to arrive.
        src.texts[2] = "second\tits note";
        src.priorities[2] = 3;
        src.flags[5] = used;
        src.texts[5] = "fifth";
        src.priorities[5] = 1;
        Put(kind, source, src);
        Rows dst;
        dst.flags[0] = dst.flags[1] = used;
        dst.texts[0] = "there";
        dst.texts[1] = "also";
        Put(kind, target, dst);

        // The calls' day in memory is the source: it is left as it was.
        days.calls.key = qln::DayKeyOf(source);
        // A value the source record in the file doesn't hold, so a reload or a change of the day
        // in memory would show.
        days.calls.day.callheader[2] = 0x77;

        // Two rows move, yet the result is 1: it tells that the day was forwarded and doesn't
        // count rows.
        ASSERT_EQ(qln::ForwardDay(days, kind, source, target), 1);
        // Starting at 0xFF, a 0 further down can only come from the record that Get read. It shows
        // that neither day is left marked as in use.
        std::uint8_t srcStatus = 0xFF, dstStatus = 0xFF;
        const Rows after = Get(kind, source, &srcStatus);
        const Rows into = Get(kind, target, &dstStatus);
        EXPECT_EQ(srcStatus, 0);
        EXPECT_EQ(dstStatus, 0);
        EXPECT_EQ(after.flags[0], used | Done(kind));
        EXPECT_EQ(after.texts[0], "done");
        // A moved row loses its flags, text and priority in the source, or the entry would stand
        // on both days.
        EXPECT_EQ(after.flags[2], 0);
        EXPECT_EQ(after.texts[2], "");
        EXPECT_EQ(after.flags[5], 0);
        EXPECT_EQ(after.priorities[2], 0);
        EXPECT_EQ(into.texts[0], "there");
        EXPECT_EQ(into.texts[1], "also");
        // Target rows 0 and 1 are taken, so source rows 2 and 5 go to rows 2 and 3: the first free
        // rows, in the order of the source.
        EXPECT_EQ(into.flags[2], used | 0x20);
        EXPECT_EQ(into.texts[2], "second\tits note");
        EXPECT_EQ(into.flags[3], used);
        EXPECT_EQ(into.texts[3], "fifth");
        EXPECT_EQ(into.flags[4], 0);
        if (kind == qln::ForwardKind::Tasks) {
            EXPECT_EQ(into.priorities[2], 3);
            EXPECT_EQ(into.priorities[3], 1);
        }
        EXPECT_EQ(days.calls.day.callheader[2], 0x77);

        // Onto itself: nothing.
        const Bytes before = ReadBytes(File(kind, 126));
        // An hour later is another time value but the same day, so it is the days that must be
        // compared.
        EXPECT_EQ(qln::ForwardDay(days, kind, target, target + 3600), 0);
        EXPECT_EQ(ReadBytes(File(kind, 126)), before);
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

// Every early stop leaves both status bytes as they were.
TEST_F(ForwardingTest, AStopPutsBackTheStatusBytesAndMovesNothing) {
    for (qln::ForwardKind kind : kKinds) {
        Create(kind, 126);
        const auto source = DayValue(2026, 3, 1);
        const auto target = DayValue(2026, 3, 2);
        Rows src;
        src.flags[0] = 0x01;
        src.texts[0] = "stays";
        Put(kind, source, src);
        Rows full;
        for (int r = 0; r < 20; ++r) {
            full.flags[static_cast<std::size_t>(r)] = 0x01;
            full.texts[static_cast<std::size_t>(r)] = "x";
        }
        Put(kind, target, full);
        // Comparing the whole file covers the rows and the status bytes of both days at once.
        const Bytes before = ReadBytes(File(kind, 126));
        EXPECT_EQ(qln::ForwardDay(days, kind, source, target), 0); // full target
        EXPECT_EQ(ReadBytes(File(kind, 126)), before);

        // A target in use.
        Put(kind, target, Rows{});
        auto file = qln::YearFile::Open(File(kind, 126), kind == qln::ForwardKind::Calls
                                                             ? qln::kCallDaySize
                                                             : qln::kTaskDaySize);
        ASSERT_TRUE(file->WriteStatus(qln::DayKeyOf(target).index, qln::DayStatus::InUse));
        // Taken after the mark was written, because the forward must leave another user's mark
        // standing as well.
        const Bytes inUse = ReadBytes(File(kind, 126));
        EXPECT_EQ(qln::ForwardDay(days, kind, source, target), 0);
        EXPECT_EQ(ReadBytes(File(kind, 126)), inUse);
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ForwardingTest, AMissingYearFileIsToldForSourceAndForAChosenTarget) {
    struct Case {
        qln::ForwardKind kind;
        int id;
        const char* text;
    } cases[] = {
        {qln::ForwardKind::Calls, 837, "Please go to CALL MENU to create CALL FILE first."},
        {qln::ForwardKind::Tasks, 839, "Please go to Task Menu to create TASK FILE first."}};
    for (const auto& c : cases) {
        boxes.Clear();
        // No year file exists yet, so the source day is what stops this call. The next one finds
        // 2026 but no 2027 and stops at the target. Together they leave the two boxes counted
        // below.
        EXPECT_EQ(qln::ForwardDay(days, c.kind, DayValue(2026, 12, 30), DayValue(2027, 1, 2)), 0);
        Create(c.kind, 126);
        Rows src;
        src.flags[0] = 0x01;
        src.texts[0] = "stays";
        Put(c.kind, DayValue(2026, 12, 30), src);
        const Bytes before = ReadBytes(File(c.kind, 126));
        EXPECT_EQ(qln::ForwardDay(days, c.kind, DayValue(2026, 12, 30), DayValue(2027, 1, 2)), 0);
        ASSERT_EQ(boxes.Shown().size(), 2u);
        for (const auto& shown : boxes.Shown()) {
            EXPECT_EQ(shown.stringId, c.id);
            EXPECT_EQ(shown.text, c.text);
            EXPECT_EQ(shown.style, plat::MbOk | plat::MbIconStop);
        }
        // The target was missing, so the source row must not have been taken out.
        EXPECT_EQ(ReadBytes(File(c.kind, 126)), before);
        // The automatic forward stops there without a word.
        boxes.Clear();
        EXPECT_EQ(
            qln::ForwardDay(days, c.kind, DayValue(2026, 12, 30), DayValue(2027, 1, 2), false), 0);
        EXPECT_TRUE(boxes.Shown().empty());
    }
}

TEST_F(ForwardingTest, AutoForwardTakesTheLastThreeDaysAcrossTheYearEnd) {
    const auto today = DayValue(2027, 1, 2);
    Create(qln::ForwardKind::Tasks, 126);
    Create(qln::ForwardKind::Tasks, 127);
    // Seen from 2 January, these lie four, three, two and one days back. The first is outside the
    // three days taken and must stay.
    const plat::TimeValue sources[] = {DayValue(2026, 12, 29), DayValue(2026, 12, 30),
                                       DayValue(2026, 12, 31), DayValue(2027, 1, 1)};
    for (int i = 0; i < 4; ++i) {
        Rows r;
        r.flags[0] = 0x01;
        r.texts[0] = "from " + std::to_string(i);
        Put(qln::ForwardKind::Tasks, sources[i], r);
    }
    // Set to a day other than today, so the check after the call shows that AutoForward itself
    // moved it.
    days.taskDay = sources[0];
    EXPECT_EQ(qln::AutoForward(days, qln::ForwardKind::Tasks, today), 3);
    EXPECT_EQ(days.taskDay, today);
    const Rows into = Get(qln::ForwardKind::Tasks, today);
    // The oldest day is forwarded first, so its row gets the first free place: 30 December, 31
    // December, 1 January.
    EXPECT_EQ(into.texts[0], "from 1");
    EXPECT_EQ(into.texts[1], "from 2");
    EXPECT_EQ(into.texts[2], "from 3");
    EXPECT_EQ(Get(qln::ForwardKind::Tasks, sources[0]).texts[0], "from 0");
    EXPECT_TRUE(boxes.Shown().empty());

    // Without the previous year's file the run ends at the first step.
    ASSERT_EQ(plat::DeleteFile(File(qln::ForwardKind::Tasks, 126)), plat::FileError::None);
    Rows r;
    r.flags[0] = 0x01;
    r.texts[0] = "new year's day";
    Put(qln::ForwardKind::Tasks, sources[3], r);
    // The run starts with 30 December, whose file is gone, so 1 January is not reached although
    // its own file is there. Unlike a missing target, a missing source is told here.
    EXPECT_EQ(qln::AutoForward(days, qln::ForwardKind::Tasks, today), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 839);
    EXPECT_EQ(boxes.Shown()[0].style, plat::MbOk | plat::MbIconStop);
    EXPECT_EQ(Get(qln::ForwardKind::Tasks, sources[3]).texts[0], "new year's day");
    EXPECT_EQ(days.taskDay, today);
}

// On 29 March 2026 the clocks in Berlin go forward and the day has 23 hours. Taking 24 hours off
// 30 March 0:30 gives 28 March 23:30, which would pass over the 29th; the three days taken must be
// 27, 28 and 29.
TEST_F(ForwardingTest, AutoForwardStepsByCalendarDaysOverAClockChange) {
    qln::testing::TimeZone zone("Europe/Berlin");
    const auto today = qln::MakeTime(126, 2, 30, 0, 30); // 30 March 2026, 0:30
    Create(qln::ForwardKind::Calls, 126);
    for (int day = 26; day <= 29; ++day) {
        Rows r;
        r.flags[0] = 0x01;
        r.texts[0] = "of " + std::to_string(day);
        Put(qln::ForwardKind::Calls, qln::MakeTime(126, 2, day, 12), r);
    }
    EXPECT_EQ(qln::AutoForward(days, qln::ForwardKind::Calls, today), 3);
    // Calls keep their shown day in currentDay, tasks in taskDay.
    EXPECT_EQ(days.currentDay, today);
    const Rows into = Get(qln::ForwardKind::Calls, today);
    EXPECT_EQ(into.texts[0], "of 27");
    EXPECT_EQ(into.texts[1], "of 28");
    EXPECT_EQ(into.texts[2], "of 29");
    EXPECT_EQ(Get(qln::ForwardKind::Calls, qln::MakeTime(126, 2, 26, 12)).texts[0], "of 26");
}

// The path of "&Forward": the window's day is saved (clearing its in-use
// mark), the rows move in the file, and the day is loaded again.
TEST_F(ForwardingTest, ForwardingTheShownDaySavesItMovesTheRowsAndReloadsIt) {
    Create(qln::ForwardKind::Calls, 126);
    days.currentDay = DayValue(2026, 6, 13);
    ASSERT_EQ(qln::LoadCallDay(days, days.currentDay), 1);
    // This row exists only in memory. Without the save hook the file would hold an empty source
    // day and nothing would move.
    days.calls.day.callheader[0] = qln::CallFlag::Use;
    ASSERT_EQ(qln::ReplaceTitle(days.calls.day.text, 0, "typed just now"), 1);
    // The first hook saves and the second reloads; they are matched by position.
    const qln::ForwardHooks hooks{[&] { qln::SaveCallDay(days); },
                                  [&] { qln::LoadCallDay(days, days.currentDay); }};
    EXPECT_EQ(qln::ForwardCurrentDay(days, qln::ForwardKind::Calls, DayValue(2026, 6, 20), hooks),
              1);
    EXPECT_EQ(Get(qln::ForwardKind::Calls, DayValue(2026, 6, 20)).texts[0], "typed just now");
    // Without the reload the moved row would still be in memory, and the next save would write it
    // back to the source day.
    EXPECT_EQ(days.calls.day.callheader[0], 0);
    EXPECT_EQ(qln::EntryText(days.calls.day.text, 0), "");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(ForwardDialog, CaptionDayCutAndSetting) {
    qln::testing::DataDirectoryPrefix dir;
    EXPECT_EQ(qln::ForwardDialogCaption("Forward Daily ", qln::ForwardKind::Calls),
              "Forward Daily Call");
    EXPECT_EQ(qln::ForwardDialogCaption("Forward Daily ", qln::ForwardKind::Tasks),
              "Forward Daily Task");
    // Takes a year code, a month counted from 0 and a day: 31 becomes 29 in February 2024, 28 in
    // February 2026 and 30 in April, and stays 31 in January.
    EXPECT_EQ(qln::DayCutToMonth(124, 1, 31), 29);
    EXPECT_EQ(qln::DayCutToMonth(126, 1, 31), 28);
    EXPECT_EQ(qln::DayCutToMonth(126, 3, 31), 30);
    EXPECT_EQ(qln::DayCutToMonth(126, 0, 31), 31);
    ASSERT_TRUE(qln::StoreAutoForwardSetting(qln::ForwardKind::Calls, true));
    ASSERT_TRUE(qln::StoreAutoForwardSetting(qln::ForwardKind::Tasks, false));
    // The two kinds were stored with opposite values, so a shared or swapped setting would show.
    EXPECT_EQ(qln::ReadSetting(808, 8), "1"); // AUTOCALLFORWARD
    EXPECT_EQ(qln::ReadSetting(807, 8), "0"); // AUTOTASKFORWARD
    ASSERT_TRUE(qln::StoreAutoForwardSetting(qln::ForwardKind::Calls, false));
    EXPECT_EQ(qln::ReadSettingInt(qln::keys::AutoCallForward), 0);
}

} // namespace
