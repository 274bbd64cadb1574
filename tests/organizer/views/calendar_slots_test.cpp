#include "organizer/views/calendar_slots.h"

#include "organizer/schedule/entry_list.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using qln::SlotFlag;
constexpr std::uint8_t U = SlotFlag::Use, S = SlotFlag::EventStart, E = SlotFlag::EventEnd;

// A day from flag bytes and titles by slot.
qln::CalendarDay Day(const std::map<int, std::uint8_t>& flags,
                     const std::map<int, std::string>& titles = {}) {
    qln::CalendarDay day = qln::EmptyCalendarRecord();
    for (auto [b, f] : flags)
        day.dayheader[static_cast<std::size_t>(b)] = f;
    for (const auto& [s, t] : titles)
        EXPECT_EQ(qln::ReplaceTitle(day.text, static_cast<std::size_t>(s), t), 1);
    return day;
}

std::map<int, std::uint8_t> FlagsOf(const qln::CalendarDay& day) {
    std::map<int, std::uint8_t> out;
    for (int b = 0; b < 99; ++b)
        if (day.dayheader[static_cast<std::size_t>(b)])
            out[b] = day.dayheader[static_cast<std::size_t>(b)];
    return out;
}

std::string Title(const qln::CalendarDay& day, int slot) {
    return qln::EntryTitle(day.text, static_cast<std::size_t>(slot));
}

qln::OverwriteQuestion Answer(bool yes, int* asked) {
    return [yes, asked] {
        ++*asked;
        return yes;
    };
}

TEST(CalendarSlots, DraggingMakesResizesAndUnmarksEvents) {
    int asked = 0;
    auto day = Day({});
    // 9:00 (slot 8) to 11:00 (slot 12): four slots, the end mark on 11:00.
    EXPECT_TRUE(qln::ReleaseDrag(day, 8, 12, Answer(true, &asked)));
    EXPECT_EQ(FlagsOf(day),
              (std::map<int, std::uint8_t>{{8, 3}, {9, 1}, {10, 1}, {11, 1}, {12, 4}}));
    // Longer, then shorter again: the end mark follows.
    qln::ReleaseDrag(day, 8, 14, Answer(true, &asked));
    EXPECT_EQ(FlagsOf(day), (std::map<int, std::uint8_t>{
                                {8, 3}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 4}}));
    ASSERT_EQ(qln::CommitEventTitle(day, 13, "keeps its slot"), 1);
    qln::ReleaseDrag(day, 8, 11, Answer(true, &asked));
    EXPECT_EQ(FlagsOf(day),
              (std::map<int, std::uint8_t>{{8, 3}, {9, 1}, {10, 1}, {11, 4}, {13, 1}}));
    // Back to 9:30: a one-slot event, nothing left of the rest.
    EXPECT_TRUE(qln::ReleaseDrag(day, 8, 9, Answer(true, &asked)));
    EXPECT_EQ(FlagsOf(day), (std::map<int, std::uint8_t>{{8, 1}, {13, 1}}));
    EXPECT_EQ(asked, 0);
    // A press inside an event, or a release on the anchor, changes nothing.
    auto event = Day({{4, S | U}, {5, U}, {6, E}});
    EXPECT_FALSE(qln::ReleaseDrag(event, 5, 9, Answer(true, &asked)));
    EXPECT_FALSE(qln::ReleaseDrag(event, 4, 4, Answer(true, &asked)));
    EXPECT_EQ(FlagsOf(event), (std::map<int, std::uint8_t>{{4, 3}, {5, 1}, {6, 4}}));
}

