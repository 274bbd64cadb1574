#pragma once
// The predefined event texts ("CALACT.QLN") and task texts ("TASKACT.QLN"):
// a 16-bit little-endian byte count (at most 1019), then that many bytes of
// texts, each followed by one TAB.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

inline constexpr std::size_t kPredefinedMaxCount = 1019;  // the count word's ceiling
inline constexpr std::size_t kPredefinedTextLimit = 1018; // the text stays below this
inline constexpr std::size_t kPredefinedItemMax = 99;

struct PredefinedList {
    std::vector<std::string> items;
    bool damaged = false; // the count did not match the file; what was there is kept
};

// The items of a file's bytes: the text split at TABs, items cut to 99
// characters, empty items skipped. A count above 1019 or above the bytes that
// follow it is held to what is there, and the list is marked damaged.
PredefinedList ParsePredefinedList(std::span<const std::uint8_t> bytes);

// The bytes of a file: each item and a TAB, as long as the text stays below
// 1018 bytes (the item that would reach it and all after it are left out).
std::vector<std::uint8_t> BuildPredefinedList(const std::vector<std::string>& items);

// Reads the file (a missing file is an empty list; a damaged one is reported
// with its path and what could be read is kept).
std::vector<std::string> ReadPredefinedList(std::string_view path);
// Writes the file whole, replacing the old one only once the new one is
// complete. False, after a message, when it could not be written.
bool WritePredefinedList(std::string_view path, const std::vector<std::string>& items);

} // namespace qln
