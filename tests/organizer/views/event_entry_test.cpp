/*
 * Checks the event dialog from opening to OK or Cancel, on a calendar day whose flags, lead times
 * and text are indexed by half-hour slot. EventEntryOpeningOf turns the marks of a slot into
 * dialog fields. ApplyEventEntryOk takes the edited fields back, and the result code it returns
 * goes to ApplyEventEntryResult as a second step. A duration that is refused must stop the whole
 * answer, while a note that does not fit is refused alone. The helpers work on slot 10, and
 * comparing the full flag map catches marks left behind on other slots.
 */
#include "organizer/views/event_entry.h"

#include "organizer/schedule/entry_list.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using qln::DurationResult;
using qln::SlotFlag;
constexpr std::uint8_t U = SlotFlag::Use, S = SlotFlag::EventStart, E = SlotFlag::EventEnd;
constexpr std::uint8_t A = SlotFlag::HasAlarm, N = SlotFlag::HasNote, C = SlotFlag::Unconfirmed,
                       R = SlotFlag::Recurring;

qln::CalendarDay Day(const std::map<int, std::uint8_t>& flags) {
    qln::CalendarDay day = qln::EmptyCalendarRecord();
    for (auto [b, f] : flags)
        day.dayheader[static_cast<std::size_t>(b)] = f;
    return day;
}

// Only nonzero bytes are listed, so a map comparison also fails on a stray mark. It reads past the
// last slot, 37, because an end mark may lie on byte 38.
std::map<int, std::uint8_t> FlagsOf(const qln::CalendarDay& day) {
    std::map<int, std::uint8_t> out;
    for (int b = 0; b < 99; ++b)
        if (day.dayheader[static_cast<std::size_t>(b)])
            out[b] = day.dayheader[static_cast<std::size_t>(b)];
    return out;
}

TEST(LeadTime, DigitsAreClampedTo240WithoutOverflow) {
    // Parsing stops at the first character that is no digit, so "12a" gives 12 and "abc" gives 0.
    // The eleven-digit number is too large for a 32-bit int and still has to end at 240, a value
    // that fits the one-byte lead time.
    const std::pair<const char*, int> cases[] = {
        {"15", 15}, {" 45 ", 45}, {"500", 240}, {"240", 240}, {"99999999999", 240},
        {"", 0},    {"abc", 0},   {"12a", 12},  {"0", 0},
    };
    for (auto [typed, want] : cases)
        EXPECT_EQ(qln::ParseLeadTime(typed), want) << typed;
}

TEST(Duration, SetsResizesAndRefusesAsTheSlotRuleSays) {
    // Answers false, so no case can reach its result through a yes.
    const auto never = [] { return false; };
    struct Case {
        const char* name;
        std::map<int, std::uint8_t> before;
        int slot, hours, minutes;
        DurationResult result;
        std::map<int, std::uint8_t> after;
    };
    // Slots are 30 minutes long and the end mark goes on the slot after the last one used. From
    // slot 35, 1.5 hours is three slots, 35 to 37, with the mark on 38, the furthest it may lie; 2
    // hours would need 39 and is too long. An event of one slot carries neither start nor end
    // mark, which is why shortening to 30 minutes leaves plain U.
    const Case cases[] = {
        {"10:30 PM, 1 hour",
         {{35, U}},
         35,
         1,
         0,
         DurationResult::Applied,
         {{35, U | S}, {36, U}, {37, E}}},
        {"10:30 PM, 1.5 hours",
         {{35, U}},
         35,
         1,
         30,
         DurationResult::Applied,
         {{35, U | S}, {36, U}, {37, U}, {38, E}}},
        {"10:30 PM, 2 hours", {{35, U}}, 35, 2, 0, DurationResult::TooLong, {{35, U}}},
        {"minutes past 60", {{10, U}}, 10, 0, 90, DurationResult::TooLong, {{10, U}}},
        {"over another event's start",
         {{10, U}, {12, S | U}, {13, U}, {14, E}},
         10,
         1,
         30,
         DurationResult::Conflict,
         {{10, U}, {12, S | U}, {13, U}, {14, E}}},
        {"30 minutes on a plain slot", {{10, U}}, 10, 0, 30, DurationResult::Applied, {{10, U}}},
        {"an event made shorter",
         {{8, S | U}, {9, U}, {10, U}, {11, E}},
         8,
         1,
         0,
         DurationResult::Applied,
         {{8, S | U}, {9, U}, {10, E}}},
        {"an event made one slot",
         {{8, S | U}, {9, U}, {10, E}},
         8,
         0,
         30,
         DurationResult::Applied,
         {{8, U}}},
    };
    for (const Case& c : cases) {
        qln::CalendarDay day = Day(c.before);
        EXPECT_EQ(qln::ApplyDuration(day, c.slot, c.hours, c.minutes, never), c.result) << c.name;
        EXPECT_EQ(FlagsOf(day), c.after) << c.name;
    }
}

