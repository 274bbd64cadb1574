#pragma once
// The one place where the shell reaches the profile services: private
// settings files and WIN.INI, with the platform's profile semantics (names
// compared without case, a default for what is absent, writing creates file
// and section). Sizes are buffer sizes: a read returns at most size - 1
// characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace qln::profile {

std::string ReadPrivate(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view fallback, std::size_t size);
int ReadPrivateInt(std::string_view file, std::string_view section, std::string_view key,
                   int fallback);
bool WritePrivate(std::string_view file, std::string_view section, std::string_view key,
                  std::string_view value);

std::string ReadWinIni(std::string_view section, std::string_view key, std::string_view fallback,
                       std::size_t size);
bool WriteWinIni(std::string_view section, std::string_view key, std::string_view value);
// The keys of a WIN.INI section as a buffer of `size` bytes holds them: each
// key ended by a NUL, at most size - 2 characters (cut there when they do not
// all fit, the last key then incomplete).
std::string ReadWinIniKeys(std::string_view section, std::size_t size);

} // namespace qln::profile
