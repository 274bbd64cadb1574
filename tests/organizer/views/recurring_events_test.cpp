/*
 * Writes and deletes recurring events in the calendar file of 1992 and checks the day records that
 * result. A test builds a definition with Daily and an item with MakeEventItem, passes both to
 * WriteRecurringEvents, then reads the days back from disk with Record or Day. Put prepares days
 * that already hold something. Messages go to the recorder, which also supplies the answers to
 * questions, so answers must be queued before the call that asks.
 */
#include "organizer/views/recurring_events.h"

#include "common/year_files.h"
#include "organizer/base/string_ids.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/views/calendar_slots.h"
#include "platform/testing/message_box_recorder.h"
#include "tests/organizer/schedule/schedule_test_support.h"
#include "tests/support/dos_files.h"

#include <gtest/gtest.h>

namespace {

using qln::testing::Bytes;
using qln::testing::ReadBytes;

constexpr int k1992 = 92;

class RecurringEventsTest : public ::testing::Test, public qln::testing::ScheduleFixture {
protected:
    // Just the 1992 file is created; the last test relies on 1993 having none.
    void SetUp() override {
        ASSERT_TRUE(qln::WriteCalendarYearFile(qln::CalendarFileOf(days, k1992)));
    }
    // Builds a definition that repeats daily from one date to the other. The dates are text with
    // months from 1, while Record, Day and Put take months from 0: "3/2/92" is Record(2, 2).
    qln::RecurrenceRecord Daily(const char* from, const char* to, int slot,
                                const char* title = "Gym") {
        qln::RecurrenceRecord r;
        r.rule = qln::RuleDaily;
        r.from = qln::TimeToFile(qln::ParseDate(from));
        r.to = qln::TimeToFile(qln::ParseDate(to));
        r.slot = static_cast<std::uint16_t>(slot);
        r.SetTitle(title);
        return r;
    }
    // Returns the raw 1500 bytes of one day, for checks on the exact layout. 2 March 1992 is day
    // 31 + 29 + 1 = 61 counted from 0, so it starts at byte 91500. If the file ends too early the
    // result is empty, which callers check by size.
    Bytes Record(int mon, int day) {
        const Bytes all = ReadBytes(qln::CalendarFileOf(days, k1992));
        const auto at = static_cast<std::size_t>(qln::DayIndexOf(k1992, mon, day)) * 1500;
        if (all.size() < at + 1500) return {};
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(at),
                     all.begin() + static_cast<std::ptrdiff_t>(at + 1500));
    }
    // Opens the file anew on each call, so it sees what was written and not a copy in memory. A
    // failed read is reported with EXPECT, since ASSERT cannot be used in a function that returns
    // a value.
    qln::CalendarDay Day(int mon, int day) {
        auto file = qln::YearFile::Open(qln::CalendarFileOf(days, k1992), qln::kCalendarDaySize);
        qln::CalendarDay d;
        EXPECT_TRUE(file && qln::ReadCalendarRecord(*file, qln::DayIndexOf(k1992, mon, day), d));
        return d;
    }
    void Put(int mon, int day, const qln::CalendarDay& d) {
        auto file = qln::YearFile::Open(qln::CalendarFileOf(days, k1992), qln::kCalendarDaySize);
        ASSERT_TRUE(file && qln::WriteCalendarRecord(*file, qln::DayIndexOf(k1992, mon, day), d));
    }

    plat::testing::MessageBoxRecorder boxes;
    qln::RecurrenceList list;
};

