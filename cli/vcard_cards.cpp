/*
 * Turns cardfile cards into vCard text and vCard text back into cards. On export CardsToVCard
 * splits a card with CardLines, looks each label up in the constant label table and writes a
 * property, or an X- line for a label the table lacks. On import ReadVCards parses the blocks and
 * ReadCard sorts each one into labelled values, plain lines and note lines; LayOutCard then places
 * these on a card format's labels and converts them to Windows-1252. The caller's label list is
 * the one thing carried from card to card, as LayOutCard may extend it.
 */
#include "cli/vcard_cards.h"

#include "organizer/cardfile/card_format.h"
#include "platform/kernel/codepage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace qln::cli {

namespace {

// The vCard property (and the part of it) that a field label stands for.
enum class Slot {
    // Birthday has to stay last: CardsToVCard sizes its table of used slots from it.
    Family,
    Given,
    Voice,
    Fax,
    Cell,
    Street,
    City,
    Region,
    Code,
    Country,
    Org,
    Email,
    Birthday,
};

struct LabelMapping {
    std::string_view label;
    Slot slot;
};

// The one table of labels and properties. Where several labels share a slot,
// the first is the one a new cardfile gets.
constexpr std::array<LabelMapping, 17> kLabelMap{{
    {"Name", Slot::Family},
    {"Last", Slot::Family},
    {"First", Slot::Given},
    {"Phone", Slot::Voice},
    {"Tel", Slot::Voice},
    {"Fax", Slot::Fax},
    {"Mobile", Slot::Cell},
    {"Address", Slot::Street},
    {"Street", Slot::Street},
    {"City", Slot::City},
    {"State", Slot::Region},
    {"Zip", Slot::Code},
    {"Country", Slot::Country},
    {"Company", Slot::Org},
    {"E-mail", Slot::Email},
    {"Email", Slot::Email},
    {"Birthday", Slot::Birthday},
}};

// Case is ignored, so "PHONE" gives Voice. An empty result sends the label out under an X- name.
std::optional<Slot> SlotOfLabel(std::string_view label) {
    for (const auto& m : kLabelMap)
        if (EqualsNoCase(m.label, label)) return m.slot;
    return std::nullopt;
}

// The labels come in table order, which is the order LayOutCard tries them in: Voice gives
// "Phone", then "Tel". Each slot needs at least one row in the table, because LayOutCard takes the
// front label without a check.
std::vector<std::string> LabelsOfSlot(Slot slot) {
    std::vector<std::string> labels;
    for (const auto& m : kLabelMap)
        if (m.slot == slot) labels.emplace_back(m.label);
    return labels;
}

// These slots write one property line per value, so a card may fill them repeatedly. The others
// have a single place in the vCard, and a second value must travel under an X- name.
bool RepeatsFreely(Slot slot) {
    return slot == Slot::Voice || slot == Slot::Fax || slot == Slot::Cell || slot == Slot::Email;
}

// Meant for the three telephone slots; whatever is neither Fax nor Cell comes out as "voice".
std::string_view TelType(Slot slot) {
    return slot == Slot::Fax ? "fax" : slot == Slot::Cell ? "cell" : "voice";
}

std::string Utf8(std::string_view ansi) {
    return plat::AnsiToUtf8(ansi);
}

// "5/14/1960" as 19600514; nothing for any other text.
std::optional<std::string> BirthdayDate(std::string_view text) {
    int m = 0, d = 0, y = 0;
    char tail = 0;
    std::string s(text);
    // The extra %c catches text after the year: "5/14/1960 approx" converts four items instead of
    // three and is refused.
    if (std::sscanf(s.c_str(), "%d/%d/%d%c", &m, &d, &y, &tail) != 3) return std::nullopt;
    // The year range refuses two-digit years such as 5/14/60 and keeps the result at exactly eight
    // digits.
    if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1000 || y > 9999) return std::nullopt;
    char out[64];
    std::snprintf(out, sizeof out, "%04d%02d%02d", y, m, d);
    return std::string(out);
}

