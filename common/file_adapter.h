#pragma once
// Whole-file helpers kept for the code written before the kernel's file
// services were in place; they now forward to platform/kernel/file.h (DOS
// names or host paths). New code calls the kernel directly.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace qln::files {

bool Exists(std::string_view path);

// The whole file when it exists, can be read and holds at most maxBytes.
std::optional<std::vector<std::uint8_t>> ReadWhole(std::string_view path, std::size_t maxBytes);

// Replaces the file by `bytes` without risking the old one (temporary file
// beside it, flushed, renamed over it, directory flushed).
bool SaveWhole(std::string_view path, std::span<const std::uint8_t> bytes);

}  // namespace qln::files
