#pragma once
// Counts the beeps while it lives, and passes each on to the backend that was
// there before (the window layer's sound, silent unless a SoundRecorder or a
// device is there).

#include "platform/kernel/message_box.h"

#include <functional>

namespace plat::testing {

class BeepCounter {
public:
    BeepCounter() {
        previous_ = SetBeepBackend([this] {
            ++count_;
            if (previous_) previous_();
        });
    }
    ~BeepCounter() { SetBeepBackend(std::move(previous_)); }
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;

    int Count() const { return count_; }

private:
    std::function<void()> previous_;
    int count_ = 0;
};

} // namespace plat::testing
