#pragma once
// The packed text area of a day record: entries each ended by 0x7F, an entry
// being a title optionally followed by TAB and a note, a NUL after the last.
// Entry n belongs to row n of the day. The area is passed as a span whose size
// is its capacity (final NUL included); no operation writes past it, and an
// insertion that would make the text reach capacity - 1 bytes is refused.

#include "common/day_records.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qln {

// Capacities of the areas, final NUL included (the calendar's and the call
// day's are kCalendarTextSize and kCallTextSize of the day records).
inline constexpr std::size_t kTaskAreaCapacity = 830;
inline constexpr std::size_t kMasterTaskAreaCapacity = 10000;

// Longest texts kept in a row.
inline constexpr std::size_t kRowTitleMax = 60;
inline constexpr std::size_t kPredefinedTitleMax = 59;
inline constexpr std::size_t kNoteMax = 120;

using EntryArea = std::span<char>;
using ConstEntryArea = std::span<const char>;

// Fills the area with `count` empty entries and the NUL. False when they do not fit.
bool InitEntryList(EntryArea area, std::size_t count);

// Bytes before the NUL (the whole span when it holds none).
std::size_t AreaLength(ConstEntryArea area);

// Position of the first byte of entry n: past n bytes 0x7F, or on the NUL met first.
std::size_t EntryAt(ConstEntryArea area, std::size_t n);
// Bytes of entry n before its 0x7F: title, TAB and note together.
std::size_t EntryLength(ConstEntryArea area, std::size_t n);

// The title of entry n (up to TAB, 0x7F or NUL), at most `max` characters.
std::string EntryTitle(ConstEntryArea area, std::size_t n, std::size_t max = kNoteMax);
// The note of entry n (after its TAB), at most 120 characters; empty without a TAB.
std::string EntryNote(ConstEntryArea area, std::size_t n);
// The whole entry n: title, TAB and note.
std::string EntryText(ConstEntryArea area, std::size_t n);

// Empties entry n; the number of entries stays.
void ClearEntry(EntryArea area, std::size_t n);
// Removes the TAB and note of entry n.
void ClearNote(EntryArea area, std::size_t n);
// Removes the title of entry n, keeping TAB and note.
void ClearTitle(EntryArea area, std::size_t n);

// Replaces the title of entry n, keeping its note: 1 when replaced, -1 when
// refused (the area would grow to capacity - 1 or the entry does not exist).
int ReplaceTitle(EntryArea area, std::size_t n, std::string_view title);

// Sets the note of entry n (CR, LF and TAB become blanks): true when stored;
// false, with nothing changed, when it does not fit.
bool SetNote(EntryArea area, std::size_t n, std::string_view note);

// Replaces the whole entry n by `text` (title, optionally TAB and note). The
// caller tests the capacity first (WouldOverflow); an entry that would not
// fit the area at all is still refused, returning false.
bool ReplaceEntry(EntryArea area, std::size_t n, std::string_view text);
// As ReplaceEntry, refused unless the area stays below capacity - 1.
bool ReplaceEntryChecked(EntryArea area, std::size_t n, std::string_view text);

// True when entry n of `newLength` bytes would make the area reach capacity - 1.
bool WouldOverflow(ConstEntryArea area, std::size_t n, std::size_t newLength);

// A typed title or note made safe for an entry: 0x7F, TAB and NUL (and in
// a note CR and LF) become blanks.
std::string CleanTitle(std::string_view title);
std::string CleanNote(std::string_view note);

// Index of the first flag byte that is 0, or -1 when all are set.
int FirstFreeRow(std::span<const std::uint8_t> flags);

} // namespace qln
