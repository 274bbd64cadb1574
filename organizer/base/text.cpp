/*
 * Cuts, compares and searches single-byte text held in string views. The functions that take text
 * clip it with Z or hand it to one that does, so bytes after a NUL count neither for matches nor
 * for lengths. Everything that ignores case goes through one mapping, U, and the line-start, list
 * and replace functions are built on FindTextNoCase and CompareNoCaseN. The only state kept is a
 * table of case variants, filled on first use.
 */
#include "organizer/base/text.h"

#include "organizer/base/string_ids.h"
#include "platform/kernel/char_case.h"
#include "platform/kernel/string_table.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qln {
namespace {

// A text ends at its first NUL, as a zero-terminated buffer does.
std::string_view Z(std::string_view s) {
    auto nul = s.find('\0');
    return nul == std::string_view::npos ? s : s.substr(0, nul);
}

// Unsigned, because accented letters lie at 0x80 and above: as a signed char they would be
// negative, index the variants table out of range and sort below ASCII.
unsigned char U(char c) {
    return static_cast<unsigned char>(UpperChar(c));
}

bool MatchesAt(std::string_view text, std::size_t at, std::string_view pattern) {
    // Needs at <= text.size(), or the unsigned subtraction wraps; FindTextNoCase keeps its
    // candidates below that.
    if (text.size() - at < pattern.size()) return false;
    for (std::size_t k = 0; k < pattern.size(); ++k)
        if (U(text[at + k]) != U(pattern[k])) return false;
    return true;
}

// The bytes whose upper case is a given upper-case byte (at most four, in
// byte order), worked out once for all 256.
struct CaseVariants {
    unsigned char bytes[4];
    std::size_t count;
};

// The argument must already be upper case: 'A' (65) and 'a' (97) are both filed under entry 65,
// and entry 97 stays empty.
const CaseVariants& VariantsOf(unsigned char upper) {
    static const auto table = [] {
        std::array<CaseVariants, 256> t{};
        for (int b = 0; b < 256; ++b) {
            CaseVariants& v = t[U(static_cast<char>(b))];
            if (v.count < 4) v.bytes[v.count++] = static_cast<unsigned char>(b);
        }
        return t;
    }();
    return table[upper];
}

bool IsListSeparator(char c) {
    return c == ',' || c == ' ';
}

// Calls f for every word of a comma- or blank-separated list until f says stop.
template <class F> void ForEachWord(std::string_view list, F f) {
    list = Z(list);
    std::size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && IsListSeparator(list[i]))
            ++i;
        std::size_t start = i;
        while (i < list.size() && !IsListSeparator(list[i]))
            ++i;
        // After trailing separators i equals start, so f is not given an empty word: "a, b, "
        // yields "a" and "b".
        if (i > start && !f(list.substr(start, i - start))) return;
    }
}

} // namespace

char UpperChar(char c) {
    return plat::AnsiUpper(c);
}

std::string UpperText(std::string_view text) {
    return plat::AnsiUpper(Z(text));
}

std::optional<std::size_t> FindTextNoCase(std::string_view text, std::string_view pattern,
                                          long limit) {
    text = Z(text);
    pattern = Z(pattern);
    // Order matters for empty input: an empty pattern is found at 0 in "abc", but nothing is found
    // in an empty text or with a limit of 0.
    if (text.empty() || limit == 0) return std::nullopt;
    if (pattern.empty()) return 0;
    // Without this test the unsigned subtraction below would wrap.
    if (pattern.size() > text.size()) return std::nullopt;
    // A text of 10 and a pattern of 3 leave 8 starts, 0 to 7; a limit of 2 cuts them to 0 and 1.
    std::size_t starts = text.size() - pattern.size() + 1;
    if (limit > 0) starts = std::min(starts, static_cast<std::size_t>(limit));

    // Every byte whose upper case is that of the pattern's first character is
    // looked for with memchr, and the nearest candidate is checked in full.
    const CaseVariants& firstVariants = VariantsOf(U(pattern[0]));
    const unsigned char* variants = firstVariants.bytes;
    const std::size_t variantCount = firstVariants.count;
    // For each variant, its nearest known position at or after `from`: npos means not looked for
    // yet, `starts` means none left. A variant is searched again only once its hit has been
    // passed, so a frequent letter does not cause repeated scans for a rare one.
    std::size_t next[4];
    for (std::size_t v = 0; v < variantCount; ++v)
        next[v] = std::string_view::npos;

    const char* base = text.data();
    std::size_t from = 0;
    while (from < starts) {
        std::size_t candidate = std::string_view::npos;
        for (std::size_t v = 0; v < variantCount; ++v) {
            if (next[v] == std::string_view::npos || next[v] < from) {
                // Scanning ends at `starts`, not at the end of the text, so the whole pattern
                // still fits behind every hit.
                auto* hit =
                    static_cast<const char*>(std::memchr(base + from, variants[v], starts - from));
                next[v] = hit ? static_cast<std::size_t>(hit - base) : starts;
            }
            candidate = std::min(candidate, next[v]);
        }
        if (candidate >= starts) break;
        if (MatchesAt(text, candidate, pattern)) return candidate;
        from = candidate + 1;
    }
    return std::nullopt;
}