TEST(CalendarSlots, DraggingOverAnotherEventAsksAndAbsorbsOrStops) {
    int asked = 0;
    // An event at 10 - 13 (end mark 14) in the way of a drag from 8 to 12.
    auto yes =
        Day({{10, S | U}, {11, U}, {12, U}, {13, U}, {14, E}}, {{10, "other"}, {13, "tail"}});
    qln::ReleaseDrag(yes, 8, 12, Answer(true, &asked));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(FlagsOf(yes),
              (std::map<int, std::uint8_t>{{8, 3}, {9, 1}, {10, 1}, {11, 1}, {12, 4}}));
    EXPECT_EQ(Title(yes, 10), "other");
    EXPECT_EQ(Title(yes, 13), ""); // past the new end: cleared

    auto no = Day({{10, S | U}, {11, U}, {12, E}});
    qln::ReleaseDrag(no, 8, 12, Answer(false, &asked));
    EXPECT_EQ(FlagsOf(no),
              (std::map<int, std::uint8_t>{{8, 3}, {9, 1}, {10, S | U | E}, {11, 1}, {12, 4}}));
    // Stopped on the next slot: one slot, no marks.
    auto adjacent = Day({{9, S | U}, {10, E}});
    qln::ReleaseDrag(adjacent, 8, 12, Answer(false, &asked));
    EXPECT_EQ(FlagsOf(adjacent), (std::map<int, std::uint8_t>{{8, 1}, {9, S | U}, {10, E}}));
}

