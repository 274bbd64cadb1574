#include "organizer/shell/command_line.h"

#include "organizer/base/text.h"
#include "platform/kernel/dos_path.h"

#include <algorithm>
#include <optional>

namespace qln {
namespace {

constexpr std::size_t kPathMax = 127;
constexpr std::size_t kNumberMax = 13;
constexpr std::size_t kStartTextMax = 15;
constexpr long long kBefore = 20; // the position counts 20 cards before the front one

// A decimal integer as the C library reads one: blanks, a sign, digits; it
// saturates instead of overflowing.
long long ToInteger(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (s[i] - '0'), 1LL << 50);
    return negative ? -value : value;
}

} // namespace

StartRequest ParseCommandLine(std::string_view line) {
    StartRequest request;
    auto nul = line.find('\0');
    if (nul != std::string_view::npos) line = line.substr(0, nul);

    std::size_t i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ',' && i - start < kPathMax)
        ++i;
    // A host path keeps its case until it is in DOS form. A DOS form past the
    // limit names no cardfile: the name stays as typed, for Open to refuse.
    const std::string_view typed = line.substr(start, i - start);
    std::optional<std::string> dos = plat::DosFormOfTyped(typed);
    if (!dos || dos->size() > kPathMax) dos = std::string(typed);
    request.cardfilePath = UpperText(*dos);

    while (i < line.size() && (line[i] == ' ' || line[i] == '\r' || line[i] == '\n'))
        ++i;
    if (i < line.size()) {
        ++i; // the comma
        start = i;
        while (i < line.size() && line[i] != ',' && i - start < kNumberMax)
            ++i;
        long long position = ToInteger(line.substr(start, i - start)) - kBefore;
        request.startPosition = static_cast<std::size_t>(std::max<long long>(position, 0));
        if (i < line.size()) {
            ++i; // the comma
            request.startText = std::string(line.substr(i, kStartTextMax));
            request.hasStartText = true;
        }
    }
    return request;
}

std::size_t StartCard(const StartRequest& request, std::size_t searchFrom, std::size_t cardCount,
                      const std::function<std::string(std::size_t)>& indexText) {
    if (cardCount == 0) return 0;
    if (request.hasStartText && !request.startText.empty()) {
        std::size_t from = searchFrom > 20 ? searchFrom - 20 : 0;
        for (std::size_t n = from; n < cardCount; ++n)
            if (CompareNoCaseN(indexText(n), request.startText, request.startText.size()) == 0)
                return n;
    }
    return std::min(request.startPosition, cardCount - 1);
}

} // namespace qln
