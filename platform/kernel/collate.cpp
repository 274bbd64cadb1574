#include "platform/kernel/collate.h"

#include <array>
#include <cstdint>

namespace plat {
namespace {

// Each byte's sort keys: primary (class and base letter), secondary (accent)
// and tertiary (case: 0 lower, 1 upper).
struct Keys {
    std::uint16_t primary;
    std::uint8_t accent;
    std::uint8_t upper;
};

// Base letter of the accented Windows-1252 letters 0xC0-0xFF ('\0' = no letter).
constexpr char kAccentedBase[64 + 1] =
    "AAAAAAACEEEEIIIIDNOOOOO\0OUUUUYTs"  // 0xC0-0xDF (0xD7 multiply, 0xDE thorn, 0xDF sharp s)
    "aaaaaaaceeeeiiiidnooooo\0ouuuuyty"; // 0xE0-0xFF (0xF7 divide)

constexpr Keys KeysOf(unsigned char c) {
    auto letter = [](char base, std::uint8_t accent, bool upper) {
        char lower = (base >= 'A' && base <= 'Z') ? static_cast<char>(base - 'A' + 'a') : base;
        return Keys{static_cast<std::uint16_t>(0x300 + (lower - 'a')), accent,
                    upper ? std::uint8_t{1} : std::uint8_t{0}};
    };
    if (c >= 'a' && c <= 'z') return letter(static_cast<char>(c), 0, false);
    if (c >= 'A' && c <= 'Z') return letter(static_cast<char>(c), 0, true);
    if (c >= '0' && c <= '9') return Keys{static_cast<std::uint16_t>(0x200 + c), 0, 0};
    switch (c) {
    case 0x8A:
        return letter('S', 1, true); // S caron
    case 0x9A:
        return letter('s', 1, false);
    case 0x8E:
        return letter('Z', 1, true); // Z caron
    case 0x9E:
        return letter('z', 1, false);
    case 0x9F:
        return letter('Y', 2, true); // Y diaeresis
    case 0xFF:
        return letter('y', 2, false);
    default:
        break;
    }
    if (c >= 0xC0 && kAccentedBase[c - 0xC0] != '\0') {
        char base = kAccentedBase[c - 0xC0];
        bool upper = c < 0xE0 && c != 0xDF;
        return letter(base, static_cast<std::uint8_t>(1 + (c & 0x1F)), upper);
    }
    // Everything else: before digits and letters, in byte order.
    return Keys{c, 0, 0};
}

constexpr std::array<Keys, 256> MakeTable() {
    std::array<Keys, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = KeysOf(static_cast<unsigned char>(c));
    return t;
}

constexpr std::array<Keys, 256> kKeys = MakeTable();

int Compare(std::string_view a, std::string_view b, bool withCase) {
    // Primary keys over the whole strings first, then accents, then case.
    for (int level = 0; level < (withCase ? 3 : 2); ++level) {
        std::size_t n = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Keys& ka = kKeys[static_cast<unsigned char>(a[i])];
            const Keys& kb = kKeys[static_cast<unsigned char>(b[i])];
            int d = level == 0   ? ka.primary - kb.primary
                    : level == 1 ? ka.accent - kb.accent
                                 : ka.upper - kb.upper;
            if (d != 0) return d;
        }
        if (level == 0 && a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    }
    return 0;
}

} // namespace

int CompareTextNoCase(std::string_view a, std::string_view b) {
    return Compare(a, b, false);
}
int CompareText(std::string_view a, std::string_view b) {
    return Compare(a, b, true);
}

} // namespace plat
