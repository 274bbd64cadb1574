/*
 * Reads and writes the content-line text of vCard and iCalendar. Reading joins folded physical
 * lines into logical ones, cuts a logical line into name, parameters and raw value, and keeps a
 * stack of open components; a finished one moves to its parent or to the top list. The first fault
 * ends the reading with a message that names its line. Values leave the reader still escaped, so a
 * caller splits them first and unescapes the pieces afterwards. Writing runs the other way: the
 * caller escapes the value, then the parts are joined and folded.
 */
#include "cli/content_lines.h"

#include <cctype>

namespace qln::cli {

// Works by arithmetic on a-z alone, so the locale has no say and the bytes of UTF-8 sequences stay
// as they are.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && Upper(a) == Upper(b);
}

std::string ContentLine::Param(std::string_view param) const {
    for (const auto& [name, value] : params)
        if (EqualsNoCase(name, param)) return value;
    // A parameter that is there without a value gives the same empty text; HasParam tells the two
    // cases apart.
    return {};
}

bool ContentLine::HasParam(std::string_view param) const {
    for (const auto& p : params)
        if (EqualsNoCase(p.first, param)) return true;
    return false;
}

// The comparison is exact, so the property must be given in upper case, the form ParseLine stores.
// The pointer leads into `lines` and holds as long as that vector is not changed.
const ContentLine* Component::Find(std::string_view property) const {
    for (const auto& line : lines)
        if (line.name == property) return &line;
    return nullptr;
}

std::vector<const ContentLine*> Component::FindAll(std::string_view property) const {
    std::vector<const ContentLine*> found;
    for (const auto& line : lines)
        if (line.name == property) found.push_back(&line);
    return found;
}

namespace {

bool IsNameChar(char c) {
    // The cast is needed because isalnum is undefined for the negative values a plain char can
    // have in UTF-8 text.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
}

std::string LinePrefix(int number) {
    return "line " + std::to_string(number) + ": ";
}

// One unfolded line into name, parameters and value; false with `error` set.
bool ParseLine(std::string_view text, int number, ContentLine& out, std::string& error) {
    std::size_t i = 0;
    while (i < text.size() && (IsNameChar(text[i]) || text[i] == '.'))
        ++i;
    std::string_view name = text.substr(0, i);
    // A group prefix ("item1.EMAIL") names no property of its own.
    if (auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(dot + 1);
    if (name.empty() || i == text.size() || (text[i] != ';' && text[i] != ':')) {
        error = LinePrefix(number) + "not a content line (NAME:value expected)";
        return false;
    }
    out.name = Upper(name);
    out.lineNumber = number;
    // Reading text[i] is in range here: the check before the loop and the one at its end both
    // refuse a line that stops before ';' or ':'.
    while (text[i] == ';') {
        std::size_t start = ++i;
        while (i < text.size() && IsNameChar(text[i]))
            ++i;
        std::string param = Upper(text.substr(start, i - start));
        std::string value;
        // A parameter without '=' is accepted and keeps an empty value, as HOME does in
        // TEL;HOME:123.
        if (i < text.size() && text[i] == '=') {
            ++i;
            // Joins a comma list into one string: TYPE="a,b",c gives a,b,c. The first round runs
            // even if nothing follows the '=', which leaves the value empty.
            for (bool first = true; first || (i < text.size() && text[i] == ','); first = false) {
                if (!first) {
                    value += ',';
                    ++i;
                }
                if (i < text.size() && text[i] == '"') {
                    std::size_t close = text.find('"', i + 1);
                    if (close == std::string_view::npos) {
                        error = LinePrefix(number) + "parameter quote not closed";
                        return false;
                    }
                    value += text.substr(i + 1, close - i - 1);
                    i = close + 1;
                } else {
                    std::size_t end = text.find_first_of(";:,", i);
                    if (end == std::string_view::npos) end = text.size();
                    value += text.substr(i, end - i);
                    i = end;
                }
            }
        }
        if (param.empty() || i == text.size() || (text[i] != ';' && text[i] != ':')) {
            error = LinePrefix(number) + "bad parameter";
            return false;
        }
        out.params.emplace_back(std::move(param), std::move(value));
    }
    // i stands on the first ':' outside quotes. Later colons belong to the value, and the value
    // may be empty.
    out.value = std::string(text.substr(i + 1));
    return true;
}

} // namespace

std::optional<std::vector<Component>> ParseComponents(std::string_view text, std::string& error) {
    // Unfold first: a physical line starting with a blank or TAB continues the one before.
    struct Logical {
        std::string text;
        int number;
    };
    std::vector<Logical> logical;
    int number = 0;
    std::size_t pos = 0;
    if (text.starts_with("\xEF\xBB\xBF")) pos = 3; // a byte-order mark
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank and continuation lines count too, so the number is the one an editor shows. A
        // logical line keeps the number of its first physical line.
        ++number;
        pos = end + 1;
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            if (logical.empty()) {
                error = LinePrefix(number) + "continuation line without a line before it";
                return std::nullopt;
            }
            // Just the one leading blank is dropped: "SUMMARY:ab" followed by " cd" gives
            // "SUMMARY:abcd".
            logical.back().text += line.substr(1);
        } else if (!line.empty()) {
            logical.push_back({std::string(line), number});
        }
    }

    std::vector<Component> top;
    // The stack of components begun and not yet ended, outermost first; property lines go to its
    // last element.
    std::vector<Component> open;
    for (const auto& l : logical) {
        ContentLine line;
        if (!ParseLine(l.text, l.number, line, error)) {
            // A broken last line inside an open component: the file was cut short.
            if (&l == &logical.back() && !open.empty()) break;
            return std::nullopt;
        }
        if (line.name == "BEGIN") {
            // Tested before the push, so eight components may be open at once and a ninth BEGIN is
            // refused.
            if (open.size() >= static_cast<std::size_t>(kMaxComponentDepth)) {
                error = LinePrefix(l.number) + "components nested too deep";
                return std::nullopt;
            }
            Component c;
            c.name = Upper(line.value);
            c.lineNumber = l.number;
            if (c.name.empty()) {
                error = LinePrefix(l.number) + "BEGIN without a component name";
                return std::nullopt;
            }
            open.push_back(std::move(c));
        } else if (line.name == "END") {
            if (open.empty() || open.back().name != Upper(line.value)) {
                error = LinePrefix(l.number) + "END:" + line.value +
                        (open.empty() ? " without BEGIN"
                                      : " where END:" + open.back().name + " was expected");
                return std::nullopt;
            }
            // Taken off the stack before it is stored, so that open.back() is then the parent and
            // not the component itself.
            Component done = std::move(open.back());
            open.pop_back();
            (open.empty() ? top : open.back().children).push_back(std::move(done));
        } else {
            if (open.empty()) {
                error = LinePrefix(l.number) + line.name + " outside BEGIN/END";
                return std::nullopt;
            }
            open.back().lines.push_back(std::move(line));
        }
    }
    // After a broken last line this message replaces the one ParseLine set, and points at the
    // innermost BEGIN still open.
    if (!open.empty()) {
        error = LinePrefix(open.back().lineNumber) + "BEGIN:" + open.back().name +
                " without END (the file may be cut short)";
        return std::nullopt;
    }
    return top;
}

