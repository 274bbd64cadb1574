/*
 * Checks that the sound output named in prefix.ini is the one opened, and that the samples
 * reaching it are exactly those the synth renders. A test first builds a prefix and resets the
 * output, so the next use of sound chooses anew; it then queues a tune, starts it, lets time pass
 * and compares bytes. Where a fake clock stands in, time moves only when the test advances it; the
 * ALSA file test waits in real time. The environment, descriptor 2 and the chosen output are
 * shared by the whole process, so the helper classes put back what they change when they go out of
 * scope.
 */
#include "platform/kernel/message_box.h"
#include "platform/kernel/prefix.h"
#include "platform/sound/output.h"
#include "platform/sound/sound.h"
#include "platform/testing/beep_counter.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/sound_recorder.h"
#include "platform/testing/temp_prefix.h"
#include "tests/platform/sound/sound_support.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

using namespace plat;
using plat::testing::FakeClock;
using plat::testing::SoundRecorder;
using plat::testing::TempPrefix;
using soundtest::MeasuredFrequency;
using soundtest::Rendered;

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a program writes to stderr while it lives.
class StderrCapture {
public:
    // Redirects descriptor 2 itself, not a C++ stream, so text that a C library such as ALSA
    // prints is caught too. The flush comes first, or text buffered earlier would land in the
    // capture.
    StderrCapture() : file_(std::tmpfile()) {
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(::fileno(file_), 2);
    }
    ~StderrCapture() { Restore(); }
    // Ends the capture: the real stderr is put back before the file is read, so what is written
    // after this call is no longer collected.
    std::string Text() {
        Restore();
        std::string text;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;)
            text.push_back(static_cast<char>(c));
        return text;
    }

private:
    void Restore() {
        // Negative once stderr has been put back, which makes the destructor harmless after Text()
        // and keeps a closed descriptor from being used twice.
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_ = -1;
};

// A fresh prefix whose prefix.ini holds the [sound] section given, ALSA
// configured from its own alsa.conf plus a file of ours: "default" names a
// card that is not there (so there is no device, wherever the test runs) and
// "qlnraw" writes what it plays to raw.pcm over a null device.
class SoundPrefix {
public:
    // With no value the [sound] section is left out altogether, while an empty string writes the
    // key with nothing after the equals sign; the two are separate cases.
    explicit SoundPrefix(std::optional<std::string> output) {
        rawPath_ = prefix_.Dir() / "raw.pcm";
        const auto conf = prefix_.Dir() / "alsa-test.conf";
        std::ofstream(conf) << "pcm.!default { type hw card 31 }\n"
                            << "pcm.qlnraw {\n  type file\n  slave { pcm { type null } }\n"
                            << "  file \"" << rawPath_.string() << "\"\n  format \"raw\"\n}\n";
        const char* old = std::getenv("ALSA_CONFIG_PATH");
        // Copied into a string at once, because the pointer from getenv may no longer be valid
        // after the setenv that follows.
        if (old) oldAlsa_ = old;
        ::setenv("ALSA_CONFIG_PATH", ("/usr/share/alsa/alsa.conf:" + conf.string()).c_str(), 1);
        std::string ini = "[Drives]\r\nC=c\r\n";
        if (output) ini += "[sound]\r\noutput=" + *output + "\r\n";
        std::ofstream(prefix_.Dir() / "prefix.ini", std::ios::binary) << ini;
        // Both resets come after prefix.ini and ALSA_CONFIG_PATH are in place, so that nothing
        // remembered from an earlier test decides the output.
        ResetPrefixState();
        sound::ResetOutput();
    }
    ~SoundPrefix() {
        // The voice and its output are closed while the prefix still exists: members are destroyed
        // only after this body has run. A variable that was not set before is removed again, not
        // left empty.
        CloseSound();
        sound::ResetOutput();
        oldAlsa_ ? ::setenv("ALSA_CONFIG_PATH", oldAlsa_->c_str(), 1)
                 : ::unsetenv("ALSA_CONFIG_PATH");
    }
    const std::filesystem::path& Dir() const { return prefix_.Dir(); }
    const std::filesystem::path& RawPath() const { return rawPath_; }

private:
    TempPrefix prefix_;
    std::filesystem::path rawPath_;
    std::optional<std::string> oldAlsa_;
};