// 9:00 for 90 minutes with an alarm and a note: 0x3B, two 0x01, the end mark,
// and the day's status tells the alarm scan to look at it.
TEST_F(RecurringEventsTest, AnEventsFlagsAndTheDaysAlarmStatus) {
    const auto item = qln::MakeEventItem("Gym", "bring shoes", 3, true);
    // Two days are written and the result is 1, so it is not a count of days.
    ASSERT_EQ(qln::WriteRecurringEvents(days, list, Daily("3/2/92", "3/3/92", 8), item, {}), 1);
    const Bytes r = Record(2, 2);
    ASSERT_EQ(r.size(), 1500u);
    EXPECT_EQ(r[0], qln::DayStatus::HasAlarm);
    EXPECT_EQ(r[1 + 7], 0x00);
    // Slot n has its flags at byte 1 + n, after the status byte. A recurring event of several
    // slots without an alarm starts with 0x13, as the later tests show; the alarm adds 0x28.
    EXPECT_EQ(r[1 + 8], 0x3B);
    EXPECT_EQ(r[1 + 9], 0x01);
    EXPECT_EQ(r[1 + 10], 0x01);
    // The end mark lies in the slot after the event: start 8 and three slots give 11.
    EXPECT_EQ(r[1 + 11], 0x04);
    const qln::CalendarDay d = Day(2, 2);
    EXPECT_EQ(qln::EntryText(d.text, 8), "Gym\tbring shoes");
    EXPECT_EQ(qln::EntryText(d.text, 9), "");
    EXPECT_EQ(qln::EntryText(d.text, 7), "");
    // The entry adds 15 characters: "Gym", the TAB and the 11 of the note.
    EXPECT_EQ(qln::AreaLength(d.text), 70u + 15u);
    // The record holds nothing about its own date, so the second day is the same byte for byte.
    EXPECT_EQ(Record(2, 3), r);
    // An event of a single slot lacks the 0x02 that longer ones carry in their first slot.
    EXPECT_EQ(qln::MakeEventItem("One", "", 1, false).flags, 0x11);
    ASSERT_EQ(list.records.size(), 1u);
    EXPECT_TRUE(boxes.Shown().empty());
}

// Slots in use ask "Schedule Conflict!": No leaves the day, Yes deletes the
// event the slot lies inside and the ones starting in the range.
TEST_F(RecurringEventsTest, ASlotInUseAsksAndYesClearsTheWay) {
    qln::CalendarDay d = qln::EmptyCalendarRecord();
    qln::ReplaceEntry(d.text, 7, "Breakfast");
    ASSERT_TRUE(qln::MarkEventSlots(d, 7, 2)); // 8:30-9:30 covers slot 8
    qln::ReplaceEntry(d.text, 9, "Call Bob");
    d.dayheader[9] |= qln::SlotFlag::Use;
    Put(1, 3, d);
    Put(1, 4, d);
    // Answers are used in the order the questions come: No for 3 February, Yes for the 4th.
    boxes.Answer({plat::IdNo, plat::IdYes});
    const auto item = qln::MakeEventItem("Gym", "", 2, false);
    qln::WriteRecurringEvents(days, list, Daily("2/3/92", "2/4/92", 8), item, {});
    // A day asks once, however many events are in the way; here two are named in one message.
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Schedule Conflict!");
    EXPECT_EQ(boxes.Shown()[0].text, "2/3/92\r[8:30a]: Breakfast\r[9:30a]: Call Bob\r"
                                     " YES to Overwrite.");
    EXPECT_EQ(boxes.Shown()[0].style & plat::MbButtonMask, plat::MbYesNo);
    const qln::CalendarDay no = Day(1, 3);
    EXPECT_EQ(no.dayheader, d.dayheader);
    EXPECT_EQ(qln::EntryTitle(no.text, 7), "Breakfast");
    const qln::CalendarDay yes = Day(1, 4);
    EXPECT_EQ(qln::EntryTitle(yes.text, 7), "");
    // Breakfast starts before the new event but reaches into slot 8, so it is removed whole,
    // including its slot 7 outside the new range.
    EXPECT_EQ(yes.dayheader[7], 0);
    EXPECT_EQ(qln::EntryTitle(yes.text, 8), "Gym");
    EXPECT_EQ(yes.dayheader[8], 0x13);
    // Slot 9 now continues Gym. Its old title must go as well, or Call Bob would show up inside
    // the new event.
    EXPECT_EQ(yes.dayheader[9], 0x01);
    EXPECT_EQ(yes.dayheader[10], 0x04);
    EXPECT_EQ(qln::EntryTitle(yes.text, 9), "");
}

