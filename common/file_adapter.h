#pragma once
// ADAPTER — stands in for the kernel's file services until they are in
// platform/kernel; switch the bodies in file_adapter.cpp (and nothing else)
// over to them then. Paths are taken as host paths as they stand (no DOS
// path mapping yet).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qln::files {

bool Exists(std::string_view path);

// The whole file when it exists, can be read and holds at most maxBytes.
std::optional<std::vector<std::uint8_t>> ReadWhole(std::string_view path, std::size_t maxBytes);

// Replaces the file by `bytes` without risking the old one: a temporary file
// in the same directory, flushed, renamed over the old one, directory flushed.
// On failure the old file is as it was and no temporary file is left.
bool SaveWhole(std::string_view path, std::span<const std::uint8_t> bytes);

// An existing file opened for reading and writing in place; closed on destruction.
class RecordFile {
public:
    static std::optional<RecordFile> Open(std::string_view path);
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile();

    std::uint64_t Size() const { return size_; }
    // Whole transfers only: false when fewer bytes could be moved.
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const;
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);

private:
    explicit RecordFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace qln::files
