#pragma once
// The platform's string comparisons in its collating order: blanks and
// punctuation before digits, digits before letters, letters alphabetically
// with accented forms beside their base letter, and case deciding only a tie
// (lower case first) in the case-sensitive form. Windows-1252 text.

#include <string_view>

namespace plat {

// < 0, 0, > 0 like strcmp.
int CompareTextNoCase(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);

} // namespace plat
