#pragma once
// The text areas of day records as strings: set from one, read up to the NUL
// (or the whole area when it has none).

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace qln::testing {

template <std::size_t N> void SetText(std::array<char, N>& text, const std::string& s) {
    text.fill(0);
    std::memcpy(text.data(), s.data(), std::min(s.size(), N));
}

template <std::size_t N> std::string TextOf(const std::array<char, N>& text) {
    return std::string(text.data(), strnlen(text.data(), N));
}

} // namespace qln::testing
