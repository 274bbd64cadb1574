#pragma once
// Letter case of Windows-1252 text, as the original platform's upper-casing
// treats it: ASCII letters and the accented letters of the code page.

#include <string>
#include <string_view>

namespace plat {

// The upper-case form of one Windows-1252 byte (a-z, à-þ except ÷, š œ ž ÿ).
char AnsiUpper(char c);
// The lower-case form of one Windows-1252 byte.
char AnsiLower(char c);
// The text in upper case.
std::string AnsiUpper(std::string_view text);
// The text in lower case.
std::string AnsiLower(std::string_view text);
// True when both texts are equal after upper-casing.
bool EqualNoCase(std::string_view a, std::string_view b);

} // namespace plat