// Opens the voice and queues a tune of three notes at tempo 120; its frames
// (35830, 1.625 s).
std::vector<std::int16_t> QueueTune() {
    EXPECT_EQ(OpenSound(), SoundResult::Ok);
    EXPECT_EQ(SetVoiceAccent(1, 120, 255, SoundNormal, 0), SoundResult::Ok);
    EXPECT_EQ(SetVoiceNote(1, 46, 4, 0), SoundResult::Ok);
    EXPECT_EQ(SetVoiceNote(1, 58, 4, 1), SoundResult::Ok); // dotted: 16537 frames
    EXPECT_EQ(SetVoiceNote(1, 0, 8, 1), SoundResult::Ok);  // 8268 frames
    // The expected frames are rendered note by note, as each length is cut to whole frames on its
    // own: 11025 + 16537 + 8268 = 35830. The arguments must match the notes and the accent queued
    // above.
    auto frames = Rendered(46, 120, 4, 0, 255, SoundNormal);
    auto b = Rendered(58, 120, 4, 1, 255, SoundNormal);
    auto c = Rendered(0, 120, 8, 1, 255, SoundNormal);
    frames.insert(frames.end(), b.begin(), b.end());
    frames.insert(frames.end(), c.begin(), c.end());
    return frames;
}

// Writes the low byte of each sample first, whatever the byte order of the host. The cast to
// unsigned keeps the shift free of sign bits: -2 is 0xFFFE and becomes FE FF.
std::string LittleEndian(const std::vector<std::int16_t>& frames) {
    std::string bytes;
    for (auto s : frames) {
        bytes.push_back(static_cast<char>(static_cast<std::uint16_t>(s) & 0xFF));
        bytes.push_back(static_cast<char>(static_cast<std::uint16_t>(s) >> 8));
    }
    return bytes;
}

} // namespace

TEST(SoundOutput, ChosenFromPrefixIniAndABadValueFallsBackSilently) {
    struct Case {
        std::optional<std::string> value;
        const char* kind;
    };
    const Case cases[] = {
        {std::nullopt, "none"}, // no device here: ALSA "default" does not open
        {"none", "none"},
        {"NONE", "none"},
        {"wav:beeps.wav", "wav"}, // relative to the prefix
        {"alsa:qlnraw", "alsa"},
        {"alsa", "none"},
        {"alsa:nosuchpcm", "none"},
        {"wav:", "none"},
        {"wav:/no/such/directory/x.wav", "none"},
        {"none:x", "none"},
        {"speaker", "none"},
        {"", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.value_or("(no key)"));
        SoundPrefix prefix(c.value);
        // Made before the output is asked for, so a complaint from a device that fails to open is
        // caught, and destroyed before the prefix, so stderr is itself again when that closes
        // down.
        StderrCapture err;
        EXPECT_EQ(sound::CurrentOutput().Kind(), c.kind);
        SoundBeep(); // never waits, whatever the output
        EXPECT_EQ(err.Text(), "");
        if (std::string(c.kind) == "wav") {
            EXPECT_TRUE(std::filesystem::exists(prefix.Dir() / "beeps.wav"));
        }
    }
}