std::optional<std::size_t> FindAtLineStart(std::string_view text, std::string_view pattern) {
    text = Z(text);
    std::size_t from = 0;
    while (from < text.size()) {
        // Goes on one character after a rejected match. For "ab" in "xab\nab" the hit at 1 follows
        // 'x' and is passed over; the search from 2 then finds 4, which follows the LF.
        auto hit = FindTextNoCase(text.substr(from), pattern);
        if (!hit) return std::nullopt;
        std::size_t at = from + *hit;
        if (at == 0 || text[at - 1] == '\r' || text[at - 1] == '\n') return at;
        from = at + 1;
    }
    return std::nullopt;
}

namespace {
template <class Map> int CompareWith(std::string_view a, std::string_view b, std::size_t n, Map m) {
    a = Z(a);
    b = Z(b);
    for (std::size_t i = 0; i < n; ++i) {
        // A text that has ended reads as 0, so the shorter one sorts first: "ab" against "abc"
        // gives 0 - 99 = -99.
        unsigned char ca = i < a.size() ? m(a[i]) : 0;
        unsigned char cb = i < b.size() ? m(b[i]) : 0;
        if (ca != cb) return static_cast<int>(ca) - static_cast<int>(cb);
        // Both texts ended together, so n may be larger than either of them.
        if (ca == 0) return 0;
    }
    return 0;
}
} // namespace

int CompareNoCaseN(std::string_view a, std::string_view b, std::size_t n) {
    // Order follows the upper-case codes: '_' (95) sorts after 'a' here (65), but before it in
    // CompareN (97).
    return CompareWith(a, b, n, [](char c) { return U(c); });
}

int CompareN(std::string_view a, std::string_view b, std::size_t n) {
    return CompareWith(a, b, n, [](char c) { return static_cast<unsigned char>(c); });
}

Cut CopyUntil(std::string_view source, char delimiter, std::size_t max) {
    source = Z(source);
    Cut cut;
    std::size_t i = 0;
    while (i < source.size() && source[i] != delimiter && i < max)
        ++i;
    cut.text.assign(source.substr(0, i));
    // Also skips a delimiter that lies exactly at the limit: "ab,cd" with max 2 gives next 3. With
    // max 1 the copy stops inside the word and next is 1, so another call reads the rest.
    if (i < source.size() && source[i] == delimiter) ++i;
    cut.next = i;
    return cut;
}

std::optional<Cut> CopyAfter(std::string_view source, char startChar, char endChar,
                             std::size_t max) {
    source = Z(source);
    auto at = source.find(startChar);
    if (at == std::string_view::npos) return std::nullopt;
    Cut cut = CopyUntil(source.substr(at + 1), endChar, max);
    // Turns the position in the remainder into one in source: for "a(bc)d" the inner next is 3,
    // and 3 + 2 = 5 is the 'd'.
    cut.next += at + 1;
    return cut;
}

