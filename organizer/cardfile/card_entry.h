#pragma once
// The card entry form's logic: the field records it edits (one per label of
// the card format), the cleaning of typed values, the standard card text it
// builds and the adding of that card to the store.

#include "organizer/cardfile/card_index.h"
#include "organizer/cardfile/card_store.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

inline constexpr std::size_t kEntryLabelMax = 49;      // label characters, its colon not counted
inline constexpr std::size_t kEntryValueMax = 99;      // characters of a stored value
inline constexpr std::size_t kEntryValueTyped = 98;    // characters an entry box takes
inline constexpr std::size_t kEntryCardTextMax = 5059; // the form adds fields only up to this
inline constexpr int kEntryRows = 9;                   // rows of the form
inline constexpr int kEntryCardsPerRun = 100;          // cards one run of the form may add

struct EntryField {
    std::string label; // with its colon
    std::string value;
};

// The field records of a format text; nothing when the format holds no label.
std::optional<std::vector<EntryField>> EntryFieldsOf(std::string_view format);

// A typed value as it is stored: ':' and TAB become blanks and leading "**"
// pairs are removed, so that no value can fake a label or the tag mark; at
// most 99 characters.
std::string CleanEntryValue(std::string_view typed);

// The index text of a card made from the fields: the values of the fields the
// definition names, joined by commas.
std::string EntryIndexText(const std::vector<EntryField>& fields, std::string_view definition);

// "Index:" directly followed by the index text, then each field as label, one
// blank and value, every line ended by CR LF; fields are added only while the
// text stays within 5059 characters.
std::string BuildEntryCardText(std::string_view indexText, const std::vector<EntryField>& fields);

// Adds the card the fields describe: its header at its sorted place (slot 0
// of the untouched empty store), its body in the scratch file; it becomes the
// front card. The card text is returned through `cardText` for CardEdit. False
// after the store showed why (no slot, no scratch file).
bool AddEntryCard(CardStore& store, const CardIndexList& index,
                  const std::vector<EntryField>& fields, std::string* cardText = nullptr);

} // namespace qln
