#pragma once
// The free-space test made before year files are created.

#include <cstdint>
#include <string_view>

namespace qln {

// Kinds of year file, with the room each year is given (above the files' own sizes).
enum class YearFileKind { Calendar = 1, Calls = 2, Tasks = 3 };
std::uint64_t SpacePerYear(YearFileKind kind);

// True when `directory` (a DOS name; empty = the current directory) is there
// and more than `bytes` are free on its drive, without a message.
bool HasDiskSpace(std::string_view directory, std::uint64_t bytes);

// True when `count` years of that kind fit; otherwise message 950 and false.
bool HasDiskSpaceForYears(std::string_view directory, int count, YearFileKind kind);

} // namespace qln
