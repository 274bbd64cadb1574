#pragma once
// The free-space test made before year files are created.

#include <cstdint>
#include <filesystem>

namespace qln {

// Kinds of year file, with the room each year is given (above the files' own sizes).
enum class YearFileKind { Calendar = 1, Calls = 2, Tasks = 3 };
std::uint64_t SpacePerYear(YearFileKind kind);

// Free bytes on the file system of `directory` (a host path); 0 when unknown.
std::uint64_t FreeDiskSpace(const std::filesystem::path& directory);

// True when more than `bytes` are free, without a message.
bool HasDiskSpace(const std::filesystem::path& directory, std::uint64_t bytes);

// True when `count` years of that kind fit; otherwise message 950 and false.
bool HasDiskSpaceForYears(const std::filesystem::path& directory, int count, YearFileKind kind);

}  // namespace qln
