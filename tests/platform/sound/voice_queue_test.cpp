/*
 * Drives the voice through its whole life, from opening and queueing to starting, playing and
 * closing, and checks the result codes and the recorded frames. Notes and accents share one queue
 * and take effect in order; nothing is played until StartSound, and from then on advancing the
 * fake clock is what moves the tune along. The fixture opens the voice before each test and closes
 * it afterwards. The recorder keeps the frames played, which are compared with the same notes
 * rendered directly by the synth.
 */
#include "platform/sound/sound.h"
#include "platform/sound/synth.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/sound_recorder.h"
#include "tests/platform/sound/sound_support.h"

#include <gtest/gtest.h>

using namespace plat;
using plat::testing::FakeClock;
using plat::testing::SoundRecorder;
using soundtest::MeasuredFrequency;
using soundtest::Rendered;

namespace {

// The voice opened over a recorder, on a clock of the test's.
class VoiceQueue : public ::testing::Test {
protected:
    // The assertion is fatal, so a voice that does not open ends the test before its body runs.
    void SetUp() override { ASSERT_EQ(OpenSound(), SoundResult::Ok); }
    // Runs even when a test has closed the voice itself, so closing twice has to be allowed.
    void TearDown() override { CloseSound(); }

    // Clock and recorder are members, so both are in place before SetUp opens the voice and are
    // still there when TearDown closes it.
    FakeClock clock_{1'000'000};
    SoundRecorder recorder_;
};

// 60 / 120 s at 22050 frames per second.
constexpr std::int64_t kQuarter = 11025; // a quarter note at tempo 120

} // namespace

TEST_F(VoiceQueue, PlaysTheQueueInOrderWithAccents) {
    // Legato fills each note to its end, so the tones have no silent tail of their own and the
    // only gap is the queued rest.
    ASSERT_EQ(SetVoiceAccent(1, 120, 255, SoundLegato, 0), SoundResult::Ok);
    ASSERT_EQ(SetVoiceNote(1, 46, 4, 0), SoundResult::Ok);
    ASSERT_EQ(SetVoiceNote(1, 0, 4, 0), SoundResult::Ok);
    // an accent raises the notes after it: 46 + 12 sounds as 58
    ASSERT_EQ(SetVoiceAccent(1, 240, 255, SoundLegato, 12), SoundResult::Ok);
    ASSERT_EQ(SetVoiceNote(1, 46, 4, 0), SoundResult::Ok);
    clock_.Advance(5);
    EXPECT_TRUE(recorder_.Voices().empty()); // nothing before the start
    ASSERT_EQ(StartSound(), SoundResult::Ok);
    // Read after StartSound, but the fake clock has not moved in between, so it is the moment of
    // the start.
    const std::int64_t began = plat::MonotonicMilliseconds();
    // More than the tune needs: 0.5 s, 0.5 s and, at tempo 240, 0.25 s.
    clock_.Advance(5);

    auto expected = Rendered(46, 120, 4, 0, 255, SoundLegato);
    auto rest = Rendered(0, 120, 4, 0, 255, SoundLegato);
    auto raised = Rendered(58, 240, 4, 0, 255, SoundLegato);
    expected.insert(expected.end(), rest.begin(), rest.end());
    expected.insert(expected.end(), raised.begin(), raised.end());
    // The rest and the second accent do not split the tune; it is recorded as one run of frames.
    ASSERT_EQ(recorder_.Voices().size(), 1u);
    EXPECT_EQ(recorder_.Voices()[0].startMs, began);
    EXPECT_EQ(recorder_.VoiceFrames(), expected);
    // Skips the first note and the rest, 22050 frames, to measure the raised note alone.
    std::span<const std::int16_t> last(expected.data() + 2 * kQuarter, raised.size());
    EXPECT_NEAR(MeasuredFrequency(last), 880.0, 8.8);
}

TEST_F(VoiceQueue, TheEntryPastTheSizeIsRefusedAndNothingAfterItPlays) {
    // Four units of size go to an entry. The accent below takes one of the ten places and the nine
    // notes take the others.
    ASSERT_EQ(SetVoiceQueueSize(1, 40), SoundResult::Ok); // ten entries
    ASSERT_EQ(SetVoiceAccent(1, 120, 255, SoundNormal, 0), SoundResult::Ok);
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(SetVoiceNote(1, 40 + i, 4, 0), SoundResult::Ok) << i;
    // A refused entry leaves the queue as it was, and a shorter note or an accent finds no more
    // room than this one did.
    EXPECT_EQ(SetVoiceNote(1, 60, 4, 0), SoundResult::QueueFull);
    EXPECT_EQ(SetVoiceNote(1, 61, 8, 0), SoundResult::QueueFull);
    EXPECT_EQ(SetVoiceAccent(1, 200, 255, SoundNormal, 0), SoundResult::QueueFull);
    EXPECT_EQ(SetVoiceQueueSize(1, 400), SoundResult::Playing); // not while it holds entries
    ASSERT_EQ(StartSound(), SoundResult::Ok);
    clock_.Advance(10);
    // 9 * 11025 = 99225 frames, or 4.5 s of the 10 s that passed: neither the refused notes nor
    // the refused tempo of 200 left a trace.
    EXPECT_EQ(static_cast<std::int64_t>(recorder_.VoiceFrames().size()), 9 * kQuarter);
    // played entries leave the queue: there is room again
    EXPECT_EQ(SetVoiceQueueSize(1, 8), SoundResult::Ok);
}

