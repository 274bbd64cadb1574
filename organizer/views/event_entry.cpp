/*
 * Carries a calendar slot through the event entry dialog and stamps an event into the front card's
 * note. ApplyEventEntryOk checks the duration before it writes anything, then stores note, lead
 * time, unconfirmed mark and duration. It hands the alarm and note marks back as a result word,
 * which ApplyEventEntryResult must then put into the slot's flags. The stamping functions work on
 * the shared card store instead of the day.
 */
#include "organizer/views/event_entry.h"

#include "organizer/base/string_ids.h"
#include "organizer/cardfile/card_note.h"
#include "organizer/cardfile/cardfile_state.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/schedule_days.h"
#include "platform/kernel/string_table.h"

#include <algorithm>

namespace qln {
namespace {

std::uint8_t& FlagsOf(CalendarDay& day, int slot) {
    return day.dayheader[static_cast<std::size_t>(slot)];
}

// The note of the front card as it stands, in an open note window or stored.
std::optional<std::string> FrontCardNote() {
    CardStore& store = Cardfile().store;
    if (store.CardCount() == 0) return std::nullopt;
    const int card = store.frontCard;
    // An open note window comes first because its text may differ from what is stored. The hook
    // itself may be unset, hence the test before the call.
    if (OpenNoteHolder* open = store.hooks.openNoteFor ? store.hooks.openNoteFor(card) : nullptr)
        return open->Text();
    std::string text, note;
    if (!ReadBody(store, store.current, text, note)) return std::nullopt;
    return note;
}

} // namespace

// Without leading digits the value is 0, so an empty field or "-5" gives 0, while "15 min" gives
// 15.
int ParseLeadTime(std::string_view typed) {
    std::size_t i = 0;
    while (i < typed.size() && typed[i] == ' ')
        ++i;
    int value = 0;
    for (; i < typed.size() && typed[i] >= '0' && typed[i] <= '9'; ++i) {
        value = value * 10 + (typed[i] - '0');
        // Checked after each digit, so value is at most 240 before the next multiplication: "9999"
        // stops at 999 and returns 240.
        if (value > kLeadTimeMax) return kLeadTimeMax; // stops before it could overflow
    }
    return value;
}

DurationResult CheckDuration(const CalendarDay& day, int s, int hours, int minutes) {
    // Bounding the hours first also keeps the slot arithmetic below small. At s = 35 at most (38 -
    // 35) / 2 = 1 hour passes.
    if (!IsSlot(s) || hours < 0 || hours > (kSlotCount - s) / 2 || minutes < 0 || minutes > 60)
        return DurationResult::TooLong;
    // Part of a half hour is dropped, so 45 minutes count as one slot; 60 minutes count as two.
    const int n = minutes / 30 + 2 * hours;
    // Still needed after the hours test: at s = 35, 1 hour 30 is 3 slots and just fits, but 1 hour
    // 60 is 4 and would end at 39.
    if (s + n > kSlotCount) return DurationResult::TooLong;
    // An existing event skips the scan, because ResizeEvent receives the overwrite question for
    // events in its way. Below two slots no multi-slot event is made, so nothing can collide.
    if (IsFlagSet(SlotFlags(day, s), SlotFlag::EventStart) || n < 2) return DurationResult::Applied;
    for (int t = s; t < s + n; ++t) {
        const std::uint8_t f = SlotFlags(day, t);
        // EventEnd on s itself is allowed: it belongs to the event before, whose end mark sits on
        // the slot after its last, so a new event may start right there.
        if (IsFlagSet(f, SlotFlag::EventStart) || (t != s && IsFlagSet(f, SlotFlag::EventEnd)))
            return DurationResult::Conflict;
    }
    return DurationResult::Applied;
}

DurationResult ApplyDuration(CalendarDay& day, int s, int hours, int minutes,
                             const OverwriteQuestion& ask) {
    const DurationResult check = CheckDuration(day, s, hours, minutes);
    if (check != DurationResult::Applied) return check;
    const int n = minutes / 30 + 2 * hours;
    // A start slot is resized or, below two slots, unmarked; another slot is marked only from two
    // slots up, and with fewer the day stays as it is.
    if (IsFlagSet(SlotFlags(day, s), SlotFlag::EventStart)) {
        if (n >= 2)
            ResizeEvent(day, s, s + n, ask);
        else
            UnmarkEvent(day, s);
    } else if (n >= 2) {
        MarkEventSlots(day, s, n);
    }
    return DurationResult::Applied;
}

EventEntryOpening EventEntryOpeningOf(const CalendarDay& day, int slot) {
    EventEntryOpening opening;
    if (!IsSlot(slot)) return opening;
    const std::uint8_t flags = SlotFlags(day, slot);
    EventEntryFields& f = opening.fields;
    f.alarm = IsFlagSet(flags, SlotFlag::HasAlarm);
    // A recurring slot opens with the unconfirmed box off even if its flag is set.
    opening.unconfirmedEnabled = !IsFlagSet(flags, SlotFlag::Recurring);
    f.unconfirmed = opening.unconfirmedEnabled && IsFlagSet(flags, SlotFlag::Unconfirmed);
    f.leadTime = std::to_string(day.leadtime[static_cast<std::size_t>(slot)]);
    f.note = EntryNote(day.text, static_cast<std::size_t>(slot));
    opening.hoursOffered = (kSlotCount - slot) / 2;
    if (IsFlagSet(flags, SlotFlag::EventStart)) {
        // EventEndOf is one past the last slot, so the difference is the length: 5 slots show as 2
        // hours 30 minutes.
        const int n = EventEndOf(day, slot) - slot;
        f.hours = n / 2;
        f.minutes = n % 2 * 30;
        opening.hoursOffered = std::max(opening.hoursOffered, f.hours);
    }
    // The first slot of an event does not count as inside it, so an event can still be resized
    // from its start.
    opening.durationEnabled = !InsideEvent(day, slot);
    return opening;
}

EventEntryOk ApplyEventEntryOk(CalendarDay& day, int slot, const EventEntryFields& answer,
                               bool durationEnabled, const OverwriteQuestion& ask) {
    EventEntryOk ok;
    if (!IsSlot(slot)) return ok;
    if (durationEnabled) {
        ok.duration = CheckDuration(day, slot, answer.hours, answer.minutes);
        // The result is still 0 here, which ApplyEventEntryResult would take as both marks off, so
        // a caller must look at duration before using it.
        if (ok.duration != DurationResult::Applied) return ok;
    }
    const auto n = static_cast<std::size_t>(slot);
    std::uint8_t& flags = FlagsOf(day, slot);
    bool notePresent = false;
    if (answer.note.empty()) {
        ClearNote(day.text, n);
    } else if (SetNote(day.text, n, answer.note)) {
        notePresent = true;
    } else {
        // Nothing was stored: the old note stays, and so does its mark.
        ok.noteFitted = false;
        notePresent = IsFlagSet(flags, SlotFlag::HasNote);
    }
    // ParseLeadTime returns at most 240, so the value fits the byte.
    day.leadtime[n] = static_cast<std::uint8_t>(answer.alarm ? ParseLeadTime(answer.leadTime) : 0);
    // Setting the mark also sets Use; clearing it leaves Use alone.
    if (answer.unconfirmed)
        flags |= SlotFlag::Unconfirmed | SlotFlag::Use;
    else
        flags = static_cast<std::uint8_t>(flags & ~SlotFlag::Unconfirmed);
    // The return value can be dropped, since the same duration passed CheckDuration above and the
    // flag changes in between touch neither EventStart nor EventEnd.
    if (durationEnabled) ApplyDuration(day, slot, answer.hours, answer.minutes, ask);
    ok.result = (answer.alarm ? kEventEntryAlarm : 0) | (notePresent ? kEventEntryNote : 0);
    return ok;
}

// Rebuilds the result word from the current flags, so applying it after a Cancel keeps both marks;
// after a forward the 0 clears them.
int EventEntryCancelResult(const CalendarDay& day, int slot, bool forwarded) {
    if (forwarded || !IsSlot(slot)) return 0;
    const std::uint8_t flags = SlotFlags(day, slot);
    return (IsFlagSet(flags, SlotFlag::HasAlarm) ? kEventEntryAlarm : 0) |
           (IsFlagSet(flags, SlotFlag::HasNote) ? kEventEntryNote : 0);
}

bool ApplyEventEntryResult(CalendarDay& day, int slot, int result) {
    if (!IsSlot(slot) || result < 0 || (result & ~(kEventEntryAlarm | kEventEntryNote)) != 0)
        return false;
    std::uint8_t& flags = FlagsOf(day, slot);
    const std::uint8_t before = flags;
    // Use is not among the cleared bits, so a result of 0 removes the two marks but leaves the
    // slot in use.
    flags = static_cast<std::uint8_t>(flags & ~(SlotFlag::HasAlarm | SlotFlag::HasNote));
    if (result & kEventEntryAlarm) flags |= SlotFlag::HasAlarm | SlotFlag::Use;
    if (result & kEventEntryNote) flags |= SlotFlag::HasNote | SlotFlag::Use;
    return flags != before;
}

std::string EventStampLine(TimeValue day, int slot, std::string_view title,
                           const IntlSettings& intl) {
    return MakeSlotNoteEntry(plat::LoadString(kIdsCalendarHeading), day, slot, intl, title);
}

// False both when no note can be read and when the line is already there, which prevents a double
// stamp; an empty note can be stamped.
bool CanStampFrontCard(std::string_view line) {
    const auto note = FrontCardNote();
    return note && !NoteHasEntry(*note, line);
}

bool StampFrontCard(std::string_view line) {
    CardStore& store = Cardfile().store;
    // Tested first so that frontCard is used only when the store holds cards.
    if (store.CardCount() == 0) return false;
    const int card = store.frontCard;
    return StampIntoNote(store, card, line, plat::LoadString(kIdsCalendarHeading),
                         store.hooks.openNoteFor ? store.hooks.openNoteFor(card) : nullptr);
}

} // namespace qln
