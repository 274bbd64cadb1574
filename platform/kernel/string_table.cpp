/*
 * Looks up program texts by number in one process-wide table, filled on first use. Loaded() parses
 * the matching files of the current resource set once, and FindString, LoadString and
 * StringTableProblems all go through it. Bad lines do not stop the parse; they are noted as
 * problems and skipped. Choosing another set throws the table away, so the next lookup parses
 * afresh.
 */
#include "platform/kernel/string_table.h"

#include "platform/kernel/codepage.h"
#include "platform/kernel/resource_registry.h"

#include <charconv>
#include <map>

namespace plat {
namespace {

struct Table {
    std::string set = "organizer";
    bool loaded = false;
    std::map<int, std::string> texts;
    std::vector<std::string> problems;
};

Table& TheTable() {
    static Table table;
    return table;
}

// An unknown escape keeps its backslash, so "\q" stays two characters, and so does a single
// backslash at the end of the text.
std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        switch (s[++i]) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\';
            out += s[i];
            break;
        }
    }
    return out;
}

void ParseFile(Table& table, std::string_view name, std::string_view bytes) {
    std::size_t lineNo = 0;
    while (!bytes.empty()) {
        ++lineNo;
        auto end = bytes.find('\n');
        // On a last line without a break, end is npos and substr takes all that is left.
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        int id = 0;
        auto [p, ec] = std::from_chars(line.data(), line.data() + line.size(), id);
        std::size_t at = static_cast<std::size_t>(p - line.data());
        // The number must start the line and be followed directly by the tab: for "12<TAB>OK",
        // parsing stops at index 2, where the tab is. A leading blank or a number too large for
        // int makes the line a problem.
        if (ec != std::errc{} || at >= line.size() || line[at] != '\t') {
            table.problems.push_back(std::string(name) + ":" + std::to_string(lineNo) +
                                     ": expected <number><TAB><text>");
            continue;
        }
        // emplace does not overwrite, so the first text for a number stays and the later one is
        // only reported.
        auto [it, inserted] = table.texts.emplace(id, Utf8ToAnsi(Unescape(line.substr(at + 1))));
        if (!inserted)
            table.problems.push_back(std::string(name) + ":" + std::to_string(lineNo) +
                                     ": string " + std::to_string(id) + " defined twice");
    }
}

Table& Loaded() {
    Table& table = TheTable();
    if (!table.loaded) {
        // Set before parsing, so a set with no files is not searched again at each lookup.
        table.loaded = true;
        for (const auto& file : EmbeddedFiles(table.set))
            if (file.name.starts_with("strings/") && file.name.ends_with(".txt"))
                ParseFile(table, file.name, file.bytes);
    }
    return table;
}

} // namespace

void UseResourceSet(std::string_view set) {
    Table& table = TheTable();
    table = Table{};
    table.set = std::string(set);
}

const std::string& ResourceSet() {
    return TheTable().set;
}

std::optional<std::string> FindString(int id) {
    const Table& table = Loaded();
    auto it = table.texts.find(id);
    if (it == table.texts.end()) return std::nullopt;
    return it->second;
}

std::string LoadString(int id, std::size_t maxLength) {
    auto text = FindString(id);
    // A maxLength of 0 leaves here, before maxLength - 1 could wrap around.
    if (!text || maxLength == 0) return {};
    if (text->size() > maxLength - 1) text->resize(maxLength - 1);
    return *text;
}

std::vector<std::string> StringTableProblems() {
    return Loaded().problems;
}

} // namespace plat
