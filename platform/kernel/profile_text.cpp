/*
 * Holds a settings file as a plain list of lines and scans them for each question or edit, with no
 * index of sections or keys. SectionOf and KeyOf decide what a line is, FindSection turns a
 * section name into a range of line indexes, and the member functions work inside that range.
 * Setting or removing a key touches that key's lines alone, so comments and unrecognised lines
 * keep their text and order. A range is stale once lines are inserted or erased.
 */
#include "platform/kernel/profile_text.h"

#include "platform/kernel/char_case.h"

namespace plat {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> SectionOf(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    // Text after the first ']' is ignored: "[ Main ] x" names the section "Main".
    auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

// The key of a "key=value" line (not a comment, not a section), or nothing.
std::optional<std::string_view> KeyOf(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    auto eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view key = Trim(t.substr(0, eq));
    if (key.empty()) return std::nullopt;
    return key;
}

// Expects a line that KeyOf accepted, so an '=' is there. The split is at the first one: "a=b=c"
// has the value "b=c". Blanks inside quotes survive, because trimming comes before the quotes are
// removed, and a lone quote character stays as it is.
std::string_view ValueOf(std::string_view line) {
    std::string_view v = Trim(line.substr(line.find('=') + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

bool HasLineBreak(std::string_view s) {
    return s.find('\r') != std::string_view::npos || s.find('\n') != std::string_view::npos;
}

} // namespace

// CR LF counts as one break, so "a\r\n\r\nb" gives "a", an empty line and "b". Empty lines are
// stored too, which lets Bytes() write them back.
ProfileText::ProfileText(std::string_view bytes) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines_.emplace_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last break is a line of its own; a file that ends in a break gets no extra
    // empty line.
    if (start < bytes.size()) lines_.emplace_back(bytes.substr(start));
}

namespace {

struct Range {
    std::size_t header, begin, end; // header line; its lines are [begin, end)
};

// Stops at the first section with this name. Lines under a later section of the same name are not
// seen by lookups or edits, and neither are lines above the first header.
std::optional<Range> FindSection(const std::vector<std::string>& lines, std::string_view section) {
    section = Trim(section);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = SectionOf(lines[i]);
        if (!name || !EqualNoCase(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !SectionOf(lines[end]))
            ++end;
        return Range{i, i + 1, end};
    }
    return std::nullopt;
}

// Adds a name unless one equal to it without regard to case is there already.
void AddOnce(std::vector<std::string>& names, std::string_view name) {
    for (const auto& earlier : names)
        if (EqualNoCase(earlier, name)) return;
    names.emplace_back(name);
}

} // namespace

std::optional<std::string> ProfileText::Find(std::string_view section, std::string_view key) const {
    auto range = FindSection(lines_, section);
    if (!range) return std::nullopt;
    key = Trim(key);
    for (std::size_t i = range->begin; i < range->end; ++i) {
        auto k = KeyOf(lines_[i]);
        if (k && EqualNoCase(*k, key)) return std::string(ValueOf(lines_[i]));
    }
    return std::nullopt;
}

std::vector<std::string> ProfileText::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    auto range = FindSection(lines_, section);
    if (!range) return keys;
    for (std::size_t i = range->begin; i < range->end; ++i) {
        if (auto k = KeyOf(lines_[i])) AddOnce(keys, *k);
    }
    return keys;
}

std::vector<std::string> ProfileText::Sections() const {
    std::vector<std::string> names;
    for (const auto& line : lines_) {
        if (auto s = SectionOf(line)) AddOnce(names, *s);
    }
    return names;
}

bool ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    // Every check comes before the first change, so a refusal leaves the text untouched. The
    // refused characters would make the line read back differently: a ']' ends a section name
    // early, an '=' ends a key early, and a leading ';' or '[' stops KeyOf from seeing a key at
    // all.
    if (HasLineBreak(section) || section.find(']') != std::string_view::npos) return false;
    if (key.empty() || HasLineBreak(key) || key.find('=') != std::string_view::npos ||
        key.front() == ';' || key.front() == '[')
        return false;
    if (HasLineBreak(value)) return false;

    std::string line = std::string(key) + "=" + std::string(value);
    auto range = FindSection(lines_, section);
    if (!range) {
        // A new section is set off by one blank line, unless the text is empty or already ends in
        // a blank one.
        if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::move(line));
        return true;
    }
    for (std::size_t i = range->begin; i < range->end; ++i) {
        auto k = KeyOf(lines_[i]);
        if (k && EqualNoCase(*k, key)) {
            // The key keeps the spelling it has in the file. It is a view into this very line, so
            // the new text is built in full before it replaces the old.
            lines_[i] = std::string(*k) + "=" + std::string(value);
            return true;
        }
    }
    // After the section's last non-blank line, so that a blank line before the
    // next section stays where it is.
    std::size_t at = range->end;
    while (at > range->begin && Trim(lines_[at - 1]).empty())
        --at;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    return true;
}

bool ProfileText::RemoveKey(std::string_view section, std::string_view key) {
    auto range = FindSection(lines_, section);
    if (!range) return false;
    key = Trim(key);
    bool removed = false;
    // Runs backwards so that erasing a line does not shift those still to be checked. The test is
    // made before the decrement, so the unsigned index does not pass below the range.
    for (std::size_t i = range->end; i-- > range->begin;) {
        auto k = KeyOf(lines_[i]);
        if (k && EqualNoCase(*k, key)) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    return removed;
}

bool ProfileText::RemoveSection(std::string_view section) {
    auto range = FindSection(lines_, section);
    if (!range) return false;
    // Must be worked out before the erase, which changes the number of lines.
    bool last = range->end == lines_.size();
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
    // The blank line that separated a last section goes with it.
    while (last && !lines_.empty() && Trim(lines_.back()).empty())
        lines_.pop_back();
    return true;
}

std::string ProfileText::Bytes() const {
    std::string out;
    for (const auto& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

} // namespace plat
