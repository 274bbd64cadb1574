#pragma once
// Counts the beeps while it lives (they make no sound then).

#include "platform/kernel/message_box.h"

#include <functional>

namespace plat::testing {

class BeepCounter {
public:
    BeepCounter() {
        previous_ = SetBeepBackend([this] { ++count_; });
    }
    ~BeepCounter() { SetBeepBackend(std::move(previous_)); }
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;

    int Count() const { return count_; }

private:
    std::function<void()> previous_;
    int count_ = 0;
};

}  // namespace plat::testing
