/*
 * Turns note values into sine samples with integer frame counts. RenderNote takes the note's full
 * length from NoteFrames, lets RenderTone fill the sounding part and pads the rest with zeros, so
 * the mode changes the sound but not the timing.
 */
#include "platform/sound/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat::sound {
namespace {
constexpr std::int64_t kFadeFrames = kSampleRate * 5 / 1000;
} // namespace

std::int64_t NoteFrames(int tempo, int length, int dots) {
    // A quarter lasts 60/tempo s, a note of the length 4/length quarters, and
    // the dots add halves: (2^(dots+1) - 1) / 2^dots of it.
    const std::int64_t dotted = (std::int64_t{1} << (dots + 1)) - 1;
    // Divides once at the end, so only the final fraction is lost. Tempo 120 and length 4 give
    // 11025 frames; one dot gives 16537 (16537.5 cut off).
    return std::int64_t{kSampleRate} * 240 * dotted /
           (std::int64_t{tempo} * length * (std::int64_t{1} << dots));
}

std::int64_t SoundingFrames(std::int64_t frames, int mode) {
    switch (mode) {
    case SoundLegato:
        return frames;
    case SoundStaccato:
        return frames * 3 / 4;
    default:
        return frames * 7 / 8;
    }
}

double NoteFrequency(int note) {
    return 440.0 * std::pow(2.0, (note - 46) / 12.0);
}

int ShiftedNote(int note, int pitch) {
    if (note == kRest) return kRest;
    // Wraps past the top instead of clamping: note 80 raised by 10 becomes 89 % 84 + 1 = 6.
    return (note - 1 + pitch) % kHighestNote + 1;
}

void RenderTone(std::vector<std::int16_t>& out, double frequency, std::int64_t frames,
                int amplitude) {
    // A short tone splits its frames between the two fades. Below two frames the fade is 0, and
    // neither division by it is reached.
    const std::int64_t fade = std::min(kFadeFrames, frames / 2);
    const double step = 2.0 * std::numbers::pi * frequency / kSampleRate;
    out.reserve(out.size() + static_cast<std::size_t>(frames));
    for (std::int64_t i = 0; i < frames; ++i) {
        double gain = 1.0;
        if (i < fade) gain = static_cast<double>(i) / static_cast<double>(fade);
        if (frames - 1 - i < fade)
            gain = std::min(gain, static_cast<double>(frames - 1 - i) / static_cast<double>(fade));
        out.push_back(static_cast<std::int16_t>(
            std::lround(amplitude * gain * std::sin(step * static_cast<double>(i)))));
    }
}

void RenderNote(std::vector<std::int16_t>& out, int note, int tempo, int length, int dots,
                int volume, int mode) {
    const std::int64_t frames = NoteFrames(tempo, length, dots);
    const std::int64_t sounding = note == kRest ? 0 : SoundingFrames(frames, mode);
    // The amplitude is cut to a whole number: volume 128 gives 128 * 12000 / 255 = 6023.
    if (sounding > 0)
        RenderTone(out, NoteFrequency(note), sounding, volume * kFullAmplitude / kMaxVolume);
    out.insert(out.end(), static_cast<std::size_t>(frames - sounding), std::int16_t{0});
}

} // namespace plat::sound