TEST(SoundOutput, WavFileOfWhatPlayedReadBySox) {
    SoundPrefix prefix("wav:tune.wav");
    FakeClock clock(1'000'000);
    const auto path = prefix.Dir() / "tune.wav";
    auto frames = QueueTune();
    ASSERT_EQ(frames.size(), 35830u);
    ASSERT_EQ(StartSound(), SoundResult::Ok);
    // 400 ms is 8820 frames, still inside the first note of 11025, so the status has to be 0.
    clock.AdvanceMilliseconds(400);
    EXPECT_EQ(GetThresholdStatus(), 0u);
    // The tune ends after 1.625 s, which leaves over 58 s with nothing to play; the exact size
    // check below would show any silence written for them.
    clock.Advance(60); // idle time is not kept in the file
    EXPECT_EQ(GetThresholdStatus(), 1u);
    CloseSound();

    const std::string bytes = ReadAll(path);
    const std::string data = LittleEndian(frames);
    const std::uint32_t n = static_cast<std::uint32_t>(data.size());
    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    // The RIFF size counts what follows its own first 8 bytes, hence 36 + n: with 35830 frames n
    // is 71660 and the field holds 71696. The byte rate 44100 is 22050 frames of 2 bytes. The
    // short literals carry an explicit length because they contain zero bytes, at which a plain
    // conversion would stop.
    const std::string header = "RIFF" + u32(36 + n) + "WAVEfmt " + u32(16) +
                               std::string("\x01\x00\x01\x00", 4) + u32(22050) + u32(44100) +
                               std::string("\x02\x00\x10\x00", 4) + "data" + u32(n);
    ASSERT_EQ(bytes.size(), 44 + data.size());
    EXPECT_EQ(bytes.substr(0, 44), header);
    // Compared inside EXPECT_TRUE so that a mismatch does not print some 70 KB of binary data.
    EXPECT_TRUE(bytes.substr(44) == data);

    // The shell's own error text goes to the pipe as well, so that a missing sox shows up in the
    // failure message.
    std::string command = "sox --i '" + path.string() + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string info;
    for (int c; (c = std::fgetc(pipe)) != EOF;)
        info.push_back(static_cast<char>(c));
    ASSERT_EQ(::pclose(pipe), 0) << "sox is missing (bash scripts/setup.sh)? " << info;
    EXPECT_NE(info.find("Channels       : 1"), std::string::npos) << info;
    EXPECT_NE(info.find("Sample Rate    : 22050"), std::string::npos) << info;
    EXPECT_NE(info.find("Precision      : 16-bit"), std::string::npos) << info;
    EXPECT_NE(info.find("Sample Encoding: 16-bit Signed Integer PCM"), std::string::npos) << info;
    // 35830 / 22050 is 1.6249 s, printed with two decimals as 1.62; the sample count beside it is
    // the exact part of the check.
    EXPECT_NE(
        info.find("Duration       : 00:00:01.62 = " + std::to_string(frames.size()) + " samples"),
        std::string::npos)
        << info;
}

