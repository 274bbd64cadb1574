#pragma once
// Notes to PCM: 22050 Hz, mono, signed 16-bit. Lengths are whole frames by
// integer arithmetic, so that what a tune lasts is exact and comparable.

#include "platform/sound/sound.h"

#include <cstdint>
#include <vector>

namespace plat::sound {

inline constexpr int kSampleRate = 22050;
inline constexpr int kLowestNote = 1;
inline constexpr int kHighestNote = 84;
inline constexpr int kRest = 0;
inline constexpr int kMinTempo = 32;
inline constexpr int kMaxTempo = 255;
inline constexpr int kMinLength = 1;
inline constexpr int kMaxLength = 256;
inline constexpr int kMaxDots = 3;
inline constexpr int kMaxVolume = 255;
inline constexpr int kMaxPitch = 83;
// Amplitude at full volume: loud, with room for a beep on top.
inline constexpr int kFullAmplitude = 12000;

// The frames a note of the length (divisor of a whole note) with the dots
// lasts at the tempo (quarter notes per minute). The arguments must be in range.
std::int64_t NoteFrames(int tempo, int length, int dots);
// The sounding part of those frames in the mode (SoundMode): normal 7/8,
// legato all, staccato 3/4; the rest of the note is silent.
std::int64_t SoundingFrames(std::int64_t frames, int mode);
// The frequency of note 1-84 in Hz: note 46 is A 440, 37 middle C.
double NoteFrequency(int note);
// The note an accent pitch (0-83) makes of a note; rests stay rests.
int ShiftedNote(int note, int pitch);

// One note rendered: a sine of the note's frequency with 5 ms fades in and out,
// amplitude volume/255 of full, sounding as the mode says, silence after; a rest
// is all silence. Appended to out.
void RenderNote(std::vector<std::int16_t>& out, int note, int tempo, int length, int dots,
                int volume, int mode);
// A tone of a frequency for a number of frames at an amplitude, with the same fades.
void RenderTone(std::vector<std::int16_t>& out, double frequency, std::int64_t frames,
                int amplitude);

} // namespace plat::sound