Cut NextToken(std::string_view source, std::string_view delimiters, std::size_t max) {
    source = Z(source);
    delimiters = Z(delimiters);
    auto isDelimiter = [&](char c) { return delimiters.find(c) != std::string_view::npos; };
    Cut cut;
    std::size_t i = 0;
    while (i < source.size() && !isDelimiter(source[i]) && i < max)
        ++i;
    cut.text.assign(source.substr(0, i));
    // Takes the whole run, so "a;;b" gives "a" and next 3. A source that begins with a delimiter
    // gives an empty text but still moves on.
    while (i < source.size() && isDelimiter(source[i]))
        ++i;
    cut.next = i;
    return cut;
}

bool ListContains(std::string_view word, std::string_view list) {
    word = Z(word);
    bool found = false;
    ForEachWord(list, [&](std::string_view w) {
        // The lengths must be compared as well, since over w.size() characters alone the list word
        // "ab" would equal "abc".
        found = w.size() == word.size() && CompareNoCaseN(w, word, w.size()) == 0;
        return !found;
    });
    return found;
}

// An empty list counts as all found here, but as none found in AnyFound.
bool AllFound(std::string_view text, std::string_view list) {
    bool all = true;
    ForEachWord(list, [&](std::string_view w) {
        all = FindTextNoCase(text, w).has_value();
        return all;
    });
    return all;
}

bool AnyFound(std::string_view text, std::string_view list) {
    bool any = false;
    ForEachWord(list, [&](std::string_view w) {
        any = FindTextNoCase(text, w).has_value();
        return !any;
    });
    return any;
}

bool ReplaceFirst(std::string& text, std::string_view oldText, std::string_view newText) {
    oldText = Z(oldText);
    newText = Z(newText);
    auto at = FindTextNoCase(text, oldText);
    if (!at) return false;
    // Bytes behind a NUL in text are kept. An empty oldText matches at 0, so newText is then put
    // in front of a non-empty text.
    text.replace(*at, oldText.size(), newText);
    return true;
}

void Trim(std::string& text, char c) {
    text.resize(Z(text).size());
    if (c == ' ') {
        auto last = text.find_last_not_of(' ');
        text.resize(last == std::string::npos ? 0 : last + 1);
        return;
    }
    std::erase(text, c);
}

void InsertBlanks(std::string& text, std::size_t n) {
    text.resize(Z(text).size());
    text.insert(0, n, ' ');
}

void OpenRoom(std::string& text, std::size_t n) {
    text.resize(Z(text).size());
    // A right shift by n in place keeps the first n characters where they were.
    std::string gap = text.substr(0, n);
    // Pads with blanks when the text is shorter than n: "abcd" becomes "ababcd" for n = 2 and
    // "abcd  abcd" for n = 6.
    gap.resize(n, ' ');
    text.insert(0, gap);
}

void ReplaceCharacters(std::string& text, std::string_view set, char c) {
    text.resize(Z(text).size());
    set = Z(set);
    for (char& ch : text)
        if (set.find(ch) != std::string_view::npos) ch = c;
}

bool HasVisibleText(std::string_view text) {
    return Z(text).find_first_not_of(" \r\n") != std::string_view::npos;
}

std::string WordAround(std::string_view text, std::size_t position, char startDelimiter,
                       char endDelimiter) {
    text = Z(text);
    std::size_t p = position < text.size() ? position : text.size();
    // Looks at the character before p, so a delimiter at `position` itself does not stop the walk.
    // In "one,two,three" position 5 steps back to 4 and yields "two".
    while (p > 0 && text[p - 1] != startDelimiter)
        --p;
    std::string_view rest = text.substr(p);
    return std::string(rest.substr(0, rest.find(endDelimiter)));
}

bool PathHasDirectory(std::string_view text) {
    return Z(text).find_first_of(":\\") != std::string_view::npos;
}

bool IsValidFileName(std::string_view text) {
    return Z(text).find_first_of("?/*") == std::string_view::npos;
}

std::string MonthName(int i) {
    if (i < 0 || i > 11) return {};
    return plat::LoadString(kIdsMonthFirst + i, 15);
}

std::string WeekdayName(int i) {
    if (i < 0 || i > 7) return {};
    // Room for nine characters and the terminator: "Wednesday" is nine long.
    return plat::LoadString(kIdsWeekdayFirst + i % 7, 10);
}

} // namespace qln
