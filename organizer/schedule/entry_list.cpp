#include "organizer/schedule/entry_list.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace qln {
namespace {

constexpr char kEnd = kEntryEnd;
constexpr char kNoteMark = 0x09;

struct EntrySpan {
    std::size_t start; // first byte of the entry
    std::size_t end;   // its 0x7F
};

// Entry n with its end mark; nothing when the area ends before it.
std::optional<EntrySpan> Locate(ConstEntryArea area, std::size_t n) {
    std::size_t length = AreaLength(area);
    std::size_t start = EntryAt(area, n);
    if (start >= length) return std::nullopt;
    const void* mark = std::memchr(area.data() + start, kEnd, length - start);
    if (mark == nullptr) return std::nullopt;
    return EntrySpan{start, static_cast<std::size_t>(static_cast<const char*>(mark) - area.data())};
}

// End of the title of an entry: its TAB or its end.
std::size_t TitleEnd(ConstEntryArea area, EntrySpan entry) {
    auto first = area.begin() + static_cast<std::ptrdiff_t>(entry.start);
    auto last = area.begin() + static_cast<std::ptrdiff_t>(entry.end);
    return static_cast<std::size_t>(std::find(first, last, kNoteMark) - area.begin());
}

// Bytes that would break the layout inside a text become blanks.
std::string Clean(std::string_view text, std::string_view bad) {
    std::string out(text);
    for (char& c : out)
        if (bad.find(c) != std::string_view::npos) c = ' ';
    return out;
}
constexpr std::string_view kTitleBad("\x7f\t\0", 3);
constexpr std::string_view kNoteBad("\x7f\t\0\r\n", 5);
constexpr std::string_view kEntryBad("\x7f\0", 2);

// Replaces `remove` bytes at `at` by `insert`. The caller has checked that the
// result and its NUL fit the span.
void Splice(EntryArea area, std::size_t at, std::size_t remove, std::string_view insert) {
    std::size_t length = AreaLength(area);
    std::size_t tail = length - at - remove; // bytes after the removed part
    char* base = area.data();
    std::memmove(base + at + insert.size(), base + at + remove, tail);
    if (!insert.empty()) std::memcpy(base + at, insert.data(), insert.size());
    const std::size_t end = at + insert.size() + tail;
    // What the area gave up is zeroed: no removed text stays behind its NUL
    // to be written to a file.
    std::fill(base + end, base + std::max(end + 1, std::min(length + 1, area.size())), '\0');
}

bool Fits(ConstEntryArea area, std::size_t newAreaLength) {
    return area.size() > 0 && newAreaLength + 1 < area.size();
}

} // namespace

bool InitEntryList(EntryArea area, std::size_t count) {
    if (count + 1 > area.size()) return false;
    std::fill_n(area.begin(), count, kEnd);
    area[count] = 0;
    return true;
}

std::size_t AreaLength(ConstEntryArea area) {
    if (area.empty()) return 0;
    const void* nul = std::memchr(area.data(), 0, area.size());
    if (nul == nullptr) return area.size();
    return static_cast<std::size_t>(static_cast<const char*>(nul) - area.data());
}

std::size_t EntryAt(ConstEntryArea area, std::size_t n) {
    std::size_t length = AreaLength(area);
    std::size_t at = 0;
    for (std::size_t passed = 0; passed < n; ++passed) {
        if (at >= length) return length;
        const void* mark = std::memchr(area.data() + at, kEnd, length - at);
        if (mark == nullptr) return length;
        at = static_cast<std::size_t>(static_cast<const char*>(mark) - area.data()) + 1;
    }
    return at;
}

std::size_t EntryLength(ConstEntryArea area, std::size_t n) {
    return EntryText(area, n).size();
}

std::string EntryText(ConstEntryArea area, std::size_t n) {
    std::size_t length = AreaLength(area);
    std::size_t start = EntryAt(area, n);
    std::size_t end = start;
    while (end < length && area[end] != kEnd)
        ++end;
    return std::string(area.data() + start, end - start);
}

std::string EntryTitle(ConstEntryArea area, std::size_t n, std::size_t max) {
    std::string text = EntryText(area, n);
    text.resize(std::min({text.find('\t'), text.size(), max}));
    return text;
}

std::string EntryNote(ConstEntryArea area, std::size_t n) {
    std::string text = EntryText(area, n);
    std::size_t tab = text.find('\t');
    if (tab == std::string::npos) return {};
    return text.substr(tab + 1, kNoteMax);
}

void ClearEntry(EntryArea area, std::size_t n) {
    if (auto entry = Locate(area, n)) Splice(area, entry->start, entry->end - entry->start, {});
}

void ClearNote(EntryArea area, std::size_t n) {
    if (auto entry = Locate(area, n)) {
        std::size_t tab = TitleEnd(area, *entry);
        Splice(area, tab, entry->end - tab, {});
    }
}

void ClearTitle(EntryArea area, std::size_t n) {
    if (auto entry = Locate(area, n))
        Splice(area, entry->start, TitleEnd(area, *entry) - entry->start, {});
}

int ReplaceTitle(EntryArea area, std::size_t n, std::string_view title) {
    auto entry = Locate(area, n);
    if (!entry) return -1;
    std::size_t oldTitle = TitleEnd(area, *entry) - entry->start;
    // Only the title is replaced, so only its old length comes off.
    if (!Fits(area, AreaLength(area) - oldTitle + title.size())) return -1;
    Splice(area, entry->start, oldTitle, Clean(title, kTitleBad));
    return 1;
}

bool SetNote(EntryArea area, std::size_t n, std::string_view note) {
    auto entry = Locate(area, n);
    if (!entry) return false;
    std::string part = "\t" + Clean(note, kNoteBad);
    std::size_t tab = TitleEnd(area, *entry);
    std::size_t oldPart = entry->end - tab; // TAB and old note, or nothing
    if (!Fits(area, AreaLength(area) - oldPart + part.size())) return false;
    Splice(area, tab, oldPart, part);
    return true;
}

bool ReplaceEntry(EntryArea area, std::size_t n, std::string_view text) {
    auto entry = Locate(area, n);
    if (!entry) return false;
    std::size_t oldLength = entry->end - entry->start;
    // No capacity margin here (callers test it), but never past the span.
    if (AreaLength(area) - oldLength + text.size() + 1 > area.size()) return false;
    Splice(area, entry->start, oldLength, Clean(text, kEntryBad));
    return true;
}

bool ReplaceEntryChecked(EntryArea area, std::size_t n, std::string_view text) {
    if (WouldOverflow(area, n, text.size())) return false;
    return ReplaceEntry(area, n, text);
}

bool WouldOverflow(ConstEntryArea area, std::size_t n, std::size_t newLength) {
    return !Fits(area, AreaLength(area) - EntryLength(area, n) + newLength);
}

int FirstFreeRow(std::span<const std::uint8_t> flags) {
    auto it = std::find(flags.begin(), flags.end(), std::uint8_t{0});
    return it == flags.end() ? -1 : static_cast<int>(it - flags.begin());
}

std::string CleanTitle(std::string_view title) {
    return Clean(title, kTitleBad);
}

std::string CleanNote(std::string_view note) {
    return Clean(note, kNoteBad);
}

} // namespace qln
