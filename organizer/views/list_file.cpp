#include "organizer/views/list_file.h"

#include "common/file_adapter.h"
#include "organizer/shell/messages.h"
#include "organizer/shell/string_ids.h"
#include "platform/kernel/message_box.h"

#include <filesystem>
#include <system_error>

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

// A name beside `path` that no file holds yet: the extension replaced by
// ".bad", then ".ba1" ... ".ba9"; ".bad" again when all are taken.
std::filesystem::path SetAsideName(const std::filesystem::path& path) {
    std::filesystem::path candidate = path;
    candidate.replace_extension(".bad");
    for (int i = 1; i <= 9 && std::filesystem::exists(candidate); ++i)
        candidate.replace_extension(".ba" + std::to_string(i));
    if (std::filesystem::exists(candidate)) candidate.replace_extension(".bad");
    return candidate;
}

}  // namespace

ListFileView ParseListFile(std::span<const std::uint8_t> bytes, std::size_t recordSize) {
    ListFileView view;
    if (!HasTag(bytes)) return view;
    view.status = ListFileStatus::Damaged;
    if (bytes.size() < kListFileHeaderSize) return view;
    std::size_t count = static_cast<std::size_t>(bytes[4]) | static_cast<std::size_t>(bytes[5]) << 8;
    if (count * recordSize > bytes.size() - kListFileHeaderSize) return view;
    view.status = ListFileStatus::Loaded;
    view.count = count;
    view.records = bytes.subspan(kListFileHeaderSize, count * recordSize);
    return view;
}

std::vector<std::uint8_t> ListFileHeader(std::size_t count) {
    return {static_cast<std::uint8_t>(kTag[0]), static_cast<std::uint8_t>(kTag[1]),
            static_cast<std::uint8_t>(kTag[2]), static_cast<std::uint8_t>(kTag[3]),
            static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>((count >> 8) & 0xFF)};
}

ListFileView ReadListFile(const std::string& path, std::size_t recordSize, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (!files::Exists(path)) return {};
    // Trailing bytes after the records are allowed, so the limit leaves room for some.
    std::size_t limit = kListFileHeaderSize + kListFileMaxCount * recordSize + 65536;
    auto read = files::ReadWhole(path, limit);
    ListFileView view;
    if (read) {
        bytes = std::move(*read);
        view = ParseListFile(bytes, recordSize);
        if (view.status != ListFileStatus::Damaged) return view;
    }
    // Unreadable or damaged: keep it where no save reaches it, start empty.
    bytes.clear();
    view = ListFileView{ListFileStatus::Damaged, 0, {}};
    std::filesystem::path aside = SetAsideName(path);
    std::error_code failed;
    std::filesystem::rename(path, aside, failed);
    std::string name = std::filesystem::path(path).filename().string();
    if (failed) {
        view.stuck = true;
        ShowMessage(kIdsListFileDamagedStuck, name, plat::MbOk | plat::MbIconWarning);
    } else {
        ShowMessageList(kIdsListFileDamaged, name + "\t" + aside.filename().string(),
                        plat::MbOk | plat::MbIconWarning);
    }
    return view;
}

bool WriteListFile(const std::string& path, std::span<const std::uint8_t> records, std::size_t count) {
    if (count > kListFileMaxCount) return false;
    std::vector<std::uint8_t> bytes = ListFileHeader(count);
    bytes.insert(bytes.end(), records.begin(), records.end());
    return files::SaveWhole(path, bytes);
}

}  // namespace qln