// 19600514, 1960-05-14 or --0514 as the cardfile writes dates; other text as it is.
std::string BirthdayText(std::string_view value) {
    std::string digits;
    for (char c : value)
        if (c != '-') digits += c;
    auto allDigits = [](std::string_view t) {
        return !t.empty() &&
               std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // The length limit admits 19600514 (8 characters) and 1960-05-14 (10), but not digits strewn
    // with more hyphens. Going through stoi drops leading zeros, so 05 becomes 5 and the result is
    // 5/14/1960, a form BirthdayDate reads back.
    if (digits.size() == 8 && allDigits(digits) && value.size() <= 10)
        return std::to_string(std::stoi(digits.substr(4, 2))) + "/" +
               std::to_string(std::stoi(digits.substr(6, 2))) + "/" + digits.substr(0, 4);
    // A date without a year: --0514 becomes 5/14. BirthdayDate refuses that form, so a later
    // export writes it as a text value.
    if (value.starts_with("--") && digits.size() == 4 && allDigits(digits))
        return std::to_string(std::stoi(digits.substr(0, 2))) + "/" +
               std::to_string(std::stoi(digits.substr(2, 2)));
    return std::string(value);
}

// An x-name for a label: upper case letters, digits and '-'.
std::string XNameOf(std::string_view label) {
    // The prefix is ten characters long, and both CardsToVCard and ReadCard cut it off by that
    // number. "Home Phone" becomes X-QUILLON-HOME-PHONE.
    std::string name = "X-QUILLON-";
    for (char c : Upper(label))
        name += ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-') ? c : '-';
    return name;
}

bool IsControl(char c) {
    // Without the cast, a signed char would make bytes from 0x80 up negative, and accented letters
    // would count as control characters.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// A value as one field line holds it: no line breaks, TABs or other control
// characters (a NUL would end the text where the organizer reads it).
std::string OneLine(std::string_view text) {
    // Replaces byte for byte, so the length stays the same. It works on UTF-8 as well as
    // Windows-1252, since no byte of a multibyte UTF-8 sequence lies in the control range.
    std::string out(text);
    for (char& c : out)
        if (IsControl(c)) c = ' ';
    return out;
}

// A note keeps its line breaks and TABs, nothing else of the control characters.
std::string NoteText(std::string_view text) {
    // A CR is blanked too; LayOutCard writes the CR LF pairs itself from the LFs kept here.
    std::string out(text);
    for (char& c : out)
        if (IsControl(c) && c != '\n' && c != '\t') c = ' ';
    return out;
}

} // namespace

std::vector<CardLine> CardLines(std::string_view cardText) {
    std::vector<CardLine> lines;
    std::size_t pos = 0;
    while (pos < cardText.size()) {
        std::size_t end = cardText.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = cardText.size();
        std::string_view line = cardText.substr(pos, end - pos);
        pos = end;
        // Takes a CR, an LF or a CR LF pair as one line end. The position moves on each time
        // round, so the loop ends, and blank lines fall out at the empty test.
        if (pos < cardText.size() && cardText[pos] == '\r') ++pos;
        if (pos < cardText.size() && cardText[pos] == '\n') ++pos;
        if (line.empty()) continue;
        // Only the first colon divides the line: "Time: 10:30" has the label "Time" and the value
        // "10:30".
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            lines.push_back({{}, std::string(line), false});
            continue;
        }
        std::string_view label = line.substr(0, colon);
        // Trimmed before the reserved test, so that blanks in front of the colon do not hide a
        // reserved label.
        while (!label.empty() && label.back() == ' ')
            label.remove_suffix(1);
        if (IsReservedLabel(label)) continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        lines.push_back({std::string(label), std::string(value), true});
    }
    return lines;
}

