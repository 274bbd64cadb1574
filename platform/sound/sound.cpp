// The voice queue: entries wait until the sound starts, are then rendered in
// order and handed to the output, and count as queued until the output has
// played them.
#include "platform/sound/sound.h"

#include "platform/sound/output.h"
#include "platform/sound/synth.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace plat {
namespace {
using namespace plat::sound;

constexpr int kEntryBytes = 4;
constexpr int kDefaultQueueBytes = 192;

struct Accent {
    int tempo = 120;
    int volume = 128;
    int mode = SoundNormal;
    int pitch = 0;
};

struct Entry {
    bool isAccent = false;
    Accent accent;                      // an accent's values
    int note = 0, length = 0, dots = 0; // a note's values
};

struct Played {
    std::int64_t end; // the output's voice position once it has played
    bool isNote;
};

// The state of the single voice. An entry is in waiting before the start and in playing after it,
// and both count against queueBytes. Assigning a fresh Voice resets everything, the accent
// included.
struct Voice {
    bool open = false;
    bool started = false;
    int queueBytes = kDefaultQueueBytes;
    int threshold = 0;
    Accent accent;              // in effect for the next note rendered
    std::vector<Entry> waiting; // queued, not yet started
    std::deque<Played> playing; // handed to the output, not yet played
    std::int64_t streamEnd = 0; // the output's voice position after the last frames handed over
};

Voice& TheVoice() {
    static Voice voice;
    return voice;
}

// Forgets the entries the output has played.
void Retire(Voice& v) {
    if (v.playing.empty()) return;
    const std::int64_t played = CurrentOutput().VoicePlayed();
    // The ends never decrease along the queue, so the first entry still unplayed stops the search.
    while (!v.playing.empty() && v.playing.front().end <= played)
        v.playing.pop_front();
}

// Counts accents as well as notes. Call Retire first, or entries already played still take up
// room.
std::size_t Queued(const Voice& v) {
    return v.waiting.size() + v.playing.size();
}

void Render(Voice& v, const Entry& e, Frames& frames) {
    if (e.isAccent) {
        v.accent = e.accent;
    } else {
        RenderNote(frames, ShiftedNote(e.note, v.accent.pitch), v.accent.tempo, e.length, e.dots,
                   v.accent.volume, v.accent.mode);
    }
    // frames holds the whole batch so far, while streamEnd stays at the batch's start until Play
    // has rendered it all. From 1000, two notes of 11025 frames end at 12025 and 23050. An accent
    // adds no frames, so it ends together with the entry before it.
    v.playing.push_back({v.streamEnd + static_cast<std::int64_t>(frames.size()), !e.isAccent});
}

// Renders the entries and hands their frames to the output in one piece.
void Play(Voice& v, const std::vector<Entry>& entries) {
    SoundOutput& output = CurrentOutput();
    // Frames handed over now cannot play before the output's present position, so the ends are
    // counted from there if streamEnd lies behind it.
    v.streamEnd = std::max(v.streamEnd, output.VoicePlayed());
    Frames frames;
    for (const Entry& e : entries)
        Render(v, e, frames);
    output.QueueVoice(frames);
    v.streamEnd += static_cast<std::int64_t>(frames.size());
}

SoundResult Enqueue(int voice, const Entry& e) {
    if (voice != 1) return SoundResult::BadVoice;
    Voice& v = TheVoice();
    if (!v.open) return SoundResult::NotOpen;
    Retire(v);
    // The new entry is counted in: with 192 bytes the 48th entry fits exactly (48 * 4 = 192) and
    // the 49th is refused. A size below 4 refuses every entry.
    if (static_cast<std::int64_t>(Queued(v) + 1) * kEntryBytes > v.queueBytes)
        return SoundResult::QueueFull;
    if (v.started)
        Play(v, {e});
    else
        v.waiting.push_back(e);
    return SoundResult::Ok;
}

} // namespace

