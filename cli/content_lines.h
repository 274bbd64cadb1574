#pragma once
// The text form shared by vCard and iCalendar: content lines "NAME;PARAM=VALUE:value"
// ended by CR LF and folded at 75 octets, grouped into BEGIN/END components.
// Reading checks every structure (a BEGIN without its END, a line without a
// colon, nesting too deep) and reports the first fault with its line number.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qln::cli {

inline constexpr std::size_t kFoldOctets = 75;
inline constexpr int kMaxComponentDepth = 8;

struct ContentLine {
    std::string name;                                        // upper case
    std::vector<std::pair<std::string, std::string>> params; // names upper case, values unquoted
    std::string value;                                       // raw: escapes still in place
    int lineNumber = 0;

    // The first value of a parameter (case-insensitive name), empty when absent.
    std::string Param(std::string_view param) const;
    bool HasParam(std::string_view param) const;
};

struct Component {
    std::string name; // upper case, e.g. VCARD, VEVENT
    std::vector<ContentLine> lines;
    std::vector<Component> children;
    int lineNumber = 0;

    const ContentLine* Find(std::string_view property) const;
    std::vector<const ContentLine*> FindAll(std::string_view property) const;
};

// Parses a whole file (UTF-8). The top-level components, or nothing with the
// fault in `error` ("line 12: BEGIN:VCARD without END").
std::optional<std::vector<Component>> ParseComponents(std::string_view text, std::string& error);

// Writing. A content line of name, parameters and an already escaped value,
// folded so that no line passes 75 octets (a UTF-8 sequence is never split),
// each physical line ended by CR LF.
std::string FoldLine(std::string_view line);
std::string MakeLine(std::string_view name, std::string_view params, std::string_view value);
// A parameter value, quoted when it holds ':', ';' or ','; DQUOTE and control
// characters become blanks.
std::string ParamValue(std::string_view value);

// TEXT values: backslash, ';', ',' and newlines escaped as the RFCs say (CR LF
// and lone CR written as \n); and read back (\n and \N as LF).
std::string EscapeText(std::string_view text);
std::string UnescapeText(std::string_view value);
// Splits a raw value at unescaped `separator`s; the pieces still escaped.
std::vector<std::string> SplitEscaped(std::string_view value, char separator);

// Upper case of ASCII letters.
std::string Upper(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

} // namespace qln::cli
