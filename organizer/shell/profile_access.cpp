/*
 * Answers profile reads and writes from one map in memory, so values last only as long as the
 * process. Reads and writes build their key through MakeKey, which makes file, section and key
 * names independent of case. The WIN.INI functions are the private ones with a fixed file name.
 */
#include "organizer/shell/profile_access.h"

#include "organizer/shell/text.h"

#include <map>
#include <optional>
#include <tuple>

namespace qln::profile {
namespace {

// Held in memory until the kernel's profile files take over; keys are the
// upper-cased file, section and key names.
using Key = std::tuple<std::string, std::string, std::string>;
std::map<Key, std::string>& Store() {
    static std::map<Key, std::string> store;
    return store;
}

Key MakeKey(std::string_view file, std::string_view section, std::string_view key) {
    return {UpperText(file), UpperText(section), UpperText(key)};
}

std::optional<std::string> Find(std::string_view file, std::string_view section,
                                std::string_view key) {
    auto it = Store().find(MakeKey(file, section, key));
    if (it == Store().end()) return std::nullopt;
    return it->second;
}

// The size counts a terminator, so 256 leaves room for 255 characters. Zero is handled first
// because size - 1 would wrap around to a huge number.
std::string Cut(std::string text, std::size_t size) {
    if (size == 0) return {};
    if (text.size() > size - 1) text.resize(size - 1);
    return text;
}

// Reads an optional minus sign and the digits after it, and stops at the first other character:
// "12ab" gives 12, while "", "+5" and " 5" give 0.
int ParseInt(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == text.size() || text[i] < '0' || text[i] > '9') return 0;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamped at each digit, so a long run of digits cannot overflow value. "-9999999999" ends
        // as -2147483647.
        if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
    }
    return static_cast<int>(negative ? -value : value);
}

constexpr std::string_view kWinIni = "WIN.INI";

}  // namespace

std::string ReadPrivate(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view fallback, std::size_t size) {
    auto found = Find(file, section, key);
    return Cut(found ? *found : std::string(fallback), size);
}

// The fallback serves only for a missing key; a stored text that is no number gives 0.
int ReadPrivateInt(std::string_view file, std::string_view section, std::string_view key,
                   int fallback) {
    auto found = Find(file, section, key);
    return found ? ParseInt(*found) : fallback;
}

bool WritePrivate(std::string_view file, std::string_view section, std::string_view key,
                  std::string_view value) {
    Store()[MakeKey(file, section, key)] = std::string(value);
    return true;
}

std::string ReadWinIni(std::string_view section, std::string_view key, std::string_view fallback,
                       std::size_t size) {
    return ReadPrivate(kWinIni, section, key, fallback, size);
}

bool WriteWinIni(std::string_view section, std::string_view key, std::string_view value) {
    return WritePrivate(kWinIni, section, key, value);
}

void ResetForTesting() { Store().clear(); }

}  // namespace qln::profile
