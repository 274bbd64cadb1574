#pragma once
// The rules of the calendar day's event slots: which slots an event covers,
// making, resizing and unmarking multi-slot events, the conflict test for
// placing one, placing and deleting, and committing a typed title. An event
// starting at slot a carries EventStart on a, Use on the slots after it and
// EventEnd on the slot after its last (byte 38 for one ending at midnight).
// Every walk stays inside the 99 flag bytes, and no slot past 37 is touched:
// an event whose end mark lies further (or is missing) ends at slot 37.

#include "common/day_records.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

inline constexpr std::uint8_t kSlotAttributes =
    SlotFlag::HasAlarm | SlotFlag::Recurring | SlotFlag::Unconfirmed | SlotFlag::HasNote;

inline constexpr bool IsSlot(int slot) {
    return slot >= 0 && slot < kSlotCount;
}

// The flag byte of a slot (0 outside 0-37).
std::uint8_t SlotFlags(const CalendarDay& day, int slot);

// The byte after `start` that carries EventEnd, searched within the 99 flag
// bytes; -1 when there is none.
int EndMarkOf(const CalendarDay& day, int start);
// One past the last slot of the event starting at `start` (at most 38); start + 1
// for a slot that does not start an event.
int EventEndOf(const CalendarDay& day, int start);

// The first slot of the multi-slot event that `slot` lies inside, not being
// its first slot; -1 when it lies inside none.
int EventCovering(const CalendarDay& day, int slot);
inline bool InsideEvent(const CalendarDay& day, int slot) {
    return EventCovering(day, slot) >= 0;
}

// Whether a slot holds text (title or note).
bool SlotHasText(const CalendarDay& day, int slot);

// Asked before an event that starts in the way is taken into another (1334).
using OverwriteQuestion = std::function<bool()>;

// The release of a time-column drag from slot a at slot b: makes, resizes or
// unmarks the event at a. True when the day changed.
bool ReleaseDrag(CalendarDay& day, int a, int b, const OverwriteQuestion& ask);
// The event starting at a now ends before slot e (its end mark moves to e).
void ResizeEvent(CalendarDay& day, int a, int e, const OverwriteQuestion& ask);
// The multi-slot event at a becomes a one-slot event.
void UnmarkEvent(CalendarDay& day, int a);

// Placing an event of n slots at slot t.
enum class Conflict { Free, Ask, Refused };
Conflict RangeConflict(const CalendarDay& day, int t, int n);
// The question of an Ask: the date, the items in the way, " YES to Overwrite.".
std::string ConflictQuestion(const CalendarDay& day, int t, int n, std::string_view dateStamp);

// A copied event: its slots' entries (title, TAB and note), flags and lead times.
struct CopiedEvent {
    std::vector<std::string> entries;
    std::vector<std::uint8_t> flags;
    std::vector<std::uint8_t> leadTimes;
    int Count() const { return static_cast<int>(entries.size()); }
    // The bytes the entries take in a day's text area, each ended by 0x7F.
    std::size_t TextBytes() const;
};

// The whole event at `slot` (its first slot, or a one-slot item).
CopiedEvent CopyEvent(const CalendarDay& day, int slot);
// Places it at t (t + n <= 38, tested by the caller with the capacity).
void PlaceEvent(CalendarDay& day, const CopiedEvent& event, int t);
// What a paste answered Yes takes away from the slots it overwrites.
void ClearOverwrittenAttributes(CalendarDay& day, int t, int n);

// Deletes the event starting at `slot` (or the one-slot item there): every
// slot from its start up to its end mark loses entry, flags and lead time,
// the end mark loses EventEnd; an end mark the first slot carried for the
// event before it stays. False, nothing changed, for a slot inside an event.
bool DeleteEvent(CalendarDay& day, int slot);

// Puts a typed title into a slot: 1 stored, -1 when it does not fit the text
// area (nothing changed). Text or a note sets Use; an emptied slot outside
// every event is left with only the end mark it carried.
int CommitEventTitle(CalendarDay& day, int slot, std::string_view title);
// The same for a call row: a title sets Use, an erased one empties the row.
int CommitCallTitle(CallDay& day, int row, std::string_view title);

} // namespace qln
