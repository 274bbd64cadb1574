/*
 * Puts a scripted recorder in place of the message box and beep backends, and hands the earlier
 * ones back on destruction, so nested recorders have to end in reverse order.
 */
#include "platform/testing/message_box_recorder.h"

namespace plat::testing {

MessageBoxRecorder::MessageBoxRecorder() {
    previous_ = SetMessageBoxBackend([this](const MessageBoxRequest& request) {
        shown_.push_back(request);
        if (answers_.empty()) return FirstButtonOf(request.style);
        int button = answers_.front();
        answers_.pop_front();
        return button;
    });
    previousBeep_ = SetBeepBackend([this] { ++beeps_; });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    SetMessageBoxBackend(std::move(previous_));
    SetBeepBackend(std::move(previousBeep_));
}

} // namespace plat::testing
