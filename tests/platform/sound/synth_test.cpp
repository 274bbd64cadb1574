/*
 * Checks the synth's arithmetic without any output or clock: how many frames a note takes, how
 * many of them sound, its pitch, its peak and its fades. Notes are rendered into a plain vector
 * and measured there, with expected numbers worked out by hand from 22050 frames per second.
 */
#include "platform/sound/synth.h"
#include "tests/platform/sound/sound_support.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace plat;
using namespace plat::sound;
using soundtest::MeasuredFrequency;
using soundtest::Rendered;

TEST(Synth, NoteLengthsInFramesFollowTempoLengthDotsAndMode) {
    struct Case {
        const char* what;
        int note, length, dots, tempo, mode;
        std::int64_t frames, sounding;
    };
    // A quarter at tempo 120 lasts 60 / 120 s, so 11025 frames. Dots multiply that by 1.5, 1.75
    // and 1.875, and fractions are dropped: 16537.5 gives 16537. Normal mode sounds for 7/8 of the
    // whole frames, staccato for 3/4, legato for all: 11025 * 7 / 8 = 9646.
    const Case cases[] = {
        {"quarter at 120", 46, 4, 0, 120, SoundNormal, 11025, 9646},
        {"one dot", 46, 4, 1, 120, SoundNormal, 16537, 14469},
        {"two dots", 46, 4, 2, 120, SoundNormal, 19293, 16881},
        {"three dots", 46, 4, 3, 120, SoundNormal, 20671, 18087},
        {"legato", 46, 4, 0, 120, SoundLegato, 11025, 11025},
        {"staccato", 46, 4, 0, 120, SoundStaccato, 11025, 8268},
        {"whole at the slowest tempo", 46, 1, 0, 32, SoundNormal, 165375, 144703},
        {"sixteenth, two dots, fastest", 60, 16, 2, 255, SoundNormal, 2269, 1985},
        {"shortest", 46, 256, 0, 255, SoundLegato, 81, 81},
        {"rest", 0, 4, 0, 120, SoundNormal, 11025, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NoteFrames(c.tempo, c.length, c.dots), c.frames);
        auto pcm = Rendered(c.note, c.tempo, c.length, c.dots, 255, c.mode);
        // Fatal, because the iterators and the index below rely on this size.
        ASSERT_EQ(static_cast<std::int64_t>(pcm.size()), c.frames);
        // silence after the sounding part, sound just before its fade out
        EXPECT_TRUE(
            std::all_of(pcm.begin() + c.sounding, pcm.end(), [](auto s) { return s == 0; }));
        // A rest has no sounding part, and the index of its last frame would be -1.
        if (c.sounding > 0) {
            auto peak = std::max_element(pcm.begin(), pcm.begin() + c.sounding,
                                         [](auto a, auto b) { return std::abs(a) < std::abs(b); });
            // The limit is far under the full peak of 12000, which leaves room for the shortest
            // note: its 81 frames are fewer than the 110 of the fade in.
            EXPECT_GT(std::abs(*peak), 4000);
            EXPECT_EQ(pcm[static_cast<std::size_t>(c.sounding - 1)], 0); // faded out
        }
    }
}

TEST(Synth, PitchVolumeAndFades) {
    // notes 34, 46 and 58: the A an octave below, A 440, the A above; middle C
    for (auto [note, hz] : {std::pair{34, 220.0}, {46, 440.0}, {58, 880.0}, {37, 261.63}}) {
        SCOPED_TRACE(note);
        auto pcm = Rendered(note, 120, 1, 0, 255, SoundNormal);
        // Leaves out the silent tail, so only the tone is measured. The span points into pcm and
        // is valid only as long as that vector.
        std::span<const std::int16_t> sounding(pcm.data(),
                                               static_cast<std::size_t>(SoundingFrames(44100, 0)));
        // One percent is well below the step between neighbouring semitones, about 6 percent, so a
        // wrong note cannot pass.
        EXPECT_NEAR(MeasuredFrequency(sounding), hz, hz * 0.01);
    }
    auto full = Rendered(46, 120, 4, 0, 255, SoundLegato);
    auto half = Rendered(46, 120, 4, 0, 128, SoundLegato);
    auto peak = [](const std::vector<std::int16_t>& v) {
        int m = 0;
        for (auto s : v)
            m = std::max(m, std::abs(int{s}));
        return m;
    };
    EXPECT_NEAR(peak(full), 12000, 2);
    // Volume scales the peak linearly: 128 * 12000 / 255 is 6023 in whole numbers.
    EXPECT_NEAR(peak(half), 128 * 12000 / 255, 2);
    EXPECT_EQ(peak(Rendered(46, 120, 4, 0, 0, SoundLegato)), 0);
    // 5 ms (110 frames) fade in: the first frames stay far below the peak
    EXPECT_EQ(full[0], 0);
    // The limit is 12000 * 20 / 110 + 1 = 2182; a linear fade has reached at most 2072 by frame
    // 19.
    for (int i = 0; i < 20; ++i)
        EXPECT_LT(std::abs(int{full[static_cast<std::size_t>(i)]}), 12000 * 20 / 110 + 1);
}

TEST(Synth, AccentPitchRaisesNotesAndWrapsRestsStay) {
    struct Case {
        int note, pitch, shifted;
    };
    // Sums above 84 wrap by 84, past the rest at 0: 84 + 1 gives 1 and 80 + 10 gives 6, while 1 +
    // 83 stays at 84. Note 0 remains a rest whatever the pitch.
    for (Case c : {Case{46, 0, 46}, {46, 12, 58}, {1, 83, 84}, {84, 1, 1}, {80, 10, 6}, {0, 24, 0}})
        EXPECT_EQ(ShiftedNote(c.note, c.pitch), c.shifted) << c.note << " + " << c.pitch;
}
