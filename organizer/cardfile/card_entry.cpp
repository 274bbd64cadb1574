/*
 * Turns a filled-in entry form into a new card of the store. EntryFieldsOf makes the fields from a
 * format text, CleanEntryValue prepares what was typed, and AddEntryCard computes the index text,
 * builds the card text and appends it. AddEntryCard takes the values as they are, so cleaning
 * comes before it. When it fails, it puts back the state it saved.
 */
#include "organizer/cardfile/card_entry.h"

#include <algorithm>

namespace qln {

std::optional<std::vector<EntryField>> EntryFieldsOf(std::string_view format) {
    // Only text before a ':' is a label; what follows the last one is not.
    std::vector<EntryField> fields;
    std::size_t at = 0;
    for (std::size_t colon; (colon = format.find(':', at)) != std::string_view::npos;
         at = colon + 1) {
        std::string_view label = format.substr(at, colon - at);
        // For a label of blanks alone the search gives npos, which min turns into the full length;
        // the label is then empty and skipped.
        label.remove_prefix(std::min(label.find_first_not_of("\r\n "), label.size()));
        if (label.empty()) continue;
        fields.push_back({std::string(label.substr(0, kEntryLabelMax)) + ':', {}});
    }
    if (fields.empty()) return std::nullopt;
    return fields;
}

std::string CleanEntryValue(std::string_view typed) {
    std::string value(typed.substr(0, kEntryValueMax));
    for (char& c : value)
        if (c == ':' || c == '\t') c = ' ';
    std::size_t from = 0;
    // Drops leading asterisks in pairs: "***a" becomes "*a" and "****" becomes empty.
    while (value.compare(from, 2, "**") == 0)
        from += 2;
    value.erase(0, from);
    return value;
}

namespace {
// The field lines alone, each label with one blank and its value.
std::string FieldLine(const EntryField& field) {
    return field.label + ' ' + field.value + "\r\n";
}
} // namespace

std::string EntryIndexText(const std::vector<EntryField>& fields, std::string_view definition) {
    if (definition.empty()) return {};
    std::string lines;
    for (const auto& f : fields)
        lines += FieldLine(f);
    return ComputeIndexText(lines, definition, false);
}

std::string BuildEntryCardText(std::string_view indexText, const std::vector<EntryField>& fields) {
    std::string text = "Index:";
    text += indexText.substr(0, kMaxIndexText);
    text += "\r\n";
    for (const auto& f : fields) {
        std::string line = FieldLine(f);
        // A line goes in whole or not at all, and the first that does not fit ends the text, even
        // if a later one would.
        if (text.size() + line.size() > kEntryCardTextMax) break;
        text += line;
    }
    return text;
}

namespace {
// The one card of a new store that nobody has written yet; a format defined
// for the store does not make it a card of its own.
bool OnlyAnEmptyCard(const CardStore& store) {
    return store.headers.size() == 1 && (store.headers[0].flags & kCardNoBody) &&
           store.headers[0].IndexText().empty() && !store.cardfileOpen;
}
} // namespace

bool AddEntryCard(CardStore& store, const CardIndexList& index,
                  const std::vector<EntryField>& fields, std::string* cardText) {
    const bool wasEmpty = OnlyAnEmptyCard(store);
    const CardHeader before = store.current;
    // The store must hold at least one header here. These copies are what the failure paths below
    // restore.
    const CardHeader firstBefore = store.headers[0];
    const bool wasDirty = store.cardfileDirty;
    const int frontBefore = store.frontCard;

    const std::string indexText =
        EntryIndexText(fields, IndexDefinitionOf(index, store.indexEntry));
    store.current = CardHeader{};
    store.current.SetIndexText(indexText);
    int slot = 0;
    // An untouched first card is filled in place as slot 0, so no blank card stays in front of the
    // new one.
    if (wasEmpty) {
        store.current.flags = kCardNoBody | kCardChanged;
        store.headers[0] = store.current;
        store.cardfileOpen = true;
    } else {
        slot = AddCardSlot(store);
    }
    // Only `current` needs restoring at this point; the front card and the dirty mark are set
    // further down.
    if (slot < 0) {
        store.current = before;
        return false;
    }
    store.frontCard = slot;
    const std::string text = BuildEntryCardText(indexText, fields);
    if (cardText) *cardText = text;
    if (!AppendBody(store, store.current, text, {})) {
        // The card does not stay half made: its header goes again.
        if (wasEmpty) {
            store.headers[0] = firstBefore;
            store.cardfileOpen = false;
        } else {
            RemoveHeader(store, slot);
        }
        store.current = before;
        // Set after the header is removed, so that the old mark holds whatever the removal did to
        // it.
        store.cardfileDirty = wasDirty;
        store.frontCard = std::clamp(frontBefore, 0, store.CardCount() - 1);
        return false;
    }
    store.cardfileDirty = true;
    // Copied only after the append, so that anything AppendBody set in `current` reaches the list
    // as well.
    store.headers[static_cast<std::size_t>(slot)] = store.current;
    return true;
}

} // namespace qln
