/*
 * Drives the one-item cut, copy and paste buffer of the calendar through RunBufferCommand, for
 * events and for calls. Tests set slots of an in-memory day directly, run commands on a row, then
 * compare slot flags, texts, the buffer's state and the message boxes, which a recorder answers
 * from a queue. An item must be cut or copied before a paste, and a full buffer refuses another
 * cut or copy. Conflicts either ask before overwriting or refuse outright.
 */
#include "organizer/views/calendar_buffer.h"

#include "organizer/base/commands.h"
#include "organizer/schedule/entry_list.h"
#include "platform/testing/message_box_recorder.h"

#include <gtest/gtest.h>

namespace {

using qln::SlotFlag;
using qln::SlotKind;
// An event has S and U on its first slot, U on those it continues through, and E alone on the slot
// where it ends. Slots 8, 9 and 10 in the beep test are such an event; a single-slot entry has U
// without S or E.
constexpr std::uint8_t U = SlotFlag::Use, S = SlotFlag::EventStart, E = SlotFlag::EventEnd;

class CalendarBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        days.calendar.day = qln::EmptyCalendarRecord();
        days.calls.day = qln::EmptyCallRecord();
    }
    qln::CalendarDay& Day() { return days.calendar.day; }
    void Title(int slot, const std::string& t) {
        ASSERT_EQ(qln::ReplaceTitle(Day().text, static_cast<std::size_t>(slot), t), 1);
        Day().dayheader[static_cast<std::size_t>(slot)] |= U;
    }
    // True means the day was changed. A copy returns false even when it works, which is why tests
    // below expect false from it.
    bool Run(unsigned command, int row, SlotKind side = SlotKind::Event) {
        return qln::RunBufferCommand(buffer, days, command, side, row, "6/15/26");
    }
    // Fills the day's text to `bytes` bytes before the NUL with a note on slot 37.
    void FillTextTo(std::size_t bytes) {
        // The result is exact only while slot 37 has no text, as old text is already counted here.
        // The target must not be below this length, or the unsigned subtraction wraps.
        const std::size_t now = qln::AreaLength(Day().text);
        ASSERT_TRUE(qln::ReplaceEntry(Day().text, 37, std::string(bytes - now, 'n')));
        ASSERT_EQ(qln::AreaLength(Day().text), bytes);
    }

    qln::ScheduleDays days;
    qln::CalendarBuffer buffer;
    plat::testing::MessageBoxRecorder boxes;
};

TEST_F(CalendarBufferTest, PasteNeedsRoomBelowTheTextAreasCapacity) {
    // The cut item takes 4 bytes, "Gym" and one more. On 1343 bytes that makes 1347 and is
    // refused; on 1342 it makes 1346 and fits.
    for (std::size_t bytes : {1343u, 1342u}) {
        // Both cases run in one test body, so the day, buffer and boxes are reset by hand.
        SetUp();
        buffer.Clear();
        boxes.Clear();
        Title(2, "Gym");
        ASSERT_TRUE(Run(qln::CmdItemCut, 2));
        ASSERT_EQ(qln::EntryTitle(Day().text, 2), "");
        ASSERT_EQ(buffer.state, qln::CalendarBuffer::HoldsEvent);
        EXPECT_EQ(buffer.event.TextBytes(), 4u);
        FillTextTo(bytes);
        const bool pasted = Run(qln::CmdItemPaste, 10);
        if (bytes == 1343) {
            EXPECT_FALSE(pasted);
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].stringId, 1046);
            EXPECT_EQ(boxes.Shown()[0].text, "Not enough space for 6/15/26.");
            // A refused paste keeps the item, so a cut entry is not lost.
            EXPECT_EQ(buffer.state, qln::CalendarBuffer::HoldsEvent);
            EXPECT_EQ(qln::EntryTitle(Day().text, 10), "");
        } else {
            EXPECT_TRUE(pasted);
            EXPECT_TRUE(boxes.Shown().empty());
            EXPECT_EQ(qln::EntryTitle(Day().text, 10), "Gym");
            EXPECT_EQ(Day().dayheader[10], U);
            EXPECT_EQ(buffer.state, qln::CalendarBuffer::Empty);
        }
    }
}

TEST_F(CalendarBufferTest, BeepsOnAContinuationSlotAndWithAFullBuffer) {
    Title(2, "Gym");
    Day().dayheader[8] = S | U;
    Day().dayheader[9] = U;
    Day().dayheader[10] = E;
    ASSERT_TRUE(Run(qln::CmdItemCut, 2));
    EXPECT_TRUE(qln::PopupOpens(buffer, days, SlotKind::Event, 8));
    EXPECT_FALSE(qln::PopupOpens(buffer, days, SlotKind::Event, 9)); // the window beeps
    EXPECT_TRUE(qln::PopupOpens(buffer, days, SlotKind::Event, 20)); // empty, but Paste
    // Call row 0 is empty and the buffer holds an event, so there is nothing to offer.
    EXPECT_FALSE(qln::PopupOpens(buffer, days, SlotKind::Call, 0));
    for (unsigned command : {qln::CmdItemCut, qln::CmdItemCopy}) {
        const int before = boxes.Beeps();
        EXPECT_FALSE(Run(command, 8));
        EXPECT_EQ(boxes.Beeps(), before + 1);
    }
    EXPECT_EQ(Day().dayheader[8], S | U);
    auto popup = qln::PopupItemsFor(buffer, SlotKind::Event);
    EXPECT_FALSE(popup.cut);
    EXPECT_TRUE(popup.paste && popup.clear && popup.remove);
    popup = qln::PopupItemsFor(buffer, SlotKind::Call);
    EXPECT_TRUE(popup.cut && popup.copy && !popup.paste && !popup.clear);
    EXPECT_EQ(qln::BufferKindFor(buffer, SlotKind::Call), qln::ItemBuffer::OtherKind);
}

