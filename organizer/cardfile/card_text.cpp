/*
 * Finds a field's line by its label and cuts the value out as a view into the card text.
 */
#include "organizer/cardfile/card_text.h"

#include "organizer/base/text.h"

namespace qln {

std::optional<std::size_t> FindFieldLine(std::string_view card, std::string_view label) {
    // Without this, the search would be for ":" alone and match a line starting with a colon.
    if (label.empty()) return std::nullopt;
    return FindAtLineStart(card, std::string(label) + ":");
}

std::size_t LineEnd(std::string_view text, std::size_t from) {
    auto end = text.find_first_of("\r\n", from);
    return end == std::string_view::npos ? text.size() : end;
}

std::optional<std::string_view> FieldValue(std::string_view card, std::string_view label) {
    auto line = FindFieldLine(card, label);
    if (!line) return std::nullopt;
    std::size_t from = *line + label.size() + 1;
    // For "Name:  Ann" this moves from 5 to 7; an empty value yields an empty view, not nothing.
    while (from < card.size() && card[from] == ' ')
        ++from;
    return card.substr(from, LineEnd(card, from) - from);
}

std::string WithoutSpaces(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

} // namespace qln
