#pragma once
// Records every message box shown while it lives and answers each from a
// script (a queue of buttons); unscripted boxes get their first button.
// Beeps are counted.

#include "platform/kernel/message_box.h"

#include <deque>
#include <vector>

namespace plat::testing {

class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // The next boxes are answered with these buttons, in order.
    void Answer(std::initializer_list<int> buttons) { answers_.insert(answers_.end(), buttons); }

    const std::vector<MessageBoxRequest>& Shown() const { return shown_; }
    int Beeps() const { return beeps_; }
    void Clear() {
        shown_.clear();
        beeps_ = 0;
    }

private:
    MessageBoxBackend previous_;
    std::function<void()> previousBeep_;
    int beeps_ = 0;
    std::deque<int> answers_;
    std::vector<MessageBoxRequest> shown_;
};

} // namespace plat::testing
