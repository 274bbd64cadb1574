// Moving an event of the shown day into another day's record of the year files.
#include "organizer/views/event_forward.h"

#include "common/year_files.h"
#include "organizer/schedule/entry_list.h"
#include "platform/testing/message_box_recorder.h"
#include "tests/organizer/schedule/schedule_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using qln::SlotFlag;
using qln::testing::Bytes;
using qln::testing::DayValue;
using qln::testing::ReadBytes;
constexpr std::uint8_t U = SlotFlag::Use, S = SlotFlag::EventStart, E = SlotFlag::EventEnd,
                       A = SlotFlag::HasAlarm;
// Zero-based day of the year: January to May 2026 have 151 days, and 16 more days of June come
// before the 17th.
constexpr int kJune17 = 167;

class EventForwardTest : public ::testing::Test, public qln::testing::ScheduleFixture {
protected:
    void SetUp() override {
        // The file has to exist before the load. The event is put into the loaded day afterwards,
        // in memory only, so the record of June 15 in the file does not hold it.
        ASSERT_TRUE(qln::WriteCalendarYearFile(File()));
        days.currentDay = DayValue(2026, 6, 15);
        ASSERT_EQ(qln::LoadCalendarDay(days, days.currentDay), 1);
        // "Dentist" at 10:00 with an alarm 15 minutes before.
        Shown().dayheader[10] = U | A;
        Shown().leadtime[10] = 15;
        ASSERT_TRUE(qln::ReplaceEntry(Shown().text, 10, "Dentist"));
    }
    // Year codes count from 1900, so 126 is 2026.
    std::string File() const { return qln::CalendarFileOf(days, 126); }
    qln::CalendarDay& Shown() { return days.calendar.day; }
    // Records are 1500 bytes each and start at byte 0 of the file, so the index alone gives the
    // position. Reading raw bytes checks what was written without going through the calendar
    // reader.
    Bytes Record(int index) {
        const Bytes all = ReadBytes(File());
        return Bytes(all.begin() + index * 1500, all.begin() + (index + 1) * 1500);
    }
    qln::EventForward Move(int slot, plat::TimeValue day, int hour, int minutes) {
        // Slots start at 5:00 in half-hour steps, so 9:30 becomes (9 - 5) * 2 + 1 = 9.
        return qln::MoveEventToDay(days, slot, day, qln::ForwardTargetSlot(hour, minutes));
    }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& b : boxes.Shown())
            ids.push_back(b.stringId);
        return ids;
    }

    plat::testing::MessageBoxRecorder boxes;
};

