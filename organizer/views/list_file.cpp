/*
 * Parses and builds small tagged record files and moves them to and from disk. ReadListFile loads
 * the bytes into the caller's buffer and has ParseListFile check them; the returned view points
 * into that buffer, so the buffer must outlive the view and stay unchanged. WriteListFile puts the
 * output of ListFileHeader before records the caller has already encoded.
 */
#include "organizer/views/list_file.h"

#include "organizer/base/damaged_file.h"
#include "platform/kernel/file.h"

namespace qln {
namespace {

constexpr char kTag[4] = {'@', 'Q', 'L', 'N'};

// Letters compare without case, so "@qln" passes as well; fewer than four bytes are no tag.
bool HasTag(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof kTag) return false;
    for (std::size_t i = 0; i < sizeof kTag; ++i) {
        char c = static_cast<char>(bytes[i]);
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != kTag[i]) return false;
    }
    return true;
}

} // namespace

ListFileView ParseListFile(std::span<const std::uint8_t> bytes, std::size_t recordSize) {
    ListFileView view;
    if (!HasTag(bytes)) return view;
    // From here on the tag is present, so a file cut short counts as Damaged rather than Foreign.
    view.status = ListFileStatus::Damaged;
    if (bytes.size() < kListFileHeaderSize) return view;
    std::size_t count = static_cast<std::size_t>(bytes[4]) | static_cast<std::size_t>(bytes[5])
                                                                 << 8;
    // The size test above keeps this subtraction from wrapping. With 36-byte records and a count
    // of 2, 78 bytes pass and 77 are damaged.
    if (count * recordSize > bytes.size() - kListFileHeaderSize) return view;
    view.status = ListFileStatus::Loaded;
    view.count = count;
    view.records = bytes.subspan(kListFileHeaderSize, count * recordSize);
    return view;
}

std::vector<std::uint8_t> ListFileHeader(std::size_t count) {
    return {
        static_cast<std::uint8_t>(kTag[0]),      static_cast<std::uint8_t>(kTag[1]),
        static_cast<std::uint8_t>(kTag[2]),      static_cast<std::uint8_t>(kTag[3]),
        static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>((count >> 8) & 0xFF)};
}

ListFileView ReadListFile(const std::string& path, std::size_t recordSize,
                          std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (!plat::FileExists(path)) return {};
    // Trailing bytes after the records are allowed, so the limit leaves room for some.
    std::size_t limit = kListFileHeaderSize + kListFileMaxCount * recordSize + 65536;
    ListFileView view;
    if (auto read = plat::ReadWholeFile(path, limit)) {
        bytes.assign(read->begin(), read->end());
        view = ParseListFile(bytes, recordSize);
        if (view.status != ListFileStatus::Damaged) return view;
    }
    // Unreadable or damaged: keep it where no save reaches it, start empty.
    bytes.clear();
    view = ListFileView{ListFileStatus::Damaged, 0, {}, false};
    view.stuck = !SetAsideDamagedFile(path);
    return view;
}

bool WriteListFile(const std::string& path, std::span<const std::uint8_t> records,
                   std::size_t count) {
    // The header holds 16 bits of the count: 65536 would be stored as 0.
    if (count > kListFileMaxCount) return false;
    std::vector<std::uint8_t> bytes = ListFileHeader(count);
    bytes.insert(bytes.end(), records.begin(), records.end());
    return plat::SaveFileSafely(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace qln
