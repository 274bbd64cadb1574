#pragma once
// Card texts: one line per field, "Label:" and the value, lines ended by CR LF.
// A field's line is found by its whole label at the start of a line, so that
// "Name" never matches inside "FirstName:" or "Company Name:".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qln {

inline constexpr std::size_t kCardTextMax = 5119;  // characters of a card text
inline constexpr std::size_t kCardNoteMax = 10199; // characters of a note

// Start of the line that holds `label` followed by ':' (case-insensitive, at
// the start of the text or right after CR or LF), or nothing.
std::optional<std::size_t> FindFieldLine(std::string_view card, std::string_view label);

// End of the line that starts at `from`: the position of its CR or LF, or the end.
std::size_t LineEnd(std::string_view text, std::size_t from);

// The value of the field: after its colon, leading blanks skipped, to the end
// of the line; nothing when the card has no line for the label.
std::optional<std::string_view> FieldValue(std::string_view card, std::string_view label);

// The text with every blank taken out, as index texts and condition values
// are compared.
std::string WithoutSpaces(std::string_view text);

} // namespace qln
