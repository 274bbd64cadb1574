#pragma once
// The prefix: one host directory that holds the user's whole "machine" -- the
// drive map, drive C: (prefix/c) with C:\WINDOWS and C:\TEMP, and the settings
// files. It is $QUILLON_PREFIX, else $XDG_DATA_HOME/quillon, else
// ~/.local/share/quillon, and is created on first use.
//
// The drive map lives in prefix/prefix.ini, section [Drives]: one key per
// letter, the value a host directory (relative to the prefix, "~" for the home
// directory, or absolute; empty = no drive). A fresh prefix maps C: = c,
// H: = ~ and Z: = /; letters that map nowhere (A:, B:, ...) are absent drives.
// Section [Environment], key PATH, holds the DOS search path (";"-separated).
// Section [sound], key output, chooses where sound goes (platform/sound).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The user's home directory: $HOME, else the password entry's; empty when none.
std::filesystem::path HomeDirectory();
// The prefix directory, created on first use; empty when it cannot be made.
std::filesystem::path PrefixDirectory();
// The host directory of a drive letter (either case); empty when it maps nowhere.
std::filesystem::path DriveRoot(char drive);
// The letters that map to a host directory, in order.
std::vector<char> MappedDrives();
// "C:\WINDOWS", which holds WIN.INI and the private settings files.
std::string WindowsDirectory();
// "C:\WINDOWS\SYSTEM".
std::string SystemDirectory();
// "C:\TEMP", where temporary files go.
std::string TempDirectory();
// The running program's directory in DOS form (empty when it has none).
std::string ProgramDirectory();
// The DOS search path of prefix.ini [Environment] PATH, one directory each.
std::vector<std::string> DosSearchPath();
// A value of prefix.ini as read when the prefix was set up (profile rules:
// section and key without regard to case); none when it is not there.
std::optional<std::string> PrefixSetting(std::string_view section, std::string_view key);
// Forgets everything read from the environment and the prefix (current
// directories included); the next call starts afresh. For tests.
void ResetPrefixState();

} // namespace plat
