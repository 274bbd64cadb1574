#pragma once
// The small tagged list files of the schedule views: the 4-byte tag "@QLN",
// a 16-bit little-endian count, then count records of a fixed size.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

inline constexpr std::size_t kListFileHeaderSize = 6;
inline constexpr std::size_t kListFileMaxCount = 0xFFFF;

enum class ListFileStatus {
    Loaded,  // tag, count and every record present
    Foreign, // no file, or not starting with the tag: an empty list, no error
    Damaged, // the count does not fit the file's size
};

struct ListFileView {
    ListFileStatus status = ListFileStatus::Foreign;
    std::size_t count = 0;
    std::span<const std::uint8_t> records; // count x recordSize bytes
    bool stuck = false; // damaged and could not be renamed aside: it must not be overwritten
};

// Reads the header of a list file's bytes and checks the records against its size.
ListFileView ParseListFile(std::span<const std::uint8_t> bytes, std::size_t recordSize);

// The header for `count` records (count at most kListFileMaxCount).
std::vector<std::uint8_t> ListFileHeader(std::size_t count);

// Reads the file at `path`. A damaged file is renamed aside (its name with the
// extension ".bad", or ".ba1" ... when that is taken), so that the next save
// cannot overwrite it, and message 4600 tells the user; the result is then
// Damaged with no records. When the rename fails, message 4601 says so and the
// result is `stuck`. `bytes` keeps the file's content for the view.
ListFileView ReadListFile(const std::string& path, std::size_t recordSize,
                          std::vector<std::uint8_t>& bytes);

// Writes header and records without risking the old file.
bool WriteListFile(const std::string& path, std::span<const std::uint8_t> records,
                   std::size_t count);

} // namespace qln