// No room in the day's text: message 1046 with the date, the day skipped.
TEST_F(RecurringEventsTest, AFullTextAreaSkipsTheDay) {
    qln::CalendarDay d = qln::EmptyCalendarRecord();
    // The long text sits at slot 30, far from slot 8, so there is no conflict to ask about and
    // lack of room is the sole reason to refuse.
    qln::ReplaceEntry(d.text, 30, std::string(1275, 'x'));
    d.dayheader[30] = qln::SlotFlag::Use;
    Put(4, 6, d);
    qln::WriteRecurringEvents(days, list, Daily("5/6/92", "5/7/92", 8),
                              qln::MakeEventItem("Gym", "", 1, false), {});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, qln::kIdsNotEnoughSpaceFor);
    EXPECT_EQ(boxes.Shown()[0].text, "Not enough space for 5/6/92.");
    EXPECT_EQ(qln::EntryTitle(Day(4, 6).text, 8), "");
    // Skipping a day does not stop the run: the 7th is still written.
    EXPECT_EQ(qln::EntryTitle(Day(4, 7).text, 8), "Gym");
}

// Deleting takes the recurring "Gym" events; an event of another title at
// the slot, and one without the mark, stay.
TEST_F(RecurringEventsTest, DeletingLeavesOtherTitlesAndUnmarkedEvents) {
    const auto r = Daily("6/1/92", "6/3/92", 8);
    qln::WriteRecurringEvents(days, list, r, qln::MakeEventItem("Gym", "", 2, false), {});
    qln::CalendarDay other = Day(5, 2);
    // The title changes but the flags stay, recurring mark included, so the title alone has to
    // protect this day.
    qln::ReplaceEntry(other.text, 8, "Dentist");
    Put(5, 2, other);
    qln::CalendarDay unmarked = Day(5, 3);
    // The opposite case: the title still matches and the mark is gone, turning 0x13 into 0x03.
    unmarked.dayheader[8] &= static_cast<std::uint8_t>(~qln::SlotFlag::Recurring);
    Put(5, 3, unmarked);

    ASSERT_EQ(qln::DeleteRecurringEvents(days, r, {}), 1);
    const qln::CalendarDay gone = Day(5, 1);
    // The whole header is back to that of an empty day, so the following slot and the end mark are
    // cleared too.
    EXPECT_EQ(gone.dayheader, qln::EmptyCalendarRecord().dayheader);
    EXPECT_EQ(qln::EntryTitle(gone.text, 8), "");
    EXPECT_EQ(qln::EntryTitle(Day(5, 2).text, 8), "Dentist");
    EXPECT_EQ(Day(5, 2).dayheader[8], 0x13);
    EXPECT_EQ(qln::EntryTitle(Day(5, 3).text, 8), "Gym");
    EXPECT_EQ(Day(5, 3).dayheader[8], 0x03);

    // An empty definition title matches nothing.
    qln::WriteRecurringEvents(days, list, r, qln::MakeEventItem("Swim", "", 1, false), {});
    auto empty = r;
    empty.SetTitle("");
    qln::DeleteRecurringEvents(days, empty, {});
    EXPECT_EQ(qln::EntryTitle(Day(5, 1).text, 8), "Swim");
}

// No calendar file for the first day: message 129, no record.
TEST_F(RecurringEventsTest, AMissingCalendarFileIsTold) {
    EXPECT_EQ(qln::WriteRecurringEvents(days, list, Daily("1/1/93", "1/2/93", 8),
                                        qln::MakeEventItem("Gym", "", 1, false), {}),
              0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, qln::kIdsCreateCalendarFileGo);
    EXPECT_EQ(boxes.Shown()[0].text, "Please go to EVENT MENU to create CALENDAR file");
    // A definition without written days must not be kept in the list.
    EXPECT_TRUE(list.records.empty());
}

} // namespace