TEST(CalendarSlots, RangeConflicts) {
    struct Case {
        const char* what;
        std::map<int, std::uint8_t> flags;
        int t, n;
        qln::Conflict expected;
    } cases[] = {
        {"free", {}, 10, 3, qln::Conflict::Free},
        {"an end mark on the first slot only", {{10, E}}, 10, 2, qln::Conflict::Free},
        {"a used slot", {{11, U}}, 10, 3, qln::Conflict::Ask},
        {"an event start in the range", {{11, S | U}, {13, E}}, 10, 2, qln::Conflict::Refused},
        {"an end mark after the first slot",
         {{8, S | U}, {9, U}, {11, E}},
         11,
         1,
         qln::Conflict::Free},
        {"an end mark inside the range",
         {{8, S | U}, {9, U}, {10, U}, {11, E}},
         11,
         2,
         qln::Conflict::Free},
        {"an end mark past t", {{12, E}}, 10, 3, qln::Conflict::Refused},
        {"text attached", {{12, SlotFlag::TextAttached | U}}, 10, 3, qln::Conflict::Refused},
        {"inside an event, n > 1",
         {{8, S | U}, {9, U}, {10, U}, {11, E}},
         10,
         2,
         qln::Conflict::Refused},
        {"inside an event, n = 1",
         {{8, S | U}, {9, U}, {10, U}, {11, E}},
         10,
         1,
         qln::Conflict::Ask},
        {"past slot 37", {}, 36, 3, qln::Conflict::Refused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qln::RangeConflict(Day(c.flags), c.t, c.n), c.expected) << c.what;
}

TEST(CalendarSlots, TheConflictQuestionListsTheItemsInTheWay) {
    auto day = Day({{8, S | U}, {9, U}, {10, U}, {11, E}, {14, U}},
                   {{8, "Review"}, {10, "part two"}, {14, "Lunch"}});
    EXPECT_EQ(qln::ConflictQuestion(day, 10, 1, "6/15/26"),
              "6/15/26\r[9:00a]: Review\r[10:00a]: part two\r YES to Overwrite.");
    EXPECT_EQ(qln::ConflictQuestion(day, 13, 2, "6/15/26"),
              "6/15/26\r[12:00p]: Lunch\r YES to Overwrite.");
}

TEST(CalendarSlots, CopyAndPlaceCarryTheEventsSlots) {
    auto day = Day({{8, S | U | SlotFlag::HasAlarm | SlotFlag::Recurring},
                    {9, U | SlotFlag::HasNote},
                    {10, E}},
                   {{8, "Board"}});
    day.leadtime[8] = 15;
    auto copied = qln::CopyEvent(day, 8);
    ASSERT_EQ(copied.Count(), 2);
    EXPECT_EQ(copied.TextBytes(), 7u);
    auto target = Day({{20, E}});
    qln::PlaceEvent(target, copied, 20);
    // Recurring stays behind; the note mark of a slot without text too; the
    // end mark carried for the event before stays.
    EXPECT_EQ(FlagsOf(target), (std::map<int, std::uint8_t>{
                                   {20, E | S | U | SlotFlag::HasAlarm}, {21, U}, {22, E}}));
    EXPECT_EQ(Title(target, 20), "Board");
    EXPECT_EQ(target.leadtime[20], 15);
}

// Deleting takes all of the event: no titles or marks left to read as conflicts.
TEST(CalendarSlots, DeletingAnEventClearsEverySlotUpToItsEndMark) {
    auto one = Day({{5, U | E | SlotFlag::HasNote}}, {{5, "single"}});
    EXPECT_TRUE(qln::DeleteEvent(one, 5));
    EXPECT_EQ(FlagsOf(one), (std::map<int, std::uint8_t>{{5, E}}));
    EXPECT_EQ(Title(one, 5), "");

    auto multi = Day({{8, S | U | E}, {9, U}, {10, U}, {11, E | S | U}, {12, E}},
                     {{8, "A"}, {10, "a2"}, {11, "B"}});
    EXPECT_FALSE(qln::DeleteEvent(multi, 9)); // not its first slot
    EXPECT_TRUE(qln::DeleteEvent(multi, 8));
    EXPECT_EQ(FlagsOf(multi), (std::map<int, std::uint8_t>{{8, E}, {11, S | U}, {12, E}}));
    EXPECT_EQ(Title(multi, 10), "");
    EXPECT_EQ(Title(multi, 11), "B");
    EXPECT_EQ(qln::RangeConflict(multi, 8, 3), qln::Conflict::Free);
}

// An event from 10:30 PM whose end mark lies at byte 47 (as a recurrence may
// leave it) ends at slot 37 for every walk, and goes whole.
TEST(CalendarSlots, AnEndMarkPastTheSlotsEndsTheEventAtSlot37) {
    auto day = Day({{35, S | U}, {36, U}, {37, U}, {47, E}}, {{35, "Late"}});
    EXPECT_EQ(qln::EventEndOf(day, 35), 38);
    EXPECT_EQ(qln::EventCovering(day, 37), 35);
    EXPECT_EQ(qln::CopyEvent(day, 35).Count(), 3);
    EXPECT_EQ(qln::RangeConflict(day, 37, 1), qln::Conflict::Ask);
    EXPECT_TRUE(qln::DeleteEvent(day, 35));
    EXPECT_TRUE(FlagsOf(day).empty());
    EXPECT_EQ(Title(day, 35), "");
    // Without any end mark the same.
    auto open = Day({{36, S | U}, {37, U}});
    EXPECT_EQ(qln::EventEndOf(open, 36), 38);
    qln::UnmarkEvent(open, 36);
    EXPECT_EQ(FlagsOf(open), (std::map<int, std::uint8_t>{{36, U}}));
}

TEST(CalendarSlots, CommittingATitle) {
    auto day = Day({{8, S | U}, {9, U}, {10, E}, {20, U | E | SlotFlag::HasAlarm}}, {{20, "old"}});
    EXPECT_EQ(qln::CommitEventTitle(day, 14, "Lunch"), 1);
    EXPECT_EQ(day.dayheader[14], U);
    EXPECT_EQ(qln::CommitEventTitle(day, 20, ""), 1);
    EXPECT_EQ(day.dayheader[20], E); // emptied: only the end mark it carried
    EXPECT_EQ(qln::CommitEventTitle(day, 9, ""), 1);
    EXPECT_EQ(day.dayheader[9], U); // inside an event: stays
    // A title that does not fit the area: refused, the entry kept.
    auto full = Day({}, {{0, std::string(60, 'x')}});
    std::string filler(60, 'y');
    for (int s = 1; s < 21; ++s)
        ASSERT_EQ(qln::ReplaceTitle(full.text, static_cast<std::size_t>(s), filler), 1);
    ASSERT_EQ(qln::CommitEventTitle(full, 22, std::string(9, 'z')), 1);
    EXPECT_EQ(qln::CommitEventTitle(full, 22, std::string(60, 'z')), -1);
    EXPECT_EQ(Title(full, 22), std::string(9, 'z'));

    qln::CallDay calls = qln::EmptyCallRecord();
    EXPECT_EQ(qln::CommitCallTitle(calls, 3, "Ann"), 1);
    EXPECT_EQ(calls.callheader[3], qln::CallFlag::Use);
    calls.callheader[3] |= qln::CallFlag::CallUrgent | qln::CallFlag::HasNote;
    ASSERT_TRUE(qln::SetNote(calls.text, 3, "note"));
    EXPECT_EQ(qln::CommitCallTitle(calls, 3, ""), 1);
    EXPECT_EQ(calls.callheader[3], 0);
    EXPECT_EQ(qln::EntryText(calls.text, 3), "");
}

} // namespace