// Walks the card's lines once. Name and address parts may stand on different lines and are
// collected until the end, while the other properties go straight into body; body is appended
// after FN and N, which need the whole card first.
std::string CardsToVCard(std::span<const CardRecord> cards) {
    std::string out;
    for (const auto& card : cards) {
        std::string family, given;
        std::array<std::string, 5> address; // street, city, region, code, country
        std::string body;                   // the properties after N
        std::vector<bool> taken(static_cast<std::size_t>(Slot::Birthday) + 1, false);
        for (const auto& line : CardLines(card.text)) {
            if (!line.hasLabel) {
                body += MakeLine("X-QUILLON", "", EscapeText(Utf8(line.value)));
                continue;
            }
            // Skipped before the slot is marked as taken, so an empty "Address" line does not keep
            // a filled "Street" line out of ADR.
            if (line.value.empty()) continue;
            const std::string value = Utf8(line.value);
            auto slot = SlotOfLabel(line.label);
            // A second value for a single-place slot is treated as an unknown label. With both
            // "Address" and "Street" filled, the first becomes the ADR street and the second an
            // X-QUILLON-STREET line, so neither overwrites the other.
            if (slot && !RepeatsFreely(*slot) && taken[static_cast<std::size_t>(*slot)])
                slot.reset();
            if (!slot) {
                const std::string name = XNameOf(line.label);
                std::string params;
                // The x-name has lost case and special characters. "Web" turns into WEB and needs
                // X-LABEL to come back as written; "FAX2" equals its x-name and needs none.
                if (name.substr(10) != line.label)
                    params = ";X-LABEL=" + ParamValue(Utf8(line.label));
                body += MakeLine(name, params, EscapeText(value));
                continue;
            }
            taken[static_cast<std::size_t>(*slot)] = true;
            switch (*slot) {
            case Slot::Family:
                family = value;
                break;
            case Slot::Given:
                given = value;
                break;
            case Slot::Street:
                address[0] = value;
                break;
            case Slot::City:
                address[1] = value;
                break;
            case Slot::Region:
                address[2] = value;
                break;
            case Slot::Code:
                address[3] = value;
                break;
            case Slot::Country:
                address[4] = value;
                break;
            case Slot::Voice:
            case Slot::Fax:
            case Slot::Cell:
                body += MakeLine("TEL", ";TYPE=" + std::string(TelType(*slot)), EscapeText(value));
                break;
            case Slot::Org:
                body += MakeLine("ORG", "", EscapeText(value));
                break;
            case Slot::Email:
                body += MakeLine("EMAIL", "", EscapeText(value));
                break;
            case Slot::Birthday:
                // Text that is no full date is marked VALUE=text, which tells ReadCard to keep it
                // as it stands.
                if (auto date = BirthdayDate(line.value))
                    body += MakeLine("BDAY", "", *date);
                else
                    body += MakeLine("BDAY", ";VALUE=text", EscapeText(value));
                break;
            }
        }
        out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
        // First "Ann" and Name "Lee" give "Ann Lee"; a single part stands alone. Version 4.0
        // requires FN, so a card with neither falls back on its index text.
        std::string fn = given.empty() ? family : family.empty() ? given : given + " " + family;
        if (fn.empty()) fn = Utf8(card.indexText);
        out += MakeLine("FN", "", EscapeText(fn));
        // Each part is escaped on its own, so a semicolon inside a name is not taken for a
        // separator. The trailing semicolons fill N up to its five components.
        if (!family.empty() || !given.empty())
            out += MakeLine("N", "", EscapeText(family) + ";" + EscapeText(given) + ";;;");
        out += body;
        if (std::any_of(address.begin(), address.end(), [](const auto& a) { return !a.empty(); })) {
            // The two leading empty components are the post office box and the extended address,
            // which a card has no labels for. With the five collected parts they make the seven of
            // ADR.
            std::string adr = ";;";
            for (std::size_t i = 0; i < address.size(); ++i)
                adr += (i ? ";" : "") + EscapeText(address[i]);
            out += MakeLine("ADR", "", adr);
        }
        if (!card.note.empty()) out += MakeLine("NOTE", "", EscapeText(Utf8(card.note)));
        // ReadCard passes over this line when the file is read back.
        out += MakeLine("X-QUILLON-INDEX", "", EscapeText(Utf8(card.indexText)));
        out += "END:VCARD\r\n";
    }
    return out;
}

namespace {

// Empty parts are left out together with their separator: "", "Suite 2" and "5 Elm St" give "Suite
// 2, 5 Elm St".
std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const auto& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += separator;
        out += p;
    }
    return out;
}

// Splits first and unescapes afterwards, so an escaped semicolon stays inside its part. The result
// is padded to at least count parts, which lets callers index without checks; surplus parts are
// kept.
std::vector<std::string> Components(const ContentLine& line, std::size_t count) {
    std::vector<std::string> parts;
    for (const auto& piece : SplitEscaped(line.value, ';'))
        parts.push_back(OneLine(UnescapeText(piece)));
    parts.resize(std::max(parts.size(), count));
    return parts;
}

// The kind of telephone a TEL line names: TYPE=... (3.0, 4.0) or a bare CELL (2.1).
Slot TelSlot(const ContentLine& line) {
    // Gathers the types between commas so that whole words are matched: TYPE=home,cell gives
    // ",HOME,CELL,". Fax is tested first and wins when a line names both.
    std::string types;
    for (const auto& [name, value] : line.params)
        types += "," + Upper(name == "TYPE" ? value : value.empty() ? name : "");
    types += ",";
    if (types.find(",FAX,") != std::string::npos) return Slot::Fax;
    if (types.find(",CELL,") != std::string::npos) return Slot::Cell;
    return Slot::Voice;
}