TEST(SoundOutput, AlsaFilePcmHoldsExactlyTheRenderedFrames) {
    SoundPrefix prefix("alsa:qlnraw");
    // Stops here if the PCM did not open, since the file comparison below would then say nothing
    // about ALSA.
    ASSERT_EQ(sound::CurrentOutput().Kind(), "alsa");
    auto frames = QueueTune();
    ASSERT_EQ(StartSound(), SoundResult::Ok);
    // the null device plays as fast as it is written; wait (bounded) until all has gone
    for (int i = 0; i < 500 && !GetThresholdStatus(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Fails if the wait above ran out: 500 rounds of 10 ms, about 5 s of real time.
    EXPECT_EQ(GetThresholdStatus(), 1u);
    CloseSound();
    sound::ResetOutput(); // closes the device, which writes the rest of the file
    const std::string raw = ReadAll(prefix.RawPath());
    EXPECT_EQ(raw.size(), frames.size() * 2);
    EXPECT_TRUE(raw == LittleEndian(frames));
}

TEST(SoundOutput, BeepIs60msOf880HzAndRestartsWhileSounding) {
    FakeClock clock(1'000'000);
    SoundRecorder recorder;
    auto previous = SetBeepBackend(SoundBeep); // as the window layer does
    {
        // Lives in an inner scope, so it is gone before the previous backend is put back. Beeps
        // still reach SoundBeep while it counts, as the recorder shows.
        plat::testing::BeepCounter counter;
        const std::int64_t t0 = MonotonicMilliseconds();
        Beep();
        clock.AdvanceMilliseconds(30);
        Beep(); // cuts the first off and starts again
        clock.Advance(1);
        EXPECT_EQ(counter.Count(), 2);
        const auto& beeps = recorder.Beeps();
        ASSERT_EQ(beeps.size(), 2u);
        EXPECT_EQ(beeps[0].startMs, t0);
        // 0.030 s at 22050 Hz is 661.5 frames, cut to 661.
        EXPECT_EQ(beeps[0].frames.size(), 661u); // 30 ms
        EXPECT_EQ(beeps[1].startMs, t0 + 30);
        ASSERT_EQ(beeps[1].frames.size(), 1323u); // 60 ms
        EXPECT_NEAR(MeasuredFrequency(beeps[1].frames), 880.0, 8.8);
        // The beep cut short must equal the start of the full one sample for sample: it stops
        // without a fade, and the second begins again from its first frame.
        EXPECT_TRUE(
            std::equal(beeps[0].frames.begin(), beeps[0].frames.end(), beeps[1].frames.begin()));
    }
    SetBeepBackend(std::move(previous));
}

TEST(SoundOutput, BeepDuringATuneIsMixedIn) {
    SoundPrefix prefix("wav:mix.wav");
    FakeClock clock(1'000'000);
    auto frames = QueueTune();
    ASSERT_EQ(StartSound(), SoundResult::Ok);
    // 100 ms is 2205 frames, the offset at which the beep is added to the expected tune below.
    clock.AdvanceMilliseconds(100);
    SoundBeep();
    clock.Advance(5);
    SoundBeep(); // after the tune, without the idle time between
    clock.Advance(5);
    CloseSound();
    sound::ResetOutput();
    std::vector<std::int16_t> beep;
    sound::RenderTone(beep, 880.0, 1323, sound::kFullAmplitude);
    std::vector<std::int16_t> expected = frames;
    // Mixing is plain addition, sample by sample, over frames 2205 to 3527, all inside the first
    // note. The second beep came when the tune was over, so it is simply appended.
    for (std::size_t i = 0; i < beep.size(); ++i)
        expected[2205 + i] = static_cast<std::int16_t>(expected[2205 + i] + beep[i]);
    expected.insert(expected.end(), beep.begin(), beep.end());
    const std::string bytes = ReadAll(prefix.Dir() / "mix.wav");
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_TRUE(bytes.substr(44) == LittleEndian(expected));
}

TEST(SoundOutput, WithoutTheKeyTheMachinesDefaultIsTriedQuietly) {
    // The machine's own ALSA configuration: "default" opens where there is a
    // device; where there is none ALSA would report that on stderr.
    TempPrefix prefix;
    std::optional<std::string> oldAlsa;
    if (const char* old = std::getenv("ALSA_CONFIG_PATH")) oldAlsa = old;
    ::unsetenv("ALSA_CONFIG_PATH");
    // Makes the next call choose again under the changed environment; an output chosen earlier
    // would otherwise stay in use.
    sound::ResetOutput();
    StderrCapture err;
    // Kept as a string of its own, since the output it describes is reset before the comparison.
    const std::string kind = sound::CurrentOutput().Kind();
    SoundBeep();
    // Reset while stderr is still captured, so that closing the device has to be quiet too.
    sound::ResetOutput();
    EXPECT_EQ(err.Text(), "");
    EXPECT_TRUE(kind == "alsa" || kind == "none") << kind;
    if (oldAlsa) ::setenv("ALSA_CONFIG_PATH", oldAlsa->c_str(), 1);
}