// An n-slot event goes no further than slot 37.
TEST_F(CalendarBufferTest, AnEventThatWouldRunPastSlot37IsRefusedWith1332) {
    Day().dayheader[4] = S | U;
    Day().dayheader[5] = U;
    Day().dayheader[6] = U;
    Day().dayheader[7] = E;
    ASSERT_FALSE(Run(qln::CmdItemCopy, 4));
    const auto before = Day();
    EXPECT_FALSE(Run(qln::CmdItemPaste, 36));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 1332);
    EXPECT_EQ(Day().dayheader, before.dayheader);
    // The event uses three slots and ends on a fourth. From 36 it would use 38 and is refused;
    // from 35 it uses 35 to 37, and its end mark may stand on 38.
    EXPECT_TRUE(Run(qln::CmdItemPaste, 35));
    EXPECT_EQ(Day().dayheader[35], S | U);
    EXPECT_EQ(Day().dayheader[38], E);
}

TEST_F(CalendarBufferTest, APasteAnsweredYesTakesTheOverwrittenSlotsMarks) {
    Title(2, "Gym");
    ASSERT_FALSE(Run(qln::CmdItemCopy, 2));
    Title(12, "Old");
    Day().dayheader[12] |= SlotFlag::HasAlarm | SlotFlag::Recurring | SlotFlag::Unconfirmed;
    boxes.Answer({plat::IdNo});
    EXPECT_FALSE(Run(qln::CmdItemPaste, 12));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "6/15/26\r[11:00a]: Old\r YES to Overwrite.");
    EXPECT_EQ(boxes.Shown()[0].caption, "Schedule Conflict!");
    EXPECT_EQ(qln::EntryTitle(Day().text, 12), "Old");
    boxes.Answer({plat::IdYes});
    EXPECT_TRUE(Run(qln::CmdItemPaste, 12));
    EXPECT_EQ(qln::EntryTitle(Day().text, 12), "Gym");
    // The flags are replaced, not merged: the old alarm, recurring and unconfirmed bits are gone.
    EXPECT_EQ(Day().dayheader[12], U);
    // An event start in the way: refused.
    Day().dayheader[20] = S | U;
    Day().dayheader[22] = E;
    ASSERT_FALSE(Run(qln::CmdItemCopy, 2));
    EXPECT_FALSE(Run(qln::CmdItemPaste, 20));
    EXPECT_EQ(boxes.Shown().back().stringId, 772);
}

// Without the year file nothing of the buffer works on the list.
TEST_F(CalendarBufferTest, ANotEditableListShows838Or837AndChangesNothing) {
    Title(2, "Gym");
    ASSERT_FALSE(Run(qln::CmdItemCopy, 2));
    days.calendar.state = qln::kDayNoFile;
    days.calls.state = qln::kDayNoFile;
    const auto before = Day();
    for (unsigned command :
         {qln::CmdItemCut, qln::CmdItemCopy, qln::CmdItemPaste, qln::CmdItemDelete})
        EXPECT_FALSE(Run(command, 2));
    EXPECT_FALSE(Run(qln::CmdItemPaste, 0, SlotKind::Call));
    // One box per refused command: four on the event side with 838, then the call paste with 837.
    ASSERT_EQ(boxes.Shown().size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(boxes.Shown()[static_cast<std::size_t>(i)].stringId, 838);
    EXPECT_EQ(boxes.Shown()[4].stringId, 837);
    EXPECT_EQ(Day().text, before.text);
    EXPECT_EQ(Day().dayheader, before.dayheader);
    EXPECT_EQ(buffer.state, qln::CalendarBuffer::HoldsEvent);
}

TEST_F(CalendarBufferTest, CallsCutPasteWithTheirFlagsAndClearBufferAsks) {
    auto& calls = days.calls.day;
    ASSERT_EQ(qln::ReplaceTitle(calls.text, 1, "Ann"), 1);
    calls.callheader[1] = qln::CallFlag::Use | qln::CallFlag::CallUrgent;
    EXPECT_TRUE(Run(qln::CmdItemCut, 1, SlotKind::Call));
    EXPECT_EQ(calls.callheader[1], 0);
    ASSERT_EQ(qln::ReplaceTitle(calls.text, 4, "Bob"), 1);
    calls.callheader[4] = qln::CallFlag::Use;
    boxes.Answer({plat::IdCancel});
    EXPECT_FALSE(Run(qln::CmdItemPaste, 4, SlotKind::Call));
    EXPECT_EQ(boxes.Shown().back().stringId, 852);
    // The queue is empty again, so the recorder accepts the box. Bob's plain Use flag gives way to
    // Ann's flags, urgent bit included.
    EXPECT_TRUE(Run(qln::CmdItemPaste, 4, SlotKind::Call)); // OK
    EXPECT_EQ(qln::EntryTitle(calls.text, 4), "Ann");
    EXPECT_EQ(calls.callheader[4], qln::CallFlag::Use | qln::CallFlag::CallUrgent);

    ASSERT_FALSE(Run(qln::CmdItemCopy, 4, SlotKind::Call));
    // No leaves the call in the buffer; the second clear has no queued answer, is accepted and
    // empties it.
    boxes.Answer({plat::IdNo});
    Run(qln::CmdClearBuffer, 0, SlotKind::Call);
    EXPECT_EQ(boxes.Shown().back().stringId, 885);
    EXPECT_EQ(buffer.state, qln::CalendarBuffer::HoldsCall);
    Run(qln::CmdClearBuffer, 0, SlotKind::Call);
    EXPECT_EQ(buffer.state, qln::CalendarBuffer::Empty);
}

} // namespace
