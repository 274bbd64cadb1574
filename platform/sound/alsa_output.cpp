// The ALSA output: a playback thread takes the mixed frames and writes them to
// the PCM device; it does nothing else (rendering stays on the program's
// thread). The voice's played position is what the device reports played.
#include "platform/sound/output.h"
#include "platform/sound/synth.h"

#include <alsa/asoundlib.h>
#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <thread>

namespace plat::sound {
namespace {

// ALSA reports its errors itself on stderr unless told otherwise; a missing
// sound card is no news to the user, who gets silence.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

constexpr snd_pcm_uframes_t kChunkFrames = 512; // about 23 ms
constexpr unsigned kLatencyUs = 100'000;

class AlsaOutput : public SoundOutput {
public:
    explicit AlsaOutput(snd_pcm_t* pcm) : pcm_(pcm), thread_([this] { Run(); }) {}
    ~AlsaOutput() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
        snd_pcm_drain(pcm_);
        snd_pcm_close(pcm_);
    }
    std::string Kind() const override { return "alsa"; }

    void QueueVoice(const Frames& frames) override {
        {
            std::lock_guard lock(mutex_); // so that the thread cannot miss the wake-up
            mixer_.AddVoice(frames);
        }
        wake_.notify_all();
    }
    void DropVoice() override {
        std::lock_guard lock(mutex_);
        mixer_.DropVoice();
        dropPending_ = true;
        // Taken frames still in the device go with the drop.
        std::int64_t taken = mixer_.VoiceTaken();
        if (taken > voicePlayed_) voicePlayed_ = taken;
        wake_.notify_all();
    }
    void PlayBeep(const Frames& frames) override {
        {
            std::lock_guard lock(mutex_);
            mixer_.StartBeep(frames);
        }
        wake_.notify_all();
    }
    std::int64_t VoicePlayed() override { return voicePlayed_; }

private:
    struct Mark {
        std::int64_t mixedEnd; // frames written to the device after a chunk
        std::int64_t voiceEnd; // voice frames taken then
    };

    // Device position: frames written less those still waiting in the device.
    void UpdatePosition() {
        snd_pcm_sframes_t delay = 0;
        if (snd_pcm_delay(pcm_, &delay) < 0 || delay < 0) delay = 0;
        const std::int64_t played = written_ - std::min<std::int64_t>(delay, written_);
        std::lock_guard lock(mutex_);
        while (!marks_.empty() && marks_.front().mixedEnd <= played) {
            if (marks_.front().voiceEnd > voicePlayed_) voicePlayed_ = marks_.front().voiceEnd;
            marks_.pop_front();
        }
    }

    void Run() {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                auto ready = [this] { return stop_ || dropPending_ || !mixer_.Empty(); };
                if (marks_.empty())
                    wake_.wait(lock, ready);
                else
                    wake_.wait_for(lock, std::chrono::milliseconds(10), ready);
                if (stop_) return;
                if (dropPending_) {
                    dropPending_ = false;
                    marks_.clear();
                    lock.unlock();
                    snd_pcm_drop(pcm_);
                    snd_pcm_prepare(pcm_);
                    continue;
                }
            }
            Mixer::Taken t = mixer_.Take(kChunkFrames);
            if (!t.mixed.empty()) {
                Write(t.mixed);
                std::lock_guard lock(mutex_);
                marks_.push_back({written_, mixer_.VoiceTaken()});
            }
            UpdatePosition();
        }
    }

    void Write(const Frames& frames) {
        const std::int16_t* p = frames.data();
        snd_pcm_uframes_t left = frames.size();
        while (left > 0) {
            snd_pcm_sframes_t n = snd_pcm_writei(pcm_, p, left);
            if (n < 0) {
                // an underrun after idle time, or a suspend: start again
                if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) break;
                continue;
            }
            p += n;
            left -= static_cast<snd_pcm_uframes_t>(n);
        }
        written_ += static_cast<std::int64_t>(frames.size());
    }

    snd_pcm_t* pcm_;
    Mixer mixer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool dropPending_ = false;
    std::deque<Mark> marks_;
    std::int64_t written_ = 0; // playback thread only
    std::atomic<std::int64_t> voicePlayed_ = 0;
    std::thread thread_; // last: it starts running at construction
};

} // namespace

std::shared_ptr<SoundOutput> MakeAlsaOutput(const std::string& pcmName) {
    static const bool quiet = [] {
        snd_lib_error_set_handler(QuietAlsa);
        return true;
    }();
    (void)quiet;
    snd_pcm_t* pcm = nullptr;
    // Not blocking: a device another program holds fails at once instead.
    if (snd_pcm_open(&pcm, pcmName.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return nullptr;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                           kSampleRate, 1, kLatencyUs) < 0 ||
        snd_pcm_nonblock(pcm, 0) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::make_shared<AlsaOutput>(pcm);
}

} // namespace plat::sound