// Empty values are dropped here, so callers can pass on vCard components without testing them.
void Add(ImportedCard& card, Slot slot, std::string value) {
    if (!value.empty()) card.values.push_back({LabelsOfSlot(slot), std::move(value)});
}

ImportedCard ReadCard(const Component& vcard) {
    ImportedCard card;
    card.lineNumber = vcard.lineNumber;
    // Held until all lines are read, because N may follow FN and takes precedence over it.
    std::string fn;
    bool hasName = false;
    for (const auto& line : vcard.lines) {
        const std::string& p = line.name;
        // Good for properties with one value. N, ORG and ADR go back to line.value, as they must
        // be split before unescaping.
        const std::string text = UnescapeText(line.value);
        if (p == "VERSION" || p == "PRODID" || p == "REV" || p == "UID" || p == "KIND" ||
            p == "X-QUILLON-INDEX" || p == "CLIENTPIDMAP") {
            continue;
        } else if (p == "FN") {
            fn = OneLine(text);
        } else if (p == "N") {
            auto parts = Components(line, 5);
            // A name made up of prefixes or suffixes alone does not count, and FN then fills the
            // family name.
            hasName = !parts[0].empty() || !parts[1].empty();
            Add(card, Slot::Family, parts[0]);
            Add(card, Slot::Given, parts[1]);
            // Middle names, prefixes and suffixes have no label: N:Lee;Ann;;Dr.; leaves "N: Dr."
            // for the note.
            std::string rest = Joined({parts[2], parts[3], parts[4]}, " ");
            if (!rest.empty()) card.noteLines.push_back("N: " + rest);
            if (card.name.empty()) card.name = Joined({parts[1], parts[0]}, " ");
        } else if (p == "TEL") {
            std::string value = OneLine(text);
            // Version 4.0 may give the number as a tel: URI; the card keeps just the number.
            if (value.starts_with("tel:")) value.erase(0, 4);
            Add(card, TelSlot(line), value);
        } else if (p == "EMAIL") {
            Add(card, Slot::Email, OneLine(text));
        } else if (p == "ORG") {
            Add(card, Slot::Org, Joined(Components(line, 1), ", "));
        } else if (p == "ADR") {
            auto parts = Components(line, 7);
            // Post office box, extended address and street share the one street label.
            Add(card, Slot::Street, Joined({parts[0], parts[1], parts[2]}, ", "));
            Add(card, Slot::City, parts[3]);
            Add(card, Slot::Region, parts[4]);
            Add(card, Slot::Code, parts[5]);
            Add(card, Slot::Country, parts[6]);
        } else if (p == "BDAY") {
            Add(card, Slot::Birthday,
                EqualsNoCase(line.Param("VALUE"), "text") ? OneLine(text)
                                                          : BirthdayText(OneLine(text)));
        } else if (p == "NOTE") {
            if (!card.note.empty()) card.note += '\n';
            card.note += NoteText(text);
        } else if (p == "PHOTO" || p == "LOGO" || p == "SOUND" || p == "KEY") {
            card.dropped.push_back(p);
        } else if (p == "X-QUILLON") {
            // A card line without a label; with a colon it would read as a field.
            if (text.find(':') == std::string::npos)
                card.plainLines.push_back(OneLine(text));
            else
                card.noteLines.push_back(p + ": " + OneLine(text));
        } else if (p.starts_with("X-QUILLON-") && p.size() > 10) {
            // X-LABEL holds the label as first written; without it, the upper case rest of the
            // property name serves.
            std::string label = line.HasParam("X-LABEL") ? line.Param("X-LABEL") : p.substr(10);
            // As the cardfile will hold it, so that it matches a label read from a format:
            // converted first, as a malformed sequence may decode to a control character or
            // a double quote (which no parameter value can carry).
            std::string ansi = OneLine(plat::Utf8ToAnsi(label));
            std::erase(ansi, '"');
            label = Utf8(CleanFieldLabel(ansi));
            if (!label.empty() && !IsReservedLabel(label))
                card.values.push_back({{label}, OneLine(text)});
        } else {
            card.noteLines.push_back(p + ": " + OneLine(text));
        }
    }
    // No usable N: the whole formatted name goes under the family label, undivided.
    if (!hasName && !fn.empty()) Add(card, Slot::Family, fn);
    if (card.name.empty()) card.name = fn;
    return card;
}

