/*
 * Holds the one ScheduleState, built on the first call of Schedule.
 */
#include "organizer/schedule/schedule_state.h"

namespace qln {

ScheduleState& Schedule() {
    static ScheduleState state;
    return state;
}

} // namespace qln
