#pragma once
// Text is held as Windows-1252 bytes; UTF-8 only at the edges (resource files,
// Qt). Characters with no Windows-1252 form become '?'.

#include <string>
#include <string_view>

namespace plat {

std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

} // namespace plat