// A day with "Dentist" on slot 10 (10:00 AM), its flags and lead time given.
qln::CalendarDay Dentist(std::uint8_t flags, int leadTime = 0, const char* entry = "Dentist") {
    qln::CalendarDay day = Day({{10, flags}});
    // The entry is title, TAB and note in one string. The note mark is not derived from it, so a
    // caller that passes a note has to pass N in the flags too.
    EXPECT_TRUE(qln::ReplaceEntry(day.text, 10, entry));
    day.leadtime[10] = static_cast<std::uint8_t>(leadTime);
    return day;
}

// OK as the window applies it: the answer, then the result on the flags.
qln::EventEntryOk Ok(qln::CalendarDay& day, const qln::EventEntryFields& answer) {
    const qln::EventEntryOk ok =
        qln::ApplyEventEntryOk(day, 10, answer, true, [] { return false; });
    qln::ApplyEventEntryResult(day, 10, ok.result);
    return ok;
}

// Hours and minutes keep their defaults, which the table below expects to be Applied without
// giving the slot a start mark.
qln::EventEntryFields Answer(bool alarm, const char* leadTime, const char* note = "") {
    qln::EventEntryFields f;
    f.alarm = alarm;
    f.leadTime = leadTime;
    f.note = note;
    return f;
}

TEST(EventEntry, OkSetsAlarmLeadTimeUnconfirmedAndNote) {
    struct Case {
        const char* name;
        qln::CalendarDay before;
        qln::EventEntryFields answer;
        std::uint8_t flags;
        int leadTime;
        const char* entry;
        int result;
    };
    // The unconfirmed mark does not show in the result, which stays 0, so ApplyEventEntryOk has to
    // set it itself. On an empty slot it brings the use flag with it.
    qln::EventEntryFields unconfirmed = Answer(false, "0");
    unconfirmed.unconfirmed = true;
    // The result is 0x01 for an alarm plus 0x100 for a note. Unchecking the alarm also drops the
    // lead time, so the typed 30 ends as 0.
    const Case cases[] = {
        {"alarm, 500 minutes typed", Dentist(U), Answer(true, "500"), U | A, 240, "Dentist", 0x01},
        {"alarm unchecked", Dentist(U | A, 30), Answer(false, "30"), U, 0, "Dentist", 0},
        {"unconfirmed on an empty slot", Day({}), unconfirmed, U | C, 0, "", 0},
        {"a note typed", Dentist(U), Answer(false, "0", "x-rays"), U | N, 0, "Dentist\tx-rays",
         0x100},
        // An erased note goes, TAB and mark with it.
        {"a note erased", Dentist(U | N, 0, "Dentist\told"), Answer(false, "0"), U, 0, "Dentist",
         0},
    };
    for (const Case& c : cases) {
        qln::CalendarDay day = c.before;
        const qln::EventEntryOk ok = Ok(day, c.answer);
        EXPECT_EQ(ok.duration, DurationResult::Applied) << c.name;
        EXPECT_TRUE(ok.noteFitted) << c.name;
        EXPECT_EQ(ok.result, c.result) << c.name;
        EXPECT_EQ(day.dayheader[10], c.flags) << c.name;
        EXPECT_EQ(day.leadtime[10], c.leadTime) << c.name;
        EXPECT_EQ(qln::EntryText(day.text, 10), c.entry) << c.name;
    }
}

