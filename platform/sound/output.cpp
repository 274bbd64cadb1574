/*
 * Mixes a voice queue and a beep tone into 16-bit frames and plays them at the pace of the
 * monotonic clock. ClockedOutput has no thread of its own: each call first runs Pump, which works
 * out how many frames have fallen due, takes them from the Mixer and passes them to Deliver. The
 * Mixer locks around each operation, while the clock fields in ClockedOutput have no lock. The
 * process's output is created on first use from the prefix setting and held in one shared pointer
 * that tests can swap.
 */
#include "platform/sound/output.h"

#include "platform/kernel/char_case.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/prefix.h"
#include "platform/sound/synth.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <utility>

namespace plat::sound {

void Mixer::AddVoice(const Frames& frames) {
    std::lock_guard lock(mutex_);
    voice_.insert(voice_.end(), frames.begin(), frames.end());
}

void Mixer::StartBeep(const Frames& frames) {
    std::lock_guard lock(mutex_);
    beep_ = frames;
    beepPos_ = 0;
}

void Mixer::DropVoice() {
    std::lock_guard lock(mutex_);
    voice_.clear();
}

Mixer::Taken Mixer::Take(std::size_t n) {
    std::lock_guard lock(mutex_);
    Taken t;
    const std::size_t voiceN = std::min(n, voice_.size());
    // beepPos_ never exceeds the beep's size, so this subtraction cannot wrap around; with no beep
    // both are zero.
    const std::size_t beepN = std::min(n, beep_.size() - beepPos_);
    const std::size_t mixedN = std::max(voiceN, beepN);
    t.voice.assign(voice_.begin(), voice_.begin() + static_cast<std::ptrdiff_t>(voiceN));
    voice_.erase(voice_.begin(), voice_.begin() + static_cast<std::ptrdiff_t>(voiceN));
    voiceTaken_ += static_cast<std::int64_t>(voiceN);
    t.beep.assign(beep_.begin() + static_cast<std::ptrdiff_t>(beepPos_),
                  beep_.begin() + static_cast<std::ptrdiff_t>(beepPos_ + beepN));
    beepPos_ += beepN;
    if (beepPos_ == beep_.size()) {
        beep_.clear();
        beepPos_ = 0;
    }
    t.mixed.resize(mixedN);
    for (std::size_t i = 0; i < mixedN; ++i) {
        // The stream that ran out first counts as silence. The sum is made in int because two
        // samples can pass the 16-bit range: 30000 + 12000 = 42000 is stored as 32767.
        int sum = (i < voiceN ? t.voice[i] : 0) + (i < beepN ? t.beep[i] : 0);
        sum = std::clamp(sum, int{std::numeric_limits<std::int16_t>::min()},
                         int{std::numeric_limits<std::int16_t>::max()});
        t.mixed[i] = static_cast<std::int16_t>(sum);
    }
    return t;
}

bool Mixer::Empty() const {
    std::lock_guard lock(mutex_);
    return voice_.empty() && beepPos_ == beep_.size();
}

bool Mixer::VoiceEmpty() const {
    std::lock_guard lock(mutex_);
    return voice_.empty();
}

std::int64_t Mixer::VoiceTaken() const {
    std::lock_guard lock(mutex_);
    return voiceTaken_;
}

ClockedOutput::ClockedOutput() : baseMs_(MonotonicMilliseconds()) {}

void ClockedOutput::Pump() {
    if (mixer_.Empty()) return;
    const std::int64_t elapsed = std::max<std::int64_t>(0, MonotonicMilliseconds() - baseMs_);
    // Counts from the base rather than from the last call, so rounding does not add up. From a
    // base of frame 0, 50 ms make 1102 frames due (1102.5 cut off); at 100 ms the total is 2205,
    // so 1103 more are due.
    const std::int64_t due = baseFrame_ + elapsed * kSampleRate / 1000 - taken_;
    if (due <= 0) return;
    Mixer::Taken t = mixer_.Take(static_cast<std::size_t>(due));
    taken_ += static_cast<std::int64_t>(t.mixed.size());
    if (!t.mixed.empty()) Deliver(t);
}

// Moves the clock base to now when nothing is left to play. Otherwise idle time would fall due
// too: after ten idle seconds 220500 frames would be owed, and a new note would be taken whole at
// the next Pump.
void ClockedOutput::WakeIfIdle() {
    Pump();
    if (!mixer_.Empty()) return;
    baseMs_ = MonotonicMilliseconds();
    baseFrame_ = taken_;
}

void ClockedOutput::QueueVoice(const Frames& frames) {
    if (frames.empty()) return;
    WakeIfIdle();
    // Tested after the catch-up, so a voice that has run out by now counts as ended and these
    // frames open a new run.
    if (mixer_.VoiceEmpty()) VoiceBegins(MonotonicMilliseconds());
    mixer_.AddVoice(frames);
}

void ClockedOutput::DropVoice() {
    Pump();
    mixer_.DropVoice();
}

void ClockedOutput::PlayBeep(const Frames& frames) {
    // The catch-up comes first so that the part of the old beep already played is delivered before
    // BeepBegins announces the new one.
    WakeIfIdle();
    BeepBegins(MonotonicMilliseconds());
    mixer_.StartBeep(frames);
}

std::int64_t ClockedOutput::VoicePlayed() {
    Pump();
    return mixer_.VoiceTaken();
}

void MemoryOutput::VoiceBegins(std::int64_t ms) {
    voices_.push_back({ms, {}});
}
void MemoryOutput::BeepBegins(std::int64_t ms) {
    beeps_.push_back({ms, {}});
}
void MemoryOutput::Deliver(const Mixer::Taken& taken) {
    if (!taken.voice.empty() && !voices_.empty())
        voices_.back().frames.insert(voices_.back().frames.end(), taken.voice.begin(),
                                     taken.voice.end());
    if (!taken.beep.empty() && !beeps_.empty())
        beeps_.back().frames.insert(beeps_.back().frames.end(), taken.beep.begin(),
                                    taken.beep.end());
}

namespace {

std::shared_ptr<SoundOutput>& Installed() {
    static std::shared_ptr<SoundOutput> output;
    return output;
}

std::shared_ptr<SoundOutput> DefaultOutput() {
    if (auto alsa = MakeAlsaOutput("default")) return alsa;
    return std::make_shared<NullOutput>();
}

// The output prefix.ini asks for; the default when it asks for nothing that works.
std::shared_ptr<SoundOutput> ChooseOutput() {
    std::string value = PrefixSetting("sound", "output").value_or("");
    const auto colon = value.find(':');
    std::string kind = value.substr(0, colon);
    for (char& c : kind)
        c = AnsiLower(c);
    // Only the first colon separates, so a path may contain more of them. "alsa:" leaves this
    // empty and means the default device, while "wav:" without a path falls back to DefaultOutput.
    const std::string rest = colon == std::string::npos ? "" : value.substr(colon + 1);
    std::shared_ptr<SoundOutput> chosen;
    if (kind == "none" && colon == std::string::npos) {
        chosen = std::make_shared<NullOutput>();
    } else if (kind == "wav" && !rest.empty()) {
        std::filesystem::path path = rest;
        if (path.is_relative() && !PrefixDirectory().empty()) path = PrefixDirectory() / path;
        chosen = MakeWavOutput(path.string());
    } else if (kind == "alsa") {
        chosen = MakeAlsaOutput(colon == std::string::npos || rest.empty() ? "default" : rest);
    }
    return chosen ? chosen : DefaultOutput();
}

} // namespace

SoundOutput& CurrentOutput() {
    auto& output = Installed();
    if (!output) {
        MonotonicMilliseconds(); // the clock outlives the output at exit
        output = ChooseOutput();
    }
    return *output;
}

std::shared_ptr<SoundOutput> SetOutput(std::shared_ptr<SoundOutput> output) {
    return std::exchange(Installed(), std::move(output));
}

void ResetOutput() {
    Installed().reset();
}

} // namespace plat::sound
