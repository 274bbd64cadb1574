/*
 * Turns typed names into cardfile paths and moves bytes at given offsets of open files. Writes go
 * through a WriteDevice, so a short count from the device reaches the caller as false. FileSource
 * serves small reads from one buffered window and sends larger ones straight to the file. It does
 * not own the file, which must outlive it, and it keeps the size found at construction.
 */
#include "organizer/cardfile/card_files.h"

#include "organizer/base/text.h"
#include "platform/kernel/dos_path.h"

#include <algorithm>

namespace qln::cardio {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

} // namespace

std::optional<std::string> ParseFileName(std::string_view name) {
    auto full = plat::CanonicalDosName(name);
    if (!full || full->size() > kMaxPath) return std::nullopt;
    return full;
}

std::string CompleteName(std::string_view name, std::string_view extension) {
    std::string out(name);
    std::size_t i = out.size();
    // Stopping at a separator keeps a dot in a directory name from counting: "OLD.DIR\CARDS" gets
    // the extension, while "CARDS." already ends in a dot and does not.
    while (i > 0 && out[i - 1] != '.' && out[i - 1] != ':' && !IsSeparator(out[i - 1]))
        --i;
    if (i == 0 || out[i - 1] != '.') out += extension;
    return UpperText(out);
}

std::string_view FileNamePart(std::string_view path) {
    std::size_t i = path.size();
    while (i > 0 && path[i - 1] != ':' && !IsSeparator(path[i - 1]))
        --i;
    return path.substr(i);
}

std::size_t ReadSomeAt(plat::File& file, std::uint64_t offset, std::span<std::uint8_t> out) {
    return file.ReadAt(offset, out.data(), out.size());
}

bool ReadAt(plat::File& file, std::uint64_t offset, std::span<std::uint8_t> out) {
    return ReadSomeAt(file, offset, out) == out.size();
}

std::size_t FileDevice::WriteAt(plat::File& file, std::uint64_t offset, std::string_view bytes) {
    return file.WriteAt(offset, bytes.data(), bytes.size());
}

bool WriteAt(WriteDevice& device, plat::File& file, std::uint64_t offset, std::string_view bytes) {
    return device.WriteAt(file, offset, bytes) == bytes.size();
}

bool FileSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    // Comparing with size_ - offset avoids the overflow that offset + out.size() could have.
    if (offset > size_ || out.size() > size_ - offset) return false;
    if (out.size() > kWindow) return cardio::ReadAt(*file_, offset, out);
    if (offset < windowStart_ || offset + out.size() > windowStart_ + windowLength_) {
        if (!window_) {
            capacity_ = static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, size_));
            window_ = std::make_unique_for_overwrite<std::uint8_t[]>(capacity_);
        }
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(capacity_, size_ - offset));
        // The window restarts at the wanted offset. In a file of 1,500,000 bytes, 4 bytes at
        // 1,048,574 cross the end of the first window, so the next one holds the remaining
        // 451,426.
        windowStart_ = offset;
        windowLength_ = file_->ReadAt(offset, window_.get(), want);
        if (out.size() > windowLength_) return false;
    }
    std::copy_n(window_.get() + (offset - windowStart_), out.size(), out.begin());
    return true;
}

std::uint64_t SizeOf(plat::File& file) {
    // A failed size query counts as an empty file.
    std::int64_t size = file.Size();
    return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

} // namespace qln::cardio
