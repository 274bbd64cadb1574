#pragma once
// While it lives every voice run and every beep renders into memory, each with
// the monotonic clock's time it began (a FakeClock drives it); the output there
// before comes back at its end. Install it before opening the voices. Link
// qlnsound.

#include "platform/sound/output.h"

#include <memory>
#include <vector>

namespace plat::testing {

class SoundRecorder {
public:
    using Take = sound::MemoryOutput::Take;

    SoundRecorder() : output_(std::make_shared<sound::MemoryOutput>()) {
        previous_ = sound::SetOutput(output_);
    }
    ~SoundRecorder() { sound::SetOutput(std::move(previous_)); }
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // What played up to the clock's time: voice runs, and beeps, in order.
    const std::vector<Take>& Voices() {
        output_->Pump();
        return output_->Voices();
    }
    const std::vector<Take>& Beeps() {
        output_->Pump();
        return output_->Beeps();
    }
    // Every voice frame played, the runs joined.
    std::vector<std::int16_t> VoiceFrames() {
        std::vector<std::int16_t> all;
        for (const Take& t : Voices())
            all.insert(all.end(), t.frames.begin(), t.frames.end());
        return all;
    }

private:
    std::shared_ptr<sound::MemoryOutput> output_;
    std::shared_ptr<sound::SoundOutput> previous_;
};

} // namespace plat::testing