std::string FoldLine(std::string_view line) {
    std::string out;
    std::size_t budget = kFoldOctets; // the first line has 75 octets, the others 74 after the blank
    std::size_t used = 0;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t len = 1;
        const auto lead = static_cast<unsigned char>(line[i]);
        // The lead byte gives the length of the UTF-8 sequence, so the sequence moves to the next
        // line as a whole. A stray continuation byte counts as one.
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        len = std::min(len, line.size() - i);
        // 80 ASCII letters give 75 on the first line, then a blank and the other 5. The blank
        // counts, hence `used` restarts at 1.
        if (used + len > budget) {
            out += "\r\n ";
            used = 1;
        }
        out.append(line.substr(i, len));
        used += len;
        i += len;
    }
    out += "\r\n";
    return out;
}

// `params` is added as given, so it must bring its own leading ';', as in ";VALUE=DATE", or be
// empty.
std::string MakeLine(std::string_view name, std::string_view params, std::string_view value) {
    std::string line(name);
    line += params;
    line += ':';
    line += value;
    return FoldLine(line);
}

std::string ParamValue(std::string_view value) {
    std::string out;
    bool quote = false;
    for (char c : value) {
        if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
        if (c == ':' || c == ';' || c == ',') quote = true;
        out += c;
    }
    return quote ? "\"" + out + "\"" : out;
}

std::string EscapeText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case ';':
            out += "\\;";
            break;
        case ',':
            out += "\\,";
            break;
        case '\r':
            out += "\\n";
            // Skips the LF of a CR LF pair, so that the pair gives one \n and not two.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            // Other control characters have no place in a content line.
            out += (static_cast<unsigned char>(c) < 0x20 && c != '\t') ? ' ' : c;
        }
    }
    return out;
}

std::string UnescapeText(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            char next = value[++i];
            // Another escaped character stands for itself, which undoes \\, \; and \, alike. A
            // lone backslash at the very end is kept.
            out += (next == 'n' || next == 'N') ? '\n' : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

std::vector<std::string> SplitEscaped(std::string_view value, char separator) {
    // Starts with one piece, so the result is never empty and a caller may use front() even on an
    // empty value.
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            // Copies the backslash together with the character after it, so "a\,b,c" gives "a\,b"
            // and "c".
            pieces.back() += value.substr(i, 2);
            ++i;
        } else if (value[i] == separator) {
            pieces.emplace_back();
        } else {
            pieces.back() += value[i];
        }
    }
    return pieces;
}

} // namespace qln::cli
