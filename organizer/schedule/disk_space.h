#pragma once
// The free-space test made before year files are created.

#include <cstdint>
#include <string_view>

namespace qln {

// Kinds of year file (the numbers are the kinds of the disk-space test).
enum class YearFileKind { Calendar = 1, Call = 2, Task = 3 };

// The room each year of a kind is given (above the files' own sizes).
std::uint64_t SpacePerYear(YearFileKind kind);

// Free bytes on the drive of `directory` (a DOS name; empty = the current drive).
std::uint64_t FreeDiskSpace(std::string_view directory);

// True when more than `bytes` are free, without a message.
bool HasDiskSpace(std::string_view directory, std::uint64_t bytes);

// True when `count` years of that kind fit; otherwise message 950 (system-modal) and false.
bool HasDiskSpaceForYears(std::string_view directory, int count, YearFileKind kind);

}  // namespace qln
