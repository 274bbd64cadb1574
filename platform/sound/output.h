#pragma once
// Where rendered frames go. One output serves the process, chosen at first use
// from prefix.ini [sound] output: "alsa[:<pcm>]" (pcm "default" when none is
// given), "wav:<host path>" (relative to the prefix), or "none". Without the
// key, or with a value that does not work, ALSA "default" when it opens,
// otherwise none. A test installs its own (SoundRecorder).
//
// An output mixes two streams: the voice (frames queued one after the other)
// and the beep (one tone, restarted by the next). It plays while either has
// frames and is idle, keeping no silence, while neither has.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat::sound {

using Frames = std::vector<std::int16_t>;

// The two streams and their mix. Thread-safe: the ALSA output's playback
// thread takes from it while the program's thread adds.
class Mixer {
public:
    struct Taken {
        Frames mixed; // voice + beep, clipped
        Frames voice; // the voice's part (leading frames; fewer when it ran out)
        Frames beep;  // the beep's part
    };

    void AddVoice(const Frames& frames);
    void StartBeep(const Frames& frames);
    // Forgets the voice frames not yet taken.
    void DropVoice();
    // Takes up to n frames of the mix; fewer (or none) when both run out first.
    Taken Take(std::size_t n);
    bool Empty() const;
    bool VoiceEmpty() const;
    // Voice frames taken since the mixer was made.
    std::int64_t VoiceTaken() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::int16_t> voice_;
    std::int64_t voiceTaken_ = 0;
    Frames beep_;
    std::size_t beepPos_ = 0;
};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // "alsa", "wav", "none" or "memory".
    virtual std::string Kind() const = 0;
    // Voice frames to play after those queued (at once when the voice is silent).
    virtual void QueueVoice(const Frames& frames) = 0;
    // The voice frames not yet played stop now.
    virtual void DropVoice() = 0;
    // The beep tone starts now, cutting off one still sounding.
    virtual void PlayBeep(const Frames& frames) = 0;
    // Voice frames played since the output was made.
    virtual std::int64_t VoicePlayed() = 0;
};

// An output whose played position follows the monotonic clock: none, wav and
// the memory output of the tests. Nothing plays between calls; each call first
// catches up with the clock, handing what played since to Deliver.
class ClockedOutput : public SoundOutput {
public:
    ClockedOutput();
    void QueueVoice(const Frames& frames) override;
    void DropVoice() override;
    void PlayBeep(const Frames& frames) override;
    std::int64_t VoicePlayed() override;
    // Catches up with the clock.
    void Pump();

protected:
    // What played, in order.
    virtual void Deliver(const Mixer::Taken& taken) = 0;
    // Before the first frame of a voice run or a beep is mixed in.
    virtual void VoiceBegins(std::int64_t /*ms*/) {}
    virtual void BeepBegins(std::int64_t /*ms*/) {}

private:
    void WakeIfIdle();

    Mixer mixer_;
    std::int64_t taken_ = 0;     // mixed frames taken
    std::int64_t baseMs_ = 0;    // clock time when playing last began
    std::int64_t baseFrame_ = 0; // taken_ then
};

// Drops what plays; keeps time.
class NullOutput : public ClockedOutput {
public:
    std::string Kind() const override { return "none"; }

protected:
    void Deliver(const Mixer::Taken&) override {}
};

// Keeps every voice run and every beep in memory with the clock time it began.
class MemoryOutput : public ClockedOutput {
public:
    struct Take {
        std::int64_t startMs = 0;
        Frames frames;
    };
    std::string Kind() const override { return "memory"; }
    const std::vector<Take>& Voices() const { return voices_; }
    const std::vector<Take>& Beeps() const { return beeps_; }

protected:
    void Deliver(const Mixer::Taken& taken) override;
    void VoiceBegins(std::int64_t ms) override;
    void BeepBegins(std::int64_t ms) override;

private:
    std::vector<Take> voices_;
    std::vector<Take> beeps_;
};

// The output in use, chosen at first use.
SoundOutput& CurrentOutput();
// Installs an output (a test's); returns the one before (empty when none had
// been chosen yet), to be put back. An empty output means: choose again.
std::shared_ptr<SoundOutput> SetOutput(std::shared_ptr<SoundOutput> output);
// Forgets the output; the next use chooses again from the prefix. For tests.
void ResetOutput();

// Made from a setting value; null when it does not work (the caller falls back).
std::shared_ptr<SoundOutput> MakeWavOutput(const std::string& hostPath);
std::shared_ptr<SoundOutput> MakeAlsaOutput(const std::string& pcm);

} // namespace plat::sound
