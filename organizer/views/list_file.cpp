#include "organizer/views/list_file.h"

#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "platform/kernel/file.h"
#include "platform/kernel/message_box.h"

#include <optional>

namespace qln {
namespace {

constexpr char kTag[4] = {'@', 'Q', 'L', 'N'};

bool HasTag(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof kTag) return false;
    for (std::size_t i = 0; i < sizeof kTag; ++i) {
        char c = static_cast<char>(bytes[i]);
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != kTag[i]) return false;
    }
    return true;
}

// The file name part of a DOS name or host path.
std::string_view FileNameOf(std::string_view path) {
    std::size_t slash = path.find_last_of("\\/:");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// `path` with its extension replaced (or one added).
std::string WithExtension(std::string_view path, std::string_view extension) {
    std::size_t nameStart = path.size() - FileNameOf(path).size();
    std::size_t dot = path.rfind('.');
    std::string result(dot == std::string_view::npos || dot < nameStart ? path
                                                                        : path.substr(0, dot));
    return result + "." + std::string(extension);
}

// Renames a damaged file to a name no file holds yet: ".bad", then ".ba1" ...
// ".ba9" (a rename never replaces a file). The new name, or nothing.
std::optional<std::string> SetAside(std::string_view path) {
    for (int i = 0; i <= 9; ++i) {
        std::string aside = WithExtension(path, i == 0 ? "bad" : "ba" + std::to_string(i));
        if (plat::RenameFile(path, aside) == plat::FileError::None) return aside;
        if (!plat::FileExists(aside)) break; // failed for another reason than the name
    }
    return std::nullopt;
}

} // namespace

ListFileView ParseListFile(std::span<const std::uint8_t> bytes, std::size_t recordSize) {
    ListFileView view;
    if (!HasTag(bytes)) return view;
    view.status = ListFileStatus::Damaged;
    if (bytes.size() < kListFileHeaderSize) return view;
    std::size_t count = static_cast<std::size_t>(bytes[4]) | static_cast<std::size_t>(bytes[5])
                                                                 << 8;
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
    std::string name(FileNameOf(path));
    if (auto aside = SetAside(path)) {
        ShowMessageList(kIdsListFileDamaged, name + "\t" + std::string(FileNameOf(*aside)),
                        plat::MbOk | plat::MbIconWarning);
    } else {
        view.stuck = true;
        ShowMessage(kIdsListFileDamagedStuck, name, plat::MbOk | plat::MbIconWarning);
    }
    return view;
}

bool WriteListFile(const std::string& path, std::span<const std::uint8_t> records,
                   std::size_t count) {
    if (count > kListFileMaxCount) return false;
    std::vector<std::uint8_t> bytes = ListFileHeader(count);
    bytes.insert(bytes.end(), records.begin(), records.end());
    return plat::SaveFileSafely(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace qln
