/*
 * Keeps index definitions keyed by cardfile path and turns a definition into the index text of a
 * card. LoadCardIndex and SaveCardIndex move the list between memory and a file of fixed 252-byte
 * entries, and both drop entries whose cardfile is gone. In between, SetIndexDefinition marks a
 * change with flags, and ConfirmIndexChange, DiscardIndexChange or CopyIndexForNewName settles it
 * when the cardfile is saved or given up. Callers hold entries by number, so erasing one shifts
 * the numbers behind it.
 */
#include "organizer/cardfile/card_index.h"

#include "organizer/base/text.h"
#include "organizer/cardfile/card_text.h"
#include "organizer/cardfile/cardfile_layout.h"
#include "platform/kernel/file.h"

#include <algorithm>
#include <cstring>

namespace qln {
namespace {

template <std::size_t N> std::string_view FieldText(const std::array<char, N>& field) {
    auto end = std::find(field.begin(), field.end(), '\0');
    return std::string_view(field.data(), static_cast<std::size_t>(end - field.begin()));
}

// At most N - 1 characters go in, so a terminator is left: a 200-character path keeps its first
// 128 in the 129-byte field. The field is cleared before the copy, so the text must not be a view
// into that same field.
template <std::size_t N> void SetField(std::array<char, N>& field, std::string_view text) {
    field.fill('\0');
    text = text.substr(0, std::min(text.find('\0'), N - 1));
    std::copy(text.begin(), text.end(), field.begin());
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareIndexText(a, b) == 0;
}

// An entry with an empty path never counts as existing, so entries of untitled cardfiles are
// dropped on load and save.
bool CardfileExists(const CardIndexEntry& entry) {
    return !entry.Path().empty() && plat::FileExists(entry.Path());
}

} // namespace

std::string_view CardIndexEntry::Path() const {
    return FieldText(path);
}
std::string_view CardIndexEntry::Definition() const {
    return FieldText(definition);
}
std::string_view CardIndexEntry::Previous() const {
    return FieldText(previous);
}
void CardIndexEntry::SetPath(std::string_view text) {
    SetField(path, text);
}
void CardIndexEntry::SetDefinition(std::string_view text) {
    SetField(definition, text);
}
void CardIndexEntry::SetPrevious(std::string_view text) {
    SetField(previous, text);
}

// Path at 0 to 128, definition at 129 to 189, previous definition at 190 to 250, flags at 251.
// DecodeCardIndexEntry uses the same offsets, so the two must change together.
void EncodeCardIndexEntry(const CardIndexEntry& entry,
                          std::span<std::uint8_t, kCardIndexEntrySize> out) {
    std::memcpy(out.data(), entry.path.data(), kIndexPathField);
    std::memcpy(out.data() + 129, entry.definition.data(), kIndexDefinitionField);
    std::memcpy(out.data() + 190, entry.previous.data(), kIndexDefinitionField);
    out[251] = entry.flags;
}

CardIndexEntry DecodeCardIndexEntry(std::span<const std::uint8_t, kCardIndexEntrySize> in) {
    CardIndexEntry entry;
    std::memcpy(entry.path.data(), in.data(), kIndexPathField);
    std::memcpy(entry.definition.data(), in.data() + 129, kIndexDefinitionField);
    std::memcpy(entry.previous.data(), in.data() + 190, kIndexDefinitionField);
    entry.flags = in[251];
    // Every text ends inside its field.
    entry.path.back() = '\0';
    entry.definition.back() = '\0';
    entry.previous.back() = '\0';
    return entry;
}

std::vector<CardIndexEntry> ParseCardIndexFile(std::span<const std::uint8_t> bytes) {
    std::vector<CardIndexEntry> entries;
    if (bytes.size() < 2) return entries;
    std::size_t count = GetU16(bytes.data());
    if (count == 0 || count > kMaxCardIndexEntries) return entries;
    // A count of 2 needs 2 + 2 * 252 = 506 bytes; bytes after that are ignored. The subtraction
    // can't wrap, as inputs below 2 bytes have already returned.
    if (bytes.size() - 2 < count * kCardIndexEntrySize) return entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        entries.push_back(DecodeCardIndexEntry(std::span<const std::uint8_t, kCardIndexEntrySize>(
            bytes.data() + 2 + i * kCardIndexEntrySize, kCardIndexEntrySize)));
    return entries;
}

std::string EncodeCardIndexFile(std::span<const CardIndexEntry> entries) {
    std::size_t count = std::min(entries.size(), kMaxCardIndexEntries);
    std::string out(2 + count * kCardIndexEntrySize, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(out.data());
    PutU16(p, static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        std::span<std::uint8_t, kCardIndexEntrySize> slot(p + 2 + i * kCardIndexEntrySize,
                                                          kCardIndexEntrySize);
        EncodeCardIndexEntry(entries[i], slot);
        slot[128] = slot[189] = slot[250] = 0;
    }
    return out;
}

CardIndexList LoadCardIndex(std::string_view fileName) {
    CardIndexList list;
    plat::File file = plat::File::Open(fileName, plat::OpenMode::Read);
    if (!file) return list;
    // Nothing past the largest list is ever read.
    std::vector<std::uint8_t> bytes(2 + kMaxCardIndexEntries * kCardIndexEntrySize);
    // Shrinks the buffer to what was read, so ParseCardIndexFile checks the count against that and
    // not against the 50402 bytes set aside.
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    for (auto& entry : ParseCardIndexFile(bytes))
        if (CardfileExists(entry)) list.entries.push_back(entry);
    return list;
}

bool SaveCardIndex(const CardIndexList& list, std::string_view fileName) {
    std::vector<CardIndexEntry> kept;
    for (const auto& entry : list.entries)
        if (kept.size() < kMaxCardIndexEntries && CardfileExists(entry)) kept.push_back(entry);
    return plat::SaveFileSafely(fileName, EncodeCardIndexFile(kept));
}

int LookUpCardIndex(const CardIndexList& list, std::string_view path) {
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (EqualNoCase(list.entries[i].Path(), path)) return static_cast<int>(i);
    return -1;
}

// The view points into the entry, so it must be copied before the list changes.
std::string_view IndexDefinitionOf(const CardIndexList& list, int entry) {
    if (entry < 0 || static_cast<std::size_t>(entry) >= list.entries.size()) return {};
    return list.entries[static_cast<std::size_t>(entry)].Definition();
}

// Records a definition so that it can be undone until the cardfile is saved. A number out of
// range, such as -1, makes a new entry and receives its number. An untitled cardfile's entry is
// marked to be removed whole on discard; a named one goes back to its previous text, which is
// empty for a new entry.
void SetIndexDefinition(CardIndexList& list, int& entry, std::string_view cardfilePath,
                        std::string_view definition) {
    list.recomputeAll = true;
    const bool named = !cardfilePath.empty();
    if (entry < 0 || static_cast<std::size_t>(entry) >= list.entries.size()) {
        CardIndexEntry fresh;
        fresh.SetPath(cardfilePath);
        fresh.SetDefinition(definition);
        fresh.flags = named ? kIndexDefinitionPending : kIndexEntryUnsaved;
        list.entries.push_back(fresh);
        entry = static_cast<int>(list.entries.size() - 1);
        return;
    }
    CardIndexEntry& e = list.entries[static_cast<std::size_t>(entry)];
    if (!named) {
        e.SetPath({});
        e.SetDefinition(definition);
        e.flags |= kIndexEntryUnsaved;
        return;
    }
    if (EqualNoCase(e.Definition(), definition)) return;
    // Only the first change since the last save fills the previous definition. Going from A to B
    // to C keeps A there, so a discard returns to A and not to B.
    if (!(e.flags & kIndexDefinitionPending)) {
        e.SetPrevious(e.Definition());
        e.flags |= kIndexDefinitionPending;
    }
    e.SetDefinition(definition);
}

void ConfirmIndexChange(CardIndexList& list, int entry, std::string_view cardfilePath) {
    if (entry < 0 || static_cast<std::size_t>(entry) >= list.entries.size()) return;
    CardIndexEntry& e = list.entries[static_cast<std::size_t>(entry)];
    e.SetPath(cardfilePath);
    e.SetPrevious({});
    e.flags = 0;
}

void DiscardIndexChange(CardIndexList& list, int& entry) {
    if (entry < 0 || static_cast<std::size_t>(entry) >= list.entries.size()) return;
    auto at = list.entries.begin() + entry;
    // An entry with this flag is removed whole, even if a definition change is pending too. Later
    // entries move down by one, so numbers held for them must be adjusted.
    if (at->flags & kIndexEntryUnsaved) {
        list.entries.erase(at);
        entry = -1;
        return;
    }
    if (at->flags & kIndexDefinitionPending) {
        at->SetDefinition(at->Previous());
        at->SetPrevious({});
        at->flags = 0;
    }
}

// The copy is taken before the discard, so the new name gets the changed definition while the old
// name falls back to its saved one.
void CopyIndexForNewName(CardIndexList& list, int& entry, std::string_view newPath) {
    if (entry < 0 || static_cast<std::size_t>(entry) >= list.entries.size()) return;
    CardIndexEntry copy = list.entries[static_cast<std::size_t>(entry)];
    copy.SetPath(newPath);
    copy.SetPrevious({});
    copy.flags = 0;
    list.entries.push_back(copy);
    int copied = static_cast<int>(list.entries.size() - 1);
    int old = entry;
    // A second variable is passed so that entry still holds the old position for the test below.
    // With three entries and entry 1 unsaved, the copy lands at 3, the erase moves it to 2, and
    // entry becomes 2.
    DiscardIndexChange(list, old);
    if (old < 0 && entry < copied) --copied; // the old entry before it was removed
    entry = copied;
}

// Joins the values in definition order: Smith and John give "Smith,John". A field the card lacks
// adds no text but its comma stays, and only leading commas and blanks are removed, so three
// fields with just the middle one filled as x give "x,". The limit counts the "**" as well.
std::string ComputeIndexText(std::string_view cardText, std::string_view definition, bool tagged) {
    std::string out = tagged ? "**" : "";
    const std::size_t prefix = out.size();
    while (true) {
        std::size_t comma = definition.find(',');
        std::string_view name = definition.substr(0, comma);
        name = name.substr(0, kMaxIndexFieldName);
        if (auto value = FieldValue(cardText, name))
            for (char c : *value) {
                if (out.size() >= kMaxIndexText) break;
                out += c;
            }
        if (comma == std::string_view::npos) break;
        definition.remove_prefix(comma + 1);
        if (out.size() < kMaxIndexText) out += ',';
    }
    std::size_t first = prefix;
    while (first < out.size() && (out[first] == ' ' || out[first] == ','))
        ++first;
    out.erase(prefix, first - prefix);
    return out;
}

std::string RewriteIndexLine(std::string_view cardText, std::string_view indexText) {
    // The card's own "Index:" line, never the tail of another label such as "Subindex:".
    constexpr std::string_view kLabel = "Index";
    auto at = FindFieldLine(cardText, kLabel);
    if (!at) return std::string(cardText);
    // Skips the label and its colon: for a line at 0 the rest starts at 6, and "Index:Old" with
    // New becomes "Index: New".
    std::size_t from = *at + kLabel.size() + 1;
    std::size_t to = LineEnd(cardText, from);
    std::string out;
    out.reserve(cardText.size() + indexText.size() + 1);
    out.append(cardText.substr(0, from));
    out += ' ';
    out.append(indexText);
    out.append(cardText.substr(to));
    if (out.size() > kCardTextMax) return std::string(cardText);
    return out;
}

} // namespace qln
