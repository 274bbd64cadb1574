#pragma once
// The one clock for "now": alarms, midnight, today. Tests replace it.

#include <cstdint>
#include <functional>

namespace plat {

// Seconds since 1 January 1970 UTC.
using TimeValue = std::int64_t;

TimeValue Now();

// Replaces the clock until ResetClock(); an empty function restores the real one.
void SetClock(std::function<TimeValue()> clock);
void ResetClock();

} // namespace plat
