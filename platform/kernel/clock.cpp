#include "platform/kernel/clock.h"

#include <ctime>
#include <utility>

namespace plat {
namespace {
std::function<TimeValue()>& Override() {
    static std::function<TimeValue()> clock;
    return clock;
}
} // namespace

TimeValue Now() {
    if (auto& clock = Override()) return clock();
    return static_cast<TimeValue>(std::time(nullptr));
}

void SetClock(std::function<TimeValue()> clock) {
    Override() = std::move(clock);
}
void ResetClock() {
    Override() = nullptr;
}

} // namespace plat
