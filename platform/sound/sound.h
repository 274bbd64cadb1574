#pragma once
// The sound driver as the programs see it: voice queues of notes and accents,
// thresholds, and the beep. One voice (voice 1); every other voice is refused.
// A queue holds a set number of bytes, 4 per note or accent; what is refused
// queues nothing. Notes sound through the process's output (output.h).
//
// Values as the callers give them, each checked here: note 1-84 (0 = rest),
// length 1-256 (divisor of a whole note), dots 0-3, tempo 32-255 quarter notes
// per minute, volume 0-255, mode normal/legato/staccato, accent pitch 0-83.

namespace plat {

enum class SoundResult : int {
    Ok = 0,
    InUse,     // open while open
    NotOpen,   // the voices are closed
    BadVoice,  // a voice other than 1
    QueueFull, // the entry would pass the queue's size
    BadNote,   // note outside 0-84
    BadLength, // length outside 1-256
    BadDots,   // dots outside 0-3
    BadTempo,  // tempo outside 32-255
    BadVolume, // volume outside 0-255
    BadMode,   // not normal, legato or staccato
    BadPitch,  // accent pitch outside 0-83
    BadSize,   // a negative queue size or threshold
    Playing,   // the queue cannot be resized while it holds entries
};

// Accent modes (values as the callers store them).
enum SoundMode : int { SoundNormal = 0, SoundLegato = 1, SoundStaccato = 2 };

// Opens the voices: an empty queue of 192 bytes, threshold 0, accent tempo
// 120, volume 128, normal, pitch 0.
SoundResult OpenSound();
// Stops at once what plays and forgets what is queued.
void CloseSound();
// The queue's size in bytes; refused while it holds entries.
SoundResult SetVoiceQueueSize(int voice, int bytes);
// Queues an accent: the notes queued after it play at that tempo, volume and
// mode, raised by the pitch.
SoundResult SetVoiceAccent(int voice, int tempo, int volume, int mode, int pitch);
// Queues a note (or a rest).
SoundResult SetVoiceNote(int voice, int note, int length, int dots);
// The number of notes left to play at which the threshold is reached.
SoundResult SetVoiceThreshold(int voice, int notes);
// Plays what is queued, from its first entry; notes queued later follow them.
SoundResult StartSound();
// Bit 0 set when voice 1 has reached its threshold: all but `threshold` of its
// queued notes played (all of them for 0), nothing queued, or the voices closed.
unsigned GetThresholdStatus();

// The warning beep through the output: 60 ms of 880 Hz, never waiting; a beep
// while one sounds starts it again.
void SoundBeep();

} // namespace plat
