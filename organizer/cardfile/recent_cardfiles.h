#pragma once
// RecentCardfiles: up to four full paths of the cardfiles used last, kept in
// "RCTCARD.QLN" in the data directory: a 16-bit little-endian count, then
// that many 136-byte zero-terminated entries.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

inline constexpr std::size_t kRecentMax = 4;
inline constexpr std::size_t kRecentEntrySize = 136;

struct RecentCardfiles {
    std::vector<std::string> entries; // entry 1 first
    bool changed = true;              // the File menu needs rebuilding
};

// Decodes the file's bytes; keeps an entry whose path names drive A: or B:
// or for which `exists` answers true. A damaged file yields what it holds
// whole: at most four entries, none past the end of the bytes.
RecentCardfiles DecodeRecentCardfiles(std::span<const std::uint8_t> bytes,
                                      const std::function<bool(const std::string&)>& exists);
std::vector<std::uint8_t> EncodeRecentCardfiles(const RecentCardfiles& list);

// After an Open or a Save under a new name: a path naming a listed file
// (plat::SameFile) leaves the list as it is; a new one becomes entry 1 and
// the fourth falls off.
void AddRecentCardfile(RecentCardfiles& list, std::string_view path);

// The text of File menu item i: "1. C:\CARDS.CRD".
std::string RecentMenuText(const RecentCardfiles& list, std::size_t i);

// The path a menu item text names (after its three-character prefix).
std::string PathOfRecentMenuText(std::string_view text);

// Load from / save to DataDirectory + "RCTCARD.QLN". A missing file is an
// empty list; a loaded list holds each file once, in its one DOS spelling
// (plat::CanonicalDosName). Saving replaces the file without risking the old one.
RecentCardfiles LoadRecentCardfiles();
bool SaveRecentCardfiles(const RecentCardfiles& list);

} // namespace qln