TEST_F(VoiceQueue, ValuesOutOfRangeAreRefusedEachWithItsOwnResult) {
    struct Case {
        const char* what;
        SoundResult result;
        SoundResult expected;
    };
    // The calls are made while the array is being filled, from top to bottom, and the loop below
    // only compares what they returned. In each row one argument is out of range and the others
    // are good, so the result can point to that one alone; the limits are probed just outside,
    // such as -1 and 85 for a note.
    const Case cases[] = {
        {"note -1", SetVoiceNote(1, -1, 4, 0), SoundResult::BadNote},
        {"note 85", SetVoiceNote(1, 85, 4, 0), SoundResult::BadNote},
        {"length 0", SetVoiceNote(1, 46, 0, 0), SoundResult::BadLength},
        {"length 257", SetVoiceNote(1, 46, 257, 0), SoundResult::BadLength},
        {"dots -1", SetVoiceNote(1, 46, 4, -1), SoundResult::BadDots},
        {"dots 4", SetVoiceNote(1, 46, 4, 4), SoundResult::BadDots},
        {"tempo 31", SetVoiceAccent(1, 31, 255, SoundNormal, 0), SoundResult::BadTempo},
        {"tempo 256", SetVoiceAccent(1, 256, 255, SoundNormal, 0), SoundResult::BadTempo},
        {"volume 256", SetVoiceAccent(1, 120, 256, SoundNormal, 0), SoundResult::BadVolume},
        {"volume -1", SetVoiceAccent(1, 120, -1, SoundNormal, 0), SoundResult::BadVolume},
        {"mode 3", SetVoiceAccent(1, 120, 255, 3, 0), SoundResult::BadMode},
        {"pitch 84", SetVoiceAccent(1, 120, 255, SoundNormal, 84), SoundResult::BadPitch},
        {"pitch -1", SetVoiceAccent(1, 120, 255, SoundNormal, -1), SoundResult::BadPitch},
        {"voice 2 note", SetVoiceNote(2, 46, 4, 0), SoundResult::BadVoice},
        {"voice 0 accent", SetVoiceAccent(0, 120, 255, SoundNormal, 0), SoundResult::BadVoice},
        {"voice 2 size", SetVoiceQueueSize(2, 100), SoundResult::BadVoice},
        {"voice 2 threshold", SetVoiceThreshold(2, 0), SoundResult::BadVoice},
        {"negative size", SetVoiceQueueSize(1, -4), SoundResult::BadSize},
        {"negative threshold", SetVoiceThreshold(1, -1), SoundResult::BadSize},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    // none of them queued anything: one good note is all that plays, at the
    // accent the voice opened with (tempo 120, volume 128, normal)
    ASSERT_EQ(SetVoiceNote(1, 46, 4, 0), SoundResult::Ok);
    // Nothing was started before this, so whatever a refused call had queued would still be
    // waiting and would play now.
    ASSERT_EQ(StartSound(), SoundResult::Ok);
    clock_.Advance(5);
    // Volume 128 and tempo 120 also show that no refused accent was taken over in part.
    EXPECT_EQ(recorder_.VoiceFrames(), Rendered(46, 120, 4, 0, 128, SoundNormal));
    // With the threshold still at 0, the status is 1 only when no note is left to play.
    EXPECT_EQ(GetThresholdStatus(), 1u);
}

TEST_F(VoiceQueue, OpenTwiceIsInUseAndClosedVoicesRefuse) {
    // The fixture already holds the voice open, and the failed second attempt does not close it.
    EXPECT_EQ(OpenSound(), SoundResult::InUse);
    CloseSound();
    EXPECT_EQ(SetVoiceNote(1, 46, 4, 0), SoundResult::NotOpen);
    EXPECT_EQ(SetVoiceAccent(1, 120, 255, SoundNormal, 0), SoundResult::NotOpen);
    EXPECT_EQ(SetVoiceQueueSize(1, 100), SoundResult::NotOpen);
    EXPECT_EQ(SetVoiceThreshold(1, 0), SoundResult::NotOpen);
    EXPECT_EQ(StartSound(), SoundResult::NotOpen);
    // Closing gives the voice up completely, so it can be opened again; TearDown closes this one.
    EXPECT_EQ(OpenSound(), SoundResult::Ok);
}

TEST_F(VoiceQueue, CloseMidTuneStopsTheRecordedFramesThere) {
    ASSERT_EQ(SetVoiceAccent(1, 120, 255, SoundNormal, 0), SoundResult::Ok);
    for (int note : {46, 48, 50, 51})
        ASSERT_EQ(SetVoiceNote(1, note, 4, 0), SoundResult::Ok);
    ASSERT_EQ(StartSound(), SoundResult::Ok);
    // 0.75 s is 16537.5 frames, cut to 16537: the first note and half of the second.
    clock_.AdvanceMilliseconds(750);
    CloseSound();
    // Goes past the 2 s the whole tune would have taken, so frames still played after the close
    // would be recorded.
    clock_.Advance(10);
    auto played = recorder_.VoiceFrames();
    ASSERT_EQ(played.size(), 16537u); // 750 ms at 22050 Hz
    auto first = Rendered(46, 120, 4, 0, 255, SoundNormal);
    auto second = Rendered(48, 120, 4, 0, 255, SoundNormal);
    // 16537 - 11025 leaves 5512 frames of the second note, which breaks off there without a fade.
    first.insert(first.end(), second.begin(), second.begin() + (16537 - kQuarter));
    EXPECT_EQ(played, first);
    // open again: the next tune starts afresh
    ASSERT_EQ(OpenSound(), SoundResult::Ok);
    // No accent is queued this time: the expected volume of 128 below shows that the 255 set
    // before the close is forgotten, as are the notes that had not played.
    ASSERT_EQ(SetVoiceNote(1, 46, 4, 0), SoundResult::Ok);
    ASSERT_EQ(StartSound(), SoundResult::Ok);
    clock_.Advance(1);
    // The tune after reopening is a recording of its own, not a continuation of the first.
    ASSERT_EQ(recorder_.Voices().size(), 2u);
    EXPECT_EQ(recorder_.Voices()[1].frames, Rendered(46, 120, 4, 0, 128, SoundNormal));
}

TEST_F(VoiceQueue, ThresholdStatusFollowsWhatHasPlayed) {
    EXPECT_EQ(GetThresholdStatus(), 1u); // nothing queued
    ASSERT_EQ(SetVoiceAccent(1, 120, 255, SoundNormal, 0), SoundResult::Ok);
    EXPECT_EQ(GetThresholdStatus(), 1u); // an accent is no note
    ASSERT_EQ(SetVoiceNote(1, 46, 4, 0), SoundResult::Ok);
    ASSERT_EQ(SetVoiceNote(1, 0, 4, 0), SoundResult::Ok); // a rest is a note to play
    EXPECT_EQ(GetThresholdStatus(), 0u);
    clock_.Advance(5);
    EXPECT_EQ(GetThresholdStatus(), 0u); // queued, not started: still to play
    ASSERT_EQ(StartSound(), SoundResult::Ok);
    // 999 ms is 22027 frames, 23 short of the end of the rest, so one note is still unfinished.
    clock_.AdvanceMilliseconds(999);
    EXPECT_EQ(GetThresholdStatus(), 0u);
    clock_.AdvanceMilliseconds(1); // both notes, 22050 frames, have played
    EXPECT_EQ(GetThresholdStatus(), 1u);

    // threshold 1: reached once all but one note have played
    ASSERT_EQ(SetVoiceThreshold(1, 1), SoundResult::Ok);
    // The voice was started earlier and has run dry, so these notes begin at once and the times
    // below count from here: they end at 500, 1000 and 1500 ms.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(SetVoiceNote(1, 46, 4, 0), SoundResult::Ok); // the voice is started: they play
    // The second note lacks 1 ms, so two are still to play, more than the threshold of 1.
    clock_.AdvanceMilliseconds(999);
    EXPECT_EQ(GetThresholdStatus(), 0u);
    clock_.AdvanceMilliseconds(1);
    EXPECT_EQ(GetThresholdStatus(), 1u);
    // The status is judged by the threshold now in force: with one note left, 1 was enough and 0
    // is not.
    ASSERT_EQ(SetVoiceThreshold(1, 0), SoundResult::Ok);
    EXPECT_EQ(GetThresholdStatus(), 0u);
    // The third note is only starting, yet a closed voice has nothing left to play.
    CloseSound();
    EXPECT_EQ(GetThresholdStatus(), 1u); // closed
}
