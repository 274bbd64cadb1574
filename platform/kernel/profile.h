#pragma once
// Settings files with the original platform's profile rules: sections and
// keys compared without regard to case, a default for a missing file or key,
// writes that create the file and the section, CR LF lines, Windows-1252
// bytes kept as they are. A file named without a drive or directory
// ("qlnini.ini") lives in the Windows directory; "WIN.INI" is the default.
// Every call reads the file afresh; every write saves it whole, safely.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

inline constexpr std::string_view kWinIni = "WIN.INI";

// Files larger than this are not read (defaults are returned, writes refused).
inline constexpr std::size_t kMaxProfileSize = 4 << 20;

// The value of a key, or the default (trailing blanks removed); cut to size - 1 characters.
std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultValue, std::size_t size,
                              std::string_view file = kWinIni);
// The leading integer of a value (blanks, a sign, digits; 0 when there are none), or the default
// when the key is missing.
int ReadProfileInt(std::string_view section, std::string_view key, int defaultValue,
                   std::string_view file = kWinIni);
// Sets a key, creating the file and the section; false when it could not be saved
// (or a name or the value holds a line break).
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        std::string_view file = kWinIni);
// Removes a key; true when it is gone (also when it never was there).
bool DeleteProfileKey(std::string_view section, std::string_view key,
                      std::string_view file = kWinIni);
// Removes a section with all its keys; true when it is gone.
bool DeleteProfileSection(std::string_view section, std::string_view file = kWinIni);
// The keys of a section, in file order.
std::vector<std::string> ProfileKeys(std::string_view section, std::string_view file = kWinIni);
// The sections of a file, in file order.
std::vector<std::string> ProfileSections(std::string_view file = kWinIni);
// The qualified DOS name a settings-file name stands for; empty when it does not parse.
std::string ProfileFileName(std::string_view file);
// The leading integer of a text as ReadProfileInt reads it (saturated to the range of int).
int ProfileInt(std::string_view text);

} // namespace plat
