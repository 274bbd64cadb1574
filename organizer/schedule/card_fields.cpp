/*
 * Fills a template text with values from a card: a name between two backslashes is replaced by
 * what follows that name and a colon on a card line. ExpandCardFields copies the text through,
 * hands each name to FieldValue, and FieldValue scans the card line by line, ignoring case. A name
 * the card lacks expands to nothing.
 */
#include "organizer/schedule/card_fields.h"

#include <algorithm>

namespace qln {
namespace {

char Upper(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    // ASCII and the Windows-1252 letters a-grave ... thorn (not the division sign).
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    // 0xFF is left alone because subtracting 32 would give 0xDF, a different letter.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
    return c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Upper(text[i]) != Upper(prefix[i])) return false;
    return true;
}

// The value after `key` on the first line that starts with it, or nothing.
std::string_view FieldValue(std::string_view cardText, std::string_view key) {
    cardText = cardText.substr(0, std::min(cardText.find('\0'), cardText.size()));
    std::size_t line = 0;
    while (line <= cardText.size()) {
        std::string_view rest = cardText.substr(line);
        if (StartsWithNoCase(rest, key)) {
            std::string_view value = rest.substr(key.size());
            value = value.substr(0, std::min(value.find_first_of("\r\n"), value.size()));
            while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
            return value;
        }
        std::size_t next = rest.find_first_of("\r\n");
        if (next == std::string_view::npos) break;
        // Steps over one break character, so a CR LF pair yields an empty line between, which
        // cannot match because the key ends in a colon.
        line += next + 1;
    }
    return {};
}

}  // namespace

std::string ExpandCardFields(std::string_view text, std::string_view cardText) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size() && out.size() < kExpandedTextMax) {
        std::size_t close = text[i] == '\\' ? text.find('\\', i + 1) : std::string_view::npos;
        // A backslash without a partner is ordinary text and is copied.
        if (close == std::string_view::npos) {
            out += text[i++];
            continue;
        }
        std::string key;
        for (char c : text.substr(i + 1, close - i - 1))
            if (c != ' ') key += c;
        if (!key.empty()) out += FieldValue(cardText, key + ':');
        i = close + 1;
    }
    // The loop tests the length only before appending, so the last value can overshoot the limit.
    if (out.size() > kExpandedTextMax) out.resize(kExpandedTextMax);
    return out;
}

}  // namespace qln