TEST_F(EventForwardTest, TheEventIsWrittenIntoTheTargetRecordAndLeavesTheShownDay) {
    ASSERT_EQ(Move(10, DayValue(2026, 6, 17), 9, 30), qln::EventForward::Moved);
    const Bytes record = Record(kJune17);
    EXPECT_EQ(record[0], 0x08); // the status a day with an alarm gets
    // The event lands on slot 9 with use 0x01 and alarm 0x08; the start mark is absent because it
    // fills one slot.
    EXPECT_EQ(record[qln::kDayHeaderOffset + 9], 0x09);
    EXPECT_EQ(record[qln::kLeadTimeOffset + 9], 15);
    qln::CalendarDay target;
    ASSERT_TRUE(qln::ReadCalendarDay(days, DayValue(2026, 6, 17), target));
    EXPECT_EQ(qln::EntryText(target.text, 9), "Dentist");
    // A move has to clear flags, lead time and text of the old slot, or parts of the event would
    // exist twice.
    EXPECT_EQ(Shown().dayheader[10], 0);
    EXPECT_EQ(Shown().leadtime[10], 0);
    EXPECT_EQ(qln::EntryText(Shown().text, 10), "");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(EventForwardTest, AWholeEventMovesWithItsEndMark) {
    qln::CalendarDay& day = Shown();
    day.dayheader[20] = U | S;
    day.dayheader[21] = U;
    day.dayheader[22] = E;
    ASSERT_TRUE(qln::ReplaceEntry(day.text, 20, "Board"));
    // 14:00 is slot 18, so the marks on 20, 21 and 22 move to 18, 19 and 20.
    ASSERT_EQ(Move(20, DayValue(2026, 6, 17), 14, 0), qln::EventForward::Moved);
    const Bytes record = Record(kJune17);
    EXPECT_EQ(record[qln::kDayHeaderOffset + 18], U | S);
    EXPECT_EQ(record[qln::kDayHeaderOffset + 19], U);
    EXPECT_EQ(record[qln::kDayHeaderOffset + 20], E);
    // The alarm of "Dentist" stays on the shown day and must not affect the status of the target.
    EXPECT_EQ(record[0], 0); // no alarm there
    // The old end mark on 22 has to go too, though that slot is not part of the event's time.
    for (int s = 20; s <= 22; ++s)
        EXPECT_EQ(day.dayheader[static_cast<std::size_t>(s)], 0) << s;
}

TEST_F(EventForwardTest, RefusalsLeaveBothDaysAsTheyWere) {
    struct Case {
        const char* name;
        // Prepares the file or the answer for one case. An ASSERT that fails inside ends this
        // function, not the loop that calls it.
        std::function<void()> arrange;
        plat::TimeValue target;
        int hour, minutes;
        int message;
    };
    // The last case shows a question rather than an error, and its box is recorded with string id
    // 0.
    const Case cases[] = {
        {"another time of the shown day", [] {}, DayValue(2026, 6, 15), 14, 0, 776},
        {"a day in use elsewhere",
         [this] {
             auto file = qln::YearFile::Open(File(), qln::kCalendarDaySize);
             ASSERT_TRUE(file && file->WriteStatus(kJune17, qln::DayStatus::InUse));
         },
         DayValue(2026, 6, 17), 9, 30, 776},
        {"a year without its file", [] {}, DayValue(2027, 1, 4), 9, 30, 838},
        {"a record that cannot be read",
         [this] {
             // The file is cut 40 bytes into the record of June 17, so the record begins but
             // cannot be read whole.
             std::filesystem::resize_file(plat::ResolveDosName(File()).host, kJune17 * 1500 + 40);
         },
         DayValue(2026, 6, 17), 9, 30, 3106},
        {"another event in the way, answered No",
         [this] {
             qln::CalendarDay other = qln::EmptyCalendarRecord();
             other.dayheader[9] = U;
             ASSERT_TRUE(qln::ReplaceEntry(other.text, 9, "Lunch"));
             auto file = qln::YearFile::Open(File(), qln::kCalendarDaySize);
             ASSERT_TRUE(file && qln::WriteCalendarRecord(*file, kJune17, other));
             boxes.Answer({plat::IdNo});
         },
         DayValue(2026, 6, 17), 9, 30, 0},
    };
    for (const Case& c : cases) {
        // Writes the year file anew, so an in-use status, a cut file or a stored "Lunch" does not
        // reach the next case.
        ASSERT_TRUE(qln::WriteCalendarYearFile(File()));
        c.arrange();
        boxes.Clear();
        const qln::CalendarDay before = Shown();
        // Taken after arrange, so the comparison below sees only what the move itself changed.
        const Bytes file = ReadBytes(File());
        EXPECT_EQ(Move(10, c.target, c.hour, c.minutes), qln::EventForward::Refused) << c.name;
        // Stops the test unless exactly one box was shown, since the next line reads the first.
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.name;
        EXPECT_EQ(boxes.Shown()[0].stringId, c.message) << c.name;
        EXPECT_EQ(ReadBytes(File()), file) << c.name;
        EXPECT_EQ(Shown().dayheader, before.dayheader) << c.name;
        EXPECT_EQ(Shown().text, before.text) << c.name;
    }
}

TEST_F(EventForwardTest, PastTheLastSlotIs1332AndNothingToMoveIsQuiet) {
    // The event now fills slots 10 and 11. From 23:30, slot 37, it would need slot 38 as well,
    // which is past the last one.
    Shown().dayheader[10] = U | S;
    Shown().dayheader[11] = U;
    Shown().dayheader[12] = E;
    const Bytes file = ReadBytes(File());
    EXPECT_EQ(Move(10, DayValue(2026, 6, 17), 23, 30), qln::EventForward::Refused);
    EXPECT_EQ(Ids(), std::vector<int>{1332});
    boxes.Clear();
    // Slot 11 is inside the event rather than its start, and slot 30 is empty; neither shows a box
    // or touches the file.
    EXPECT_EQ(Move(11, DayValue(2026, 6, 17), 9, 0), qln::EventForward::NothingToMove);
    EXPECT_EQ(Move(30, DayValue(2026, 6, 17), 9, 0), qln::EventForward::NothingToMove);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(ReadBytes(File()), file);
}

TEST(EventForwardLines, DateAndTimeAsTheDialogShowsThem) {
    // The month is zero-based, so 5 is June.
    EXPECT_EQ(qln::ForwardDateLine(5, 126, 17), "June 17, 2026");
    EXPECT_EQ(qln::ForwardTimeLine(9, 30), "9:30");
    EXPECT_EQ(qln::ForwardTimeLine(23, 0), "23:00");
    // The first and last slot of the day: 5:00 gives 0 and 23:30 gives (23 - 5) * 2 + 1 = 37.
    EXPECT_EQ(qln::ForwardTargetSlot(5, 0), 0);
    EXPECT_EQ(qln::ForwardTargetSlot(23, 30), 37);
}

} // namespace
