#pragma once
// What the sound tests share: measuring a tone, and the frames a tune renders to.
#include "platform/sound/synth.h"

#include <cstdint>
#include <span>
#include <vector>

namespace soundtest {

// The frequency of a tone from its upward zero crossings: the cycles between
// the first and the last crossing over the time between them.
inline double MeasuredFrequency(std::span<const std::int16_t> frames) {
    std::int64_t first = -1, last = -1, crossings = 0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (frames[i - 1] < 0 && frames[i] >= 0) {
            if (first < 0) first = static_cast<std::int64_t>(i);
            last = static_cast<std::int64_t>(i);
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return static_cast<double>(crossings - 1) * plat::sound::kSampleRate /
           static_cast<double>(last - first);
}

inline std::vector<std::int16_t> Rendered(int note, int tempo, int length, int dots, int volume,
                                          int mode) {
    std::vector<std::int16_t> out;
    plat::sound::RenderNote(out, note, tempo, length, dots, volume, mode);
    return out;
}

} // namespace soundtest
