/*
 * Keeps the File menu's short list of cardfiles, newest first, and converts it to and from
 * fixed-size entries. Loading decodes the bytes, drops entries whose file is gone and then merges
 * different spellings of one file; saving encodes the list and replaces the file. The menu text
 * and the path taken back from it depend on the same three-character prefix.
 */
#include "organizer/cardfile/recent_cardfiles.h"

#include "organizer/base/data_directory.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"

namespace qln {
namespace {

// Judged by the drive letter alone, so no disk has to be in the drive. Callers use it to avoid
// asking for files on a floppy.
bool OnFloppy(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           (path[0] == 'A' || path[0] == 'a' || path[0] == 'B' || path[0] == 'b');
}

bool Listed(const RecentCardfiles& list, std::string_view path) {
    for (const auto& entry : list.entries)
        if (plat::SameFile(entry, path)) return true;
    return false;
}

// Entries written while one file could have several spellings: each existing
// file takes its one spelling, and an entry for a file listed before it goes.
void OneEntryPerFile(RecentCardfiles& list) {
    // The list is rebuilt in its old order, so of several entries for one file the one nearest the
    // top stays.
    RecentCardfiles kept;
    for (auto& entry : list.entries) {
        if (!OnFloppy(entry) && plat::FileExists(entry))
            entry = plat::CanonicalDosName(entry).value_or(entry);
        if (!Listed(kept, entry)) kept.entries.push_back(std::move(entry));
    }
    list.entries = std::move(kept.entries);
}

} // namespace

RecentCardfiles DecodeRecentCardfiles(std::span<const std::uint8_t> bytes,
                                      const std::function<bool(const std::string&)>& exists) {
    RecentCardfiles list;
    if (bytes.size() < 2) return list;
    std::size_t count = bytes[0] | (bytes[1] << 8);
    // A damaged count is cut to the limit, and the check in the loop stops at the first entry that
    // is not there in full.
    if (count > kRecentMax) count = kRecentMax;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = 2 + i * kRecentEntrySize;
        if (at + kRecentEntrySize > bytes.size()) break;
        auto entry = bytes.subspan(at, kRecentEntrySize);
        std::string path;
        // The entry's last byte is never taken, so a path has at most 135 characters even if its
        // terminator is missing.
        for (std::size_t k = 0; k + 1 < entry.size() && entry[k] != 0; ++k)
            path += static_cast<char>(entry[k]);
        if (path.empty()) continue;
        // The order matters: a floppy path is kept without calling exists. An empty exists
        // function keeps floppy paths only.
        if (OnFloppy(path) || (exists && exists(path))) list.entries.push_back(std::move(path));
    }
    return list;
}

std::vector<std::uint8_t> EncodeRecentCardfiles(const RecentCardfiles& list) {
    std::size_t count = std::min(list.entries.size(), kRecentMax);
    // A full list takes 2 + 4 * 136 = 546 bytes. The zero fill supplies each terminator, since at
    // most 135 characters are copied into an entry.
    std::vector<std::uint8_t> bytes(2 + count * kRecentEntrySize, 0);
    bytes[0] = static_cast<std::uint8_t>(count & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(count >> 8);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& path = list.entries[i];
        std::size_t n = std::min(path.size(), kRecentEntrySize - 1);
        for (std::size_t k = 0; k < n; ++k)
            bytes[2 + i * kRecentEntrySize + k] = static_cast<std::uint8_t>(path[k]);
    }
    return bytes;
}

void AddRecentCardfile(RecentCardfiles& list, std::string_view path) {
    // A file already listed keeps its place and is not moved to the top, and changed is left as it
    // was.
    if (path.empty() || Listed(list, path)) return;
    // Cut to what an entry can hold on disk, so the list in memory and the saved one agree.
    list.entries.insert(list.entries.begin(), std::string(path.substr(0, kRecentEntrySize - 1)));
    if (list.entries.size() > kRecentMax) list.entries.resize(kRecentMax);
    list.changed = true;
}

std::string RecentMenuText(const RecentCardfiles& list, std::size_t i) {
    if (i >= list.entries.size()) return {};
    std::string text;
    // One digit is enough because the list holds at most four entries; index 0 gives "1. ".
    // PathOfRecentMenuText removes exactly these three characters, so both must change together.
    text += static_cast<char>('1' + i);
    text += ". ";
    return text + list.entries[i];
}

std::string PathOfRecentMenuText(std::string_view text) {
    return text.size() > 3 ? std::string(text.substr(3)) : std::string();
}

RecentCardfiles LoadRecentCardfiles() {
    auto bytes = plat::ReadWholeFile(DataPath(kIdsRecentCardfiles), 1u << 20);
    if (!bytes) return {}; // missing, or far too large to be a list of four
    auto data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    RecentCardfiles list =
        DecodeRecentCardfiles(std::span<const std::uint8_t>(data, bytes->size()),
                              [](const std::string& path) { return plat::FileExists(path); });
    // Runs after decoding, when entries for missing files are already gone. The list keeps its
    // initial changed mark, so the menu is rebuilt after a load.
    OneEntryPerFile(list);
    return list;
}

bool SaveRecentCardfiles(const RecentCardfiles& list) {
    auto bytes = EncodeRecentCardfiles(list);
    return plat::SaveFileSafely(
        DataPath(kIdsRecentCardfiles),
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace qln