int FindLabel(const std::vector<std::string>& labels, std::string_view label) {
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (EqualsNoCase(labels[i], label)) return static_cast<int>(i);
    return -1;
}

} // namespace

// All or nothing: one block that is not a vCard, or a file without cards, gives an empty result
// with the reason in error.
std::optional<std::vector<ImportedCard>> ReadVCards(std::string_view text, std::string& error) {
    auto components = ParseComponents(text, error);
    if (!components) return std::nullopt;
    std::vector<ImportedCard> cards;
    for (const auto& c : *components) {
        if (c.name != "VCARD") {
            error =
                "line " + std::to_string(c.lineNumber) + ": BEGIN:" + c.name + " is not a vCard";
            return std::nullopt;
        }
        cards.push_back(ReadCard(c));
        // The card is already in the list, so its number counts from 1.
        if (cards.back().name.empty()) cards.back().name = "card " + std::to_string(cards.size());
    }
    if (cards.empty()) {
        error = "no BEGIN:VCARD in the file";
        return std::nullopt;
    }
    return cards;
}

// Counts the question marks the conversion added, leaving out those already in the text: "a?" plus
// one character without a form adds 1. The count is added to replaced, so one counter can run over
// several calls.
std::string ToAnsi(std::string_view utf8, int& replaced) {
    std::string ansi = plat::Utf8ToAnsi(utf8);
    const auto before = std::count(utf8.begin(), utf8.end(), '?');
    replaced += static_cast<int>(std::count(ansi.begin(), ansi.end(), '?') - before);
    return ansi;
}

// The vectors values and filled run parallel to labels and must grow with it. Labels added under
// grow stay in the caller's list for the cards that follow.
LaidOutCard LayOutCard(const ImportedCard& card, std::vector<std::string>& labels, bool grow) {
    std::vector<std::string> values(labels.size());
    std::vector<bool> filled(labels.size(), false);
    std::vector<std::string> noteLines;
    LaidOutCard out;
    for (const auto& imported : card.values) {
        // As the card will hold it: converted first and cleaned after, as a malformed
        // UTF-8 sequence may decode to a control character; the leading blanks a card's
        // line never keeps taken off, so that a blank value takes no label.
        std::string value = OneLine(ToAnsi(imported.value, out.replaced));
        // For a value of blanks alone the search returns npos, and erase then clears the whole
        // string.
        value.erase(0, value.find_first_not_of(' '));
        if (value.empty()) continue;
        const ImportedValue v{imported.labels, Utf8(value)};
        int at = -1;
        // Takes the first label that exists and is still free, so two telephone numbers can fill
        // "Phone" and "Tel" on the same card.
        for (const auto& label : v.labels) {
            int i = FindLabel(labels, label);
            if (i >= 0 && !filled[static_cast<std::size_t>(i)]) {
                at = i;
                break;
            }
        }
        if (at < 0 && grow) {
            for (const auto& label : v.labels) {
                // A label found here is already filled, or the search above would have taken it.
                // With "Phone" in use, a second number therefore adds "Tel"; a third finds both
                // used and goes to the note.
                if (FindLabel(labels, label) >= 0) continue;
                labels.push_back(label);
                values.emplace_back();
                filled.push_back(false);
                at = static_cast<int>(labels.size()) - 1;
                break;
            }
        }
        if (at < 0) {
            noteLines.push_back(v.labels.front() + ": " + v.value);
            continue;
        }
        values[static_cast<std::size_t>(at)] = v.value;
        filled[static_cast<std::size_t>(at)] = true;
    }
    int again = 0; // counted above
    auto field = [&](std::string_view utf8) { return OneLine(ToAnsi(utf8, again)); };
    // Each label gets its line even without a value, so the card shows the full format.
    for (std::size_t i = 0; i < labels.size(); ++i)
        out.text += field(labels[i]) + ": " + field(values[i]) + "\r\n";
    for (const auto& line : card.plainLines)
        out.text += OneLine(ToAnsi(line, out.replaced)) + "\r\n";
    std::string note = card.note;
    // The note holds the NOTE text first, then the values that found no label, then the properties
    // that had none.
    noteLines.insert(noteLines.end(), card.noteLines.begin(), card.noteLines.end());
    for (const auto& line : noteLines)
        note += (note.empty() ? "" : "\n") + line;
    // Values moved to the note already carry their question marks, and ToAnsi does not count those
    // again.
    for (char c : NoteText(ToAnsi(note, out.replaced)))
        out.note += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

} // namespace qln::cli
