#pragma once
// What the card store needs of the kernel's files beyond file.h: the names it
// accepts, reads at a position, and the device every write of the store goes
// through, which tests replace to play a full disk.

#include "organizer/cardfile/cardfile_layout.h"
#include "platform/kernel/file.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qln::cardio {

inline constexpr std::size_t kMaxPath = 127; // CardfilePath holds 128 bytes

// The fully qualified upper-case name of a typed name in the one DOS spelling
// of its file (plat::CanonicalDosName), or nothing when it does not parse or
// is longer than a cardfile path may be.
std::optional<std::string> ParseFileName(std::string_view name);

// Appends the extension when the last part of the name has none (scanning back
// to the first '.', ':' or '\\') and converts the name to upper case.
std::string CompleteName(std::string_view name, std::string_view extension = kCardfileExtension);

// The part after the last '\\' or ':'.
std::string_view FileNamePart(std::string_view path);

// Positioned reads, one system call each.
std::size_t ReadSomeAt(plat::File& file, std::uint64_t offset, std::span<std::uint8_t> out);
bool ReadAt(plat::File& file, std::uint64_t offset, std::span<std::uint8_t> out);
std::uint64_t SizeOf(plat::File& file);

// What every write of the card store goes through. The store holds one
// (CardStore::device); tests put in a device of their own that fails part
// way, as a full disk or a crash would.
class WriteDevice {
public:
    virtual ~WriteDevice() = default;
    // Writes the bytes at an offset of an open file; the count that reached
    // it, short on a failure.
    virtual std::size_t WriteAt(plat::File& file, std::uint64_t offset, std::string_view bytes) = 0;
};

// Writes straight to the file, one system call a write.
class FileDevice final : public WriteDevice {
public:
    std::size_t WriteAt(plat::File& file, std::uint64_t offset, std::string_view bytes) override;
};

// Writes all the bytes through the device; false on a short write.
bool WriteAt(WriteDevice& device, plat::File& file, std::uint64_t offset, std::string_view bytes);

// Bytes read from a file kept open, through a window of large blocks, so that
// a check walking the file forwards makes one system call per block rather
// than one per field.
class FileSource final : public ByteSource {
public:
    static constexpr std::size_t kWindow = 1 << 20;

    explicit FileSource(plat::File& file) : file_(&file), size_(SizeOf(file)) {}
    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override;

private:
    plat::File* file_;
    std::uint64_t size_;
    mutable std::unique_ptr<std::uint8_t[]> window_;
    mutable std::size_t capacity_ = 0;
    mutable std::uint64_t windowStart_ = 0;
    mutable std::size_t windowLength_ = 0;
};

} // namespace qln::cardio