SoundResult OpenSound() {
    Voice& v = TheVoice();
    if (v.open) return SoundResult::InUse;
    v = Voice{};
    v.open = true;
    // The output counts voice frames over its whole life, not from this opening, so the ends must
    // start from its present position. Starting from 0 would make new notes look played too early.
    v.streamEnd = CurrentOutput().VoicePlayed();
    return SoundResult::Ok;
}

void CloseSound() {
    Voice& v = TheVoice();
    if (!v.open) return;
    // Before the start the entries exist only in waiting, and the output has nothing of this voice
    // to drop. A beep goes on sounding in either case.
    if (v.started) CurrentOutput().DropVoice();
    v = Voice{};
}

SoundResult SetVoiceQueueSize(int voice, int bytes) {
    if (voice != 1) return SoundResult::BadVoice;
    Voice& v = TheVoice();
    if (!v.open) return SoundResult::NotOpen;
    if (bytes < 0) return SoundResult::BadSize;
    Retire(v);
    if (Queued(v) > 0) return SoundResult::Playing;
    v.queueBytes = bytes;
    return SoundResult::Ok;
}

SoundResult SetVoiceAccent(int voice, int tempo, int volume, int mode, int pitch) {
    // The values are checked before the voice, so a bad tempo for voice 2 gives BadTempo, not
    // BadVoice. The same order holds in SetVoiceNote.
    if (tempo < kMinTempo || tempo > kMaxTempo) return SoundResult::BadTempo;
    if (volume < 0 || volume > kMaxVolume) return SoundResult::BadVolume;
    if (mode != SoundNormal && mode != SoundLegato && mode != SoundStaccato)
        return SoundResult::BadMode;
    if (pitch < 0 || pitch > kMaxPitch) return SoundResult::BadPitch;
    Entry e;
    e.isAccent = true;
    e.accent = {tempo, volume, mode, pitch};
    return Enqueue(voice, e);
}

SoundResult SetVoiceNote(int voice, int note, int length, int dots) {
    if (note < kRest || note > kHighestNote) return SoundResult::BadNote;
    if (length < kMinLength || length > kMaxLength) return SoundResult::BadLength;
    if (dots < 0 || dots > kMaxDots) return SoundResult::BadDots;
    Entry e;
    e.note = note;
    e.length = length;
    e.dots = dots;
    return Enqueue(voice, e);
}

SoundResult SetVoiceThreshold(int voice, int notes) {
    if (voice != 1) return SoundResult::BadVoice;
    Voice& v = TheVoice();
    if (!v.open) return SoundResult::NotOpen;
    if (notes < 0) return SoundResult::BadSize;
    v.threshold = notes;
    return SoundResult::Ok;
}

SoundResult StartSound() {
    Voice& v = TheVoice();
    if (!v.open) return SoundResult::NotOpen;
    // Stays set until the voices are closed, so later entries skip waiting and are rendered as
    // they are queued. Another call then finds nothing waiting and changes nothing.
    v.started = true;
    if (!v.waiting.empty()) {
        std::vector<Entry> entries = std::move(v.waiting);
        v.waiting.clear();
        Play(v, entries);
    }
    return SoundResult::Ok;
}

unsigned GetThresholdStatus() {
    Voice& v = TheVoice();
    if (!v.open) return 1;
    Retire(v);
    std::int64_t left = 0;
    // Only notes and rests count here; accents take queue space but do not hold back the
    // threshold. A note counts until its trailing silence has passed too.
    for (const Entry& e : v.waiting)
        left += e.isAccent ? 0 : 1;
    for (const Played& p : v.playing)
        left += p.isNote ? 1 : 0;
    return left <= v.threshold ? 1u : 0u;
}

void SoundBeep() {
    // Rendered once, at the first beep, as 22050 * 60 / 1000 = 1323 frames. The beep bypasses the
    // voice queue, so it sounds whether the voices are open or closed.
    static const Frames tone = [] {
        Frames f;
        RenderTone(f, 880.0, kSampleRate * 60 / 1000, kFullAmplitude);
        return f;
    }();
    CurrentOutput().PlayBeep(tone);
}

} // namespace plat
