#pragma once
// The schedule subsystem's state for the running program: the current day of
// the calendar and call views with its in-memory records. One instance, made
// at start-up, kept to the end.

#include "organizer/schedule/recurrence.h"
#include "organizer/schedule/schedule_days.h"

namespace qln {

struct ScheduleState {
    ScheduleDays days;
    RecurrenceLists recurrences; // read at start-up, written back at exit
};

ScheduleState& Schedule();

} // namespace qln
