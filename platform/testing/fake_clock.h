#pragma once
// A clock a test sets and advances; installed for the fixture's lifetime. It
// drives both the clock's "now" and the monotonic milliseconds: advancing one
// advances the other by the same time.

#include "platform/kernel/clock.h"

#include <cstdint>

namespace plat::testing {

class FakeClock {
public:
    explicit FakeClock(TimeValue start) : ms_(start * 1000) {
        SetClock([this] { return Get(); });
        SetMonotonicClock([this] { return ms_; });
    }
    ~FakeClock() { ResetClock(); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Set(TimeValue t) { ms_ = t * 1000; }
    void Advance(TimeValue seconds) { ms_ += seconds * 1000; }
    void AdvanceMilliseconds(std::int64_t ms) { ms_ += ms; }
    TimeValue Get() const { return ms_ >= 0 ? ms_ / 1000 : -((-ms_ + 999) / 1000); }

private:
    std::int64_t ms_; // "now" in milliseconds since 1970
};

} // namespace plat::testing
