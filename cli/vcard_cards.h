#pragma once
// Cards as vCard 4.0 (RFC 6350) and back. The field labels a cardfile uses map
// to vCard properties by the one table in vcard_cards.cpp; every other label
// travels as X-QUILLON-<LABEL>. Cards are held in Windows-1252 as the
// cardfile keeps them; vCard text is UTF-8.

#include "cli/content_lines.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qln::cli {

// One card as the cardfile holds it.
struct CardRecord {
    std::string indexText;
    std::string text; // "Label:value" lines separated by CR LF
    std::string note;
};

// The field lines of a card text ("Index:" left out): label and value (after
// the colon, leading blanks skipped); a line without a colon has no label.
struct CardLine {
    std::string label;
    std::string value;
    bool hasLabel = true;
};
std::vector<CardLine> CardLines(std::string_view cardText);

// Every card as a VCARD block, CR LF lines folded at 75 octets.
std::string CardsToVCard(std::span<const CardRecord> cards);

// What a vCard brings, before it meets a card format (all text UTF-8).
struct ImportedValue {
    std::vector<std::string> labels; // the labels that may take it, best first
    std::string value;
};
struct ImportedCard {
    std::string name; // names the card in messages
    int lineNumber = 0;
    std::vector<ImportedValue> values;
    std::vector<std::string> plainLines; // card lines that had no label
    std::string note;                    // NOTE, LF line ends
    std::vector<std::string> noteLines;  // properties no label takes: "NAME: value"
    std::vector<std::string> dropped;    // properties left out (pictures, sounds, keys)
};
// The cards of a vCard file (versions 2.1, 3.0 and 4.0 are read alike); nothing
// with the fault in `error`.
std::optional<std::vector<ImportedCard>> ReadVCards(std::string_view text, std::string& error);

// An imported card laid out for a card format, in Windows-1252.
struct LaidOutCard {
    std::string text; // without its index line
    std::string note;
    int replaced = 0; // characters Windows-1252 has no form for, written as '?'
};
// Places the values on the format's labels (matched without regard to case);
// a value whose labels the format lacks, or that are already taken on this
// card, goes to the note. With `grow` a missing label is added to the format
// instead (a new cardfile).
LaidOutCard LayOutCard(const ImportedCard& card, std::vector<std::string>& labels, bool grow);

// Windows-1252 of UTF-8 text, with the count of characters that had no form.
std::string ToAnsi(std::string_view utf8, int& replaced);

} // namespace qln::cli
