#pragma once
// The organizer's command line: a cardfile name, optionally a start position
// and a start text, comma-separated ("CARDS.CRD,25,Smi").

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace qln {

struct StartRequest {
    std::string cardfilePath;      // upper case; empty when no file is named
    std::size_t startPosition = 0; // an index into the card headers (already less 20)
    std::string startText;         // at most 15 characters
    bool hasStartText = false;
};

StartRequest ParseCommandLine(std::string_view commandLine);

// The front card the start request asks for among `indexTexts` (the index
// texts of the cards in order): with a start text, the first card from
// `searchFrom` - 20 (not below 0) whose index text begins with it, ignoring
// case; otherwise, or when none matches, the start position, kept inside the
// cards that exist.
std::size_t StartCard(const StartRequest& request, std::size_t searchFrom, std::size_t cardCount,
                      const std::function<std::string(std::size_t)>& indexText);

} // namespace qln
