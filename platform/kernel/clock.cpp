/*
 * Serves wall-clock and monotonic time, each through a replaceable function that gives way to the
 * system clock when empty. The two overrides are independent, so replacing one leaves the other as
 * it was.
 */
#include "platform/kernel/clock.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace plat {
namespace {
std::function<TimeValue()>& Override() {
    // Built on the first call, so a static initialiser elsewhere can already ask for the time.
    static std::function<TimeValue()> clock;
    return clock;
}
std::function<std::int64_t()>& MonotonicOverride() {
    static std::function<std::int64_t()> clock;
    return clock;
}
} // namespace

TimeValue Now() {
    if (auto& clock = Override()) return clock();
    return static_cast<TimeValue>(std::time(nullptr));
}

std::int64_t MonotonicMilliseconds() {
    if (auto& clock = MonotonicOverride()) return clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SetClock(std::function<TimeValue()> clock) {
    Override() = std::move(clock);
}
void SetMonotonicClock(std::function<std::int64_t()> clock) {
    MonotonicOverride() = std::move(clock);
}
void ResetClock() {
    Override() = nullptr;
    MonotonicOverride() = nullptr;
}

} // namespace plat