TEST(EventEntry, ARefusedDurationChangesNothingElseEither) {
    qln::CalendarDay day = Dentist(U);
    day.dayheader[12] = U | S;
    day.dayheader[14] = E;
    const qln::CalendarDay before = day;
    qln::EventEntryFields answer = Answer(true, "15", "new note");
    answer.unconfirmed = true;
    // One and a half hours from slot 10 covers 10, 11 and 12, and 12 starts another event.
    answer.hours = 1;
    answer.minutes = 30;
    EXPECT_EQ(qln::ApplyEventEntryOk(day, 10, answer, true, [] { return false; }).duration,
              DurationResult::Conflict);
    // The 30 minutes from above still count: 14.5 hours is 29 slots, which puts the end mark on
    // 39, one past the limit of 38. The event on slot 12 is in this range as well, yet the length
    // is what gets reported.
    answer.hours = 14;
    EXPECT_EQ(qln::ApplyEventEntryOk(day, 10, answer, true, [] { return false; }).duration,
              DurationResult::TooLong);
    EXPECT_EQ(day.dayheader, before.dayheader);
    EXPECT_EQ(day.leadtime, before.leadtime);
    EXPECT_EQ(day.text, before.text);
}

TEST(EventEntry, ANoteThatDoesNotFitKeepsTheOldNoteAndItsMark) {
    qln::CalendarDay day = Dentist(U | N, 0, "Dentist\told");
    ASSERT_TRUE(
        qln::ReplaceEntry(day.text, 37, std::string(1340 - qln::AreaLength(day.text), 'n')));
    const qln::EventEntryOk ok = Ok(day, Answer(false, "0", std::string(120, 'x').c_str()));
    EXPECT_FALSE(ok.noteFitted);
    // The code still reports a note because the old one stays; a 0 here would disagree with the
    // text.
    EXPECT_EQ(ok.result, 0x100);
    EXPECT_EQ(day.dayheader[10], U | N);
    EXPECT_EQ(qln::EntryText(day.text, 10), "Dentist\told");
}

TEST(EventEntry, OpensOnTheSlotsMarksAndDuration) {
    qln::CalendarDay day = Day({{8, U | S | A}, {9, U | R | C}, {10, E}, {35, U}});
    day.leadtime[8] = 45;
    const qln::EventEntryOpening start = qln::EventEntryOpeningOf(day, 8);
    EXPECT_TRUE(start.fields.alarm);
    EXPECT_EQ(start.fields.leadTime, "45");
    // Slots 8 and 9 are used before the end mark on 10, which makes one hour.
    EXPECT_EQ(start.fields.hours, 1);
    EXPECT_EQ(start.fields.minutes, 0);
    EXPECT_TRUE(start.durationEnabled);
    // From slot 8 there are 30 slots up to and including 37, so 15 whole hours. From slot 35,
    // below, three slots are left and only one whole hour is offered.
    EXPECT_EQ(start.hoursOffered, 15);
    // Inside the event: no duration; recurring: no unconfirmed mark.
    const qln::EventEntryOpening inside = qln::EventEntryOpeningOf(day, 9);
    EXPECT_FALSE(inside.durationEnabled);
    EXPECT_FALSE(inside.unconfirmedEnabled);
    // Slot 9 does carry C, but a recurring slot shows the field unchecked.
    EXPECT_FALSE(inside.fields.unconfirmed);
    const qln::EventEntryOpening late = qln::EventEntryOpeningOf(day, 35);
    EXPECT_EQ(late.fields.hours, 0);
    EXPECT_EQ(late.fields.minutes, 30);
    EXPECT_EQ(late.hoursOffered, 1);
}

TEST(EventEntry, CancelKeepsTheMarksUnlessTheEventWasForwarded) {
    qln::CalendarDay day = Dentist(U | A | N, 15, "Dentist\tnote");
    const qln::CalendarDay before = day;
    // Cancel rebuilds the code from the marks already there, alarm 0x01 and note 0x100, so
    // applying it changes no flag.
    EXPECT_EQ(qln::EventEntryCancelResult(day, 10, false), 0x101);
    EXPECT_FALSE(qln::ApplyEventEntryResult(day, 10, qln::EventEntryCancelResult(day, 10, false)));
    EXPECT_EQ(day.dayheader, before.dayheader);
    // The day is the same as before, so the forwarded argument alone turns the code into 0.
    EXPECT_EQ(qln::EventEntryCancelResult(day, 10, true), 0);
}

} // namespace
