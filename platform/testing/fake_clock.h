#pragma once
// A clock a test sets and advances; installed for the fixture's lifetime.

#include "platform/kernel/clock.h"

namespace plat::testing {

class FakeClock {
public:
    explicit FakeClock(TimeValue start) : now_(start) {
        SetClock([this] { return now_; });
    }
    ~FakeClock() { ResetClock(); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Set(TimeValue t) { now_ = t; }
    void Advance(TimeValue seconds) { now_ += seconds; }
    TimeValue Get() const { return now_; }

private:
    TimeValue now_;
};

} // namespace plat::testing
