#pragma once
// The card index list: one index definition (up to three field names) per
// cardfile, kept for all cardfiles in "crdindex.qln" in the data directory and
// keyed by the cardfile's full path, with the pending-change rules that tie a
// definition change to the next save; and the index text of a card.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

inline constexpr std::string_view kCardIndexFileName = "crdindex.qln";
inline constexpr std::size_t kCardIndexEntrySize = 252;
inline constexpr std::size_t kMaxCardIndexEntries = 200;
inline constexpr std::size_t kIndexPathField = 129;
inline constexpr std::size_t kIndexDefinitionField = 61;
inline constexpr std::size_t kMaxIndexFieldName = 50;

enum CardIndexFlag : std::uint8_t {
    kIndexEntryUnsaved = 0x01,      // made for a store not saved yet
    kIndexDefinitionPending = 0x02, // changed, previous definition kept until saved
};

struct CardIndexEntry {
    std::array<char, kIndexPathField> path{};
    std::array<char, kIndexDefinitionField> definition{};
    std::array<char, kIndexDefinitionField> previous{};
    std::uint8_t flags = 0;

    std::string_view Path() const;
    std::string_view Definition() const;
    std::string_view Previous() const;
    void SetPath(std::string_view text);
    void SetDefinition(std::string_view text);
    void SetPrevious(std::string_view text);

    bool operator==(const CardIndexEntry&) const = default;
};

struct CardIndexList {
    std::vector<CardIndexEntry> entries;
    // Set by a definition change: every card's index text is to be recomputed.
    bool recomputeAll = false;
};

void EncodeCardIndexEntry(const CardIndexEntry& entry,
                          std::span<std::uint8_t, kCardIndexEntrySize> out);
CardIndexEntry DecodeCardIndexEntry(std::span<const std::uint8_t, kCardIndexEntrySize> in);

// The entries of a "crdindex.qln" image. A count of 0 or above 200, or a file
// too short for its count, gives an empty list; a text field without its
// terminator is cut at the last byte of its field.
std::vector<CardIndexEntry> ParseCardIndexFile(std::span<const std::uint8_t> bytes);

// The file image: at most 200 entries, every text field terminated.
std::string EncodeCardIndexFile(std::span<const CardIndexEntry> entries);

// Start-up: reads the list from the file (a missing or damaged file is an
// empty list) and drops the entries whose cardfile no longer exists. The name
// is the full name of "crdindex.qln" in the data directory.
CardIndexList LoadCardIndex(std::string_view fileName);

// Shutdown: drops entries whose cardfile no longer exists and writes the rest
// through a temporary file; false when the file could not be written.
bool SaveCardIndex(const CardIndexList& list, std::string_view fileName);

// Number of the first entry for the path (case-insensitive), or -1.
int LookUpCardIndex(const CardIndexList& list, std::string_view path);

// The Define Cardfile dialog sets a definition; `cardfilePath` is empty for an
// untitled store. `entry` is the store's index entry number, updated here.
void SetIndexDefinition(CardIndexList& list, int& entry, std::string_view cardfilePath,
                        std::string_view definition);
// After a successful save under the same name.
void ConfirmIndexChange(CardIndexList& list, int entry, std::string_view cardfilePath);
// After "No" to saving changes, a failed save, or for the old name of a save
// under a new one.
void DiscardIndexChange(CardIndexList& list, int& entry);
// After a successful save under a new name.
void CopyIndexForNewName(CardIndexList& list, int& entry, std::string_view newPath);

// The definition of the store's entry, empty when it has none.
std::string_view IndexDefinitionOf(const CardIndexList& list, int entry);

// The index text of a card from the values of the definition's fields; a
// tagged card keeps its "**" in front.
std::string ComputeIndexText(std::string_view cardText, std::string_view definition, bool tagged);

// The card text with the rest of its "Index:" line replaced by a blank and the
// index text; unchanged when it has no such line or would grow past 5119.
std::string RewriteIndexLine(std::string_view cardText, std::string_view indexText);

} // namespace qln
