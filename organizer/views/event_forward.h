#pragma once
// Moving an event of the calendar window's day to another day and time: the
// target slot of a chosen hour, and the move itself with its refusals.

#include "organizer/schedule/schedule_days.h"

#include <string>

namespace qln {

inline constexpr int kForwardFirstHour = 5;
inline constexpr int kForwardLastHour = 23;

// The slot of an hour (5-23) and its minutes (0 or 30).
constexpr int ForwardTargetSlot(int hour, int minutes) {
    return 2 * hour + minutes / 30 - 10;
}

// The forward dialog's lines: the date ("June 17, 2026") and the time ("9:30").
std::string ForwardDateLine(int mon, int yearCode, int day);
std::string ForwardTimeLine(int hour, int minutes);

enum class EventForward {
    Moved,
    NothingToMove, // a slot inside an event, or an empty one
    Refused,       // told why (or answered No); both days as they were
};

// Moves the event at `slot` of the shown calendar day (all its slots when it
// starts there, else the one-slot entry) to `targetSlot` of day `target`.
// The target day is written first, and the event leaves the shown day only
// once it is there. Refusals: 1332 past the last slot, 776 for the shown day
// itself and for a day in use elsewhere, 838 without its year file, 3106 when
// its record cannot be read or written, and those of placing the event
// (1046, 772, No on the conflict question).
EventForward MoveEventToDay(ScheduleDays& days, int slot, plat::TimeValue target, int targetSlot);

} // namespace qln
