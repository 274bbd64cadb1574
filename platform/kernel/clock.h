#pragma once
// The one clock for "now": alarms, midnight, today. Tests replace it.

#include <cstdint>
#include <functional>

namespace plat {

// Seconds since 1 January 1970 UTC.
using TimeValue = std::int64_t;

TimeValue Now();

// Milliseconds of a monotonic clock from an arbitrary start: how long things
// last (the played position of the sound outputs). It never goes back.
std::int64_t MonotonicMilliseconds();

// Replaces the clock until ResetClock(); an empty function restores the real one.
void SetClock(std::function<TimeValue()> clock);
// Replaces the monotonic clock until ResetClock(); empty restores the real one.
void SetMonotonicClock(std::function<std::int64_t()> clock);
// Both clocks real again.
void ResetClock();

} // namespace plat
