#include "organizer/cardfile/card_fields.h"

#include "organizer/base/text.h"

#include <algorithm>

namespace qln {
namespace {

// The value after `key` on the first line that starts with it, without the
// blanks around it ("Name: Smith" gives "Smith"), or nothing.
std::string_view FieldValue(std::string_view cardText, std::string_view key) {
    // A NUL ends the card text; without one, find gives npos and min falls back to the full size.
    cardText = cardText.substr(0, std::min(cardText.find('\0'), cardText.size()));
    auto at = FindAtLineStart(cardText, key);
    if (!at) return {};
    std::string_view value = cardText.substr(*at + key.size());
    value = value.substr(0, std::min(value.find_first_of("\r\n"), value.size()));
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ')
        value.remove_suffix(1);
    return value;
}

} // namespace

std::string ExpandCardFields(std::string_view text, std::string_view cardText) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size() && out.size() < kExpandedTextMax) {
        // A backslash with no partner is copied as an ordinary character.
        std::size_t close = text[i] == '\\' ? text.find('\\', i + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out += text[i++];
            continue;
        }
        std::string key;
        for (char c : text.substr(i + 1, close - i - 1))
            if (c != ' ') key += c;
        // With "LastName: Smith" on the card, "Call \Last Name\" gives "Call Smith".
        if (!key.empty()) out += FieldValue(cardText, key + ':');
        i = close + 1;
    }
    if (out.size() > kExpandedTextMax) out.resize(kExpandedTextMax);
    return out;
}

} // namespace qln
