#include "organizer/cardfile/card_text.h"

#include <cctype>

namespace qln {
namespace {
bool SameNoCase(char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}
}  // namespace

std::optional<std::size_t> FindFieldLine(std::string_view card, std::string_view label) {
    if (label.empty()) return std::nullopt;
    for (std::size_t at = 0; at + label.size() < card.size();) {
        bool match = card[at + label.size()] == ':';
        for (std::size_t i = 0; match && i < label.size(); ++i) match = SameNoCase(card[at + i], label[i]);
        if (match) return at;
        auto next = card.find_first_of("\r\n", at);
        if (next == std::string_view::npos) break;
        at = next + 1;
    }
    return std::nullopt;
}

std::size_t LineEnd(std::string_view text, std::size_t from) {
    auto end = text.find_first_of("\r\n", from);
    return end == std::string_view::npos ? text.size() : end;
}

std::optional<std::string_view> FieldValue(std::string_view card, std::string_view label) {
    auto line = FindFieldLine(card, label);
    if (!line) return std::nullopt;
    std::size_t from = *line + label.size() + 1;
    while (from < card.size() && card[from] == ' ') ++from;
    return card.substr(from, LineEnd(card, from) - from);
}

}  // namespace qln
