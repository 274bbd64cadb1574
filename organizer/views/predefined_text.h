#pragma once
// Predefined event and task texts put into a row: the card-field
// placeholders filled in from the cardfile's front card.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qln {

inline constexpr std::size_t kPredefinedUsedMax = 120; // items this long are not used
inline constexpr std::size_t kPredefinedRowMax = 59;

// The text of the cardfile's front card; empty without cards or when it
// cannot be read.
std::string FrontCardText();

// The row text an item gives for a card text: its placeholders expanded and
// the result cut to 59 characters; nothing for an item of 120 or more.
std::optional<std::string> PredefinedRowText(std::string_view item, std::string_view cardText);

} // namespace qln
