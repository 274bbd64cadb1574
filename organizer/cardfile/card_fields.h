#pragma once
// Card-field placeholders in predefined event and task texts.

#include <cstddef>
#include <string>
#include <string_view>

namespace qln {

inline constexpr std::size_t kExpandedTextMax = 110;

// Copies `text`, replacing each \Field Name\ by the value of that field in
// `cardText` (lines "label:value" separated by CR LF): blanks of the name are
// dropped and a colon appended, the label is matched at the start of a line
// ignoring case, and the rest of its line without leading and trailing
// blanks is inserted; nothing for a missing field. At most 110 characters.
std::string ExpandCardFields(std::string_view text, std::string_view cardText);

} // namespace qln
