/*
 * Turns the text resources for menus, accelerators and dialogs into templates. The Find functions
 * fetch an embedded file by number and hand it to its parser; each parser gives ForEachLine a
 * lambda that receives one tokenised line, adds to a template and answers with an error text,
 * empty for success. The first error ends the parse and is prefixed with its line number. A
 * template reaches the result only when the whole text was accepted, so callers never see a
 * half-filled one.
 */
#include "platform/user/resource_formats.h"

#include "platform/kernel/codepage.h"
#include "platform/kernel/resource_registry.h"
#include "platform/kernel/string_table.h"
#include "platform/user/keys.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>

namespace plat {
namespace {

// A word or a quoted text of a line. The flag is needed because the quotes themselves are dropped:
// without it a menu text "end" could not be told from the statement end.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and quoted texts; false on an unterminated quote
// or an unknown escape.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A comment must be the first thing on its line. After another token, # is an ordinary
        // character, so item "A" 5 #x fails on the option #x.
        if (c == '#' && out.empty()) return true;
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    // A backslash as the last character leaves `closed` false, so the line is
                    // reported as unterminated.
                    if (i == line.size()) break;
                    char e = line[i++];
                    switch (e) {
                    case 't': t.text += '\t'; break;
                    case 'n': t.text += '\n'; break;
                    case '"': t.text += '"'; break;
                    case '\\': t.text += '\\'; break;
                    default: error = std::string("unknown escape \\") + e; return false;
                    }
                    continue;
                }
                t.text += d;
            }
            if (!closed) {
                error = "unterminated text";
                return false;
            }
            // Converted once the text is complete, since a UTF-8 character may span several bytes
            // and the loop above appends them one at a time. Unquoted words are left as they are.
            t.text = Utf8ToAnsi(t.text);
        } else {
            // A word runs to the next blank, and a quote inside it is an ordinary character: ab"c
            // is one word. After a closing quote no blank is needed, so "a"b gives two tokens.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return true;
}

// Accepts a token only if all of it is a number within lo..hi. "12x" fails because parsing stops
// before the end, and "+5" because from_chars takes no plus sign. A number out of range has
// already been written to `value` when false is returned, so callers must give up the template
// then, as the parsers here do.
template <typename Int>
bool ToInt(const Token& t, Int& value, Int lo, Int hi) {
    if (t.quoted || t.text.empty()) return false;
    const char* b = t.text.data();
    const char* e = b + t.text.size();
    auto [p, ec] = std::from_chars(b, e, value);
    return ec == std::errc{} && p == e && value >= lo && value <= hi;
}

// Runs `statement` on each tokenised line; stops at the first error.
template <typename F>
std::string ForEachLine(std::string_view text, F statement) {
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // file.
    std::size_t lineNo = 0;
    std::vector<Token> tokens;
    while (!text.empty()) {
        ++lineNo;
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // With no newline left the rest becomes empty and the loop ends after this line. A newline
        // at the end of the text therefore adds no extra line.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        std::string error;
        if (!Tokenize(line, tokens, error))
            return std::to_string(lineNo) + ": " + error;
        // Statements can rely on having at least one token and read t[0] without a check.
        if (tokens.empty()) continue;
        error = statement(tokens);
        if (!error.empty()) return std::to_string(lineNo) + ": " + error;
    }
    return {};
}

std::string ToLower(std::string s) {
    // The cast matters: tolower is undefined for negative values, which a plain char above 127 may
    // have.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// --- menus ---------------------------------------------------------------

Parsed<MenuTemplate> ParseMenuTemplate(std::string_view utf8) {
    MenuTemplate menu;
    // The stack of item lists being filled: the bar at the bottom, the innermost open popup on
    // top. The pointers stay valid because new items go to the top list alone, so a vector that
    // holds an open popup does not grow until that popup is closed.
    std::vector<std::vector<MenuTemplateItem>*> open{&menu.items};
    auto statement = [&](const std::vector<Token>& t) -> std::string {
        const std::string& word = t[0].text;
        if (t[0].quoted) return "expected a statement";
        // Reads the state words from position `from` to the end of the line. They can be combined
        // and come in any order, and repeating one changes nothing.
        auto options = [&](MenuTemplateItem& item, std::size_t from) -> std::string {
            for (std::size_t i = from; i < t.size(); ++i) {
                if (t[i].quoted) return "unexpected text";
                if (t[i].text == "grayed") item.grayed = true;
                else if (t[i].text == "disabled") item.disabled = true;
                else if (t[i].text == "checked") item.checked = true;
                else return "unknown option " + t[i].text;
            }
            return {};
        };
        if (word == "popup") {
            if (t.size() < 2 || !t[1].quoted) return "popup needs a text";
            MenuTemplateItem item;
            item.kind = MenuTemplateItem::Kind::Popup;
            item.text = t[1].text;
            if (auto e = options(item, 2); !e.empty()) return e;
            open.back()->push_back(std::move(item));
            // Points into the stored copy, not the local `item`, which has been moved from. For
            // popup, item, end the stack depth goes 1, 2, 2, 1, and the item lands in the popup's
            // list.
            open.push_back(&open.back()->back().items);
            return {};
        }
        if (word == "item") {
            MenuTemplateItem item;
            if (t.size() < 3 || !t[1].quoted) return "item needs a text and a command";
            item.text = t[1].text;
            // The limit is what fits into the low word of a command's wParam; MakeWParam would cut
            // off anything above 65535.
            if (!ToInt<unsigned>(t[2], item.command, 0, 65535)) return "bad command id " + t[2].text;
            if (auto e = options(item, 3); !e.empty()) return e;
            open.back()->push_back(std::move(item));
            return {};
        }
        if (word == "separator") {
            if (t.size() != 1) return "separator takes nothing";
            MenuTemplateItem item;
            item.kind = MenuTemplateItem::Kind::Separator;
            open.back()->push_back(std::move(item));
            return {};
        }
        if (word == "end") {
            // The bottom entry is the bar itself and must stay, because later statements use
            // open.back().
            if (open.size() == 1) return "end without popup";
            open.pop_back();
            return {};
        }
        return "unknown statement " + word;
    };
    Parsed<MenuTemplate> result;
    result.error = ForEachLine(utf8, statement);
    // Anything above the bar is a popup still open at the end of the text. An earlier error is
    // kept, as it names a line.
    if (result.error.empty() && open.size() != 1) result.error = "popup without end";
    if (result.error.empty()) result.value = std::move(menu);
    return result;
}

// --- accelerators --------------------------------------------------------

std::optional<unsigned> KeyFromName(std::string_view name) {
    // Names are stored in lower case and the input is lowered before the search, so PgUp and pgup
    // are the same key. The transparent comparator belongs to the map type; the look-up here uses
    // a std::string.
    static const std::map<std::string, unsigned, std::less<>> named = {
        {"ins", KeyInsert},   {"del", KeyDelete},    {"home", KeyHome}, {"end", KeyEnd},
        {"pgup", KeyPageUp},  {"pgdn", KeyPageDown}, {"up", KeyUp},     {"down", KeyDown},
        {"left", KeyLeft},    {"right", KeyRight},   {"enter", KeyReturn},
        {"tab", KeyTab},      {"esc", KeyEscape},    {"back", KeyBack}, {"space", KeySpace},
    };
    std::string lower = ToLower(std::string(name));
    if (auto it = named.find(lower); it != named.end()) return it->second;
    // Letters and digits stand for themselves, letters as capitals: both "s" and "S" give 83. This
    // also catches a lone "f", so the function keys below need at least two characters.
    if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0])))
        return static_cast<unsigned>(std::toupper(static_cast<unsigned char>(lower[0])));
    // "f12" parses as 12 and gives KeyF1 + 11, relying on consecutive key codes. "f0", "f25" and
    // "f1x" fall through to no key.
    if (lower.size() >= 2 && lower[0] == 'f') {
        unsigned n = 0;
        auto [p, ec] = std::from_chars(lower.data() + 1, lower.data() + lower.size(), n);
        if (ec == std::errc{} && p == lower.data() + lower.size() && n >= 1 && n <= 24)
            return KeyF1 + n - 1;
    }
    return std::nullopt;
}

Parsed<AcceleratorTable> ParseAcceleratorTable(std::string_view utf8) {
    AcceleratorTable table;
    auto statement = [&](const std::vector<Token>& t) -> std::string {
        if (t.size() != 2 || t[0].quoted) return "expected <key> <command>";
        Accelerator a;
        std::string_view keyText = t[0].text;
        // Strips one modifier per round and leaves the key name: "Ctrl+Shift+F5" sets AccelCtrl,
        // then AccelShift, and stops at "F5", which has no plus. A plus in last place also stops
        // the loop and stays in the name, so "ctrl+" is reported as an unknown key.
        for (;;) {
            auto plus = keyText.find('+');
            if (plus == std::string_view::npos || plus + 1 == keyText.size()) break;
            std::string mod = ToLower(std::string(keyText.substr(0, plus)));
            if (mod == "shift") a.modifiers |= AccelShift;
            else if (mod == "ctrl") a.modifiers |= AccelCtrl;
            else if (mod == "alt") a.modifiers |= AccelAlt;
            else return "unknown modifier " + mod;
            keyText.remove_prefix(plus + 1);
        }
        auto key = KeyFromName(keyText);
        if (!key) return "unknown key " + std::string(keyText);
        a.key = *key;
        if (!ToInt<unsigned>(t[1], a.command, 0, 65535)) return "bad command id " + t[1].text;
        // File order is kept and duplicates are not rejected. FindAccelerator returns the first
        // match, so the earlier of two lines for the same key wins.
        table.entries.push_back(a);
        return {};
    };
    Parsed<AcceleratorTable> result;
    result.error = ForEachLine(utf8, statement);
    if (result.error.empty()) result.value = std::move(table);
    return result;
}

// --- dialog templates ----------------------------------------------------

namespace {

// Style words that any control class accepts. The entry "hidden" adds no bits; it makes the word
// known, and ParseDialogTemplate then clears WsVisible for it.
const std::map<std::string, std::uint32_t, std::less<>>& CommonStyles() {
    static const std::map<std::string, std::uint32_t, std::less<>> m = {
        {"disabled", WsDisabled}, {"hidden", 0},         {"tabstop", WsTabStop},
        {"group", WsGroup},       {"border", WsBorder},  {"vscroll", WsVScroll},
        {"hscroll", WsHScroll},
    };
    return m;
}

// The class-specific style word; kinds replace the kind bits.
bool ClassStyle(const std::string& cls, const std::string& word, std::uint32_t& style) {
    using M = std::map<std::string, std::uint32_t, std::less<>>;
    // Kinds exclude each other, so the old kind bits are cleared before the new ones go in. With
    // "checkbox radio" the later word wins, and style bits outside the mask survive.
    auto kind = [&](const M& kinds, std::uint32_t mask) {
        auto it = kinds.find(word);
        if (it == kinds.end()) return false;
        style = (style & ~mask) | it->second;
        return true;
    };
    // Flags add up instead, so the order of the words does not matter.
    auto flag = [&](const M& flags) {
        auto it = flags.find(word);
        if (it == flags.end()) return false;
        style |= it->second;
        return true;
    };
    if (cls == "button") {
        static const M kinds = {{"push", BsPush},         {"default", BsDefault},
                                {"checkbox", BsCheckBox}, {"autocheckbox", BsAutoCheckBox},
                                {"3state", Bs3State},     {"auto3state", BsAuto3State},
                                {"radio", BsRadio},       {"autoradio", BsAutoRadio},
                                {"groupbox", BsGroupBox}};
        return kind(kinds, BsKindMask);
    }
    if (cls == "static") {
        static const M kinds = {
            {"left", SsLeft}, {"center", SsCenter}, {"right", SsRight}, {"frame", SsFrame}};
        return kind(kinds, SsKindMask);
    }
    if (cls == "edit") {
        static const M flags = {{"multiline", EsMultiline},   {"autohscroll", EsAutoHScroll},
                                {"autovscroll", EsAutoVScroll}, {"readonly", EsReadOnly},
                                {"password", EsPassword},     {"uppercase", EsUpperCase},
                                {"wantreturn", EsWantReturn}};
        return flag(flags);
    }
    if (cls == "listbox") {
        static const M flags = {
            {"sort", LbsSort}, {"notify", LbsNotify}, {"multiple", LbsMultiple}};
        return flag(flags);
    }
    if (cls == "combobox") {
        static const M kinds = {{"simple", CbsSimple},
                                {"dropdown", CbsDropDown},
                                {"dropdownlist", CbsDropDownList}};
        // Sorting goes with any of the three kinds, so it is added without clearing the kind bits.
        if (word == "sort") {
            style |= CbsSort;
            return true;
        }
        return kind(kinds, CbsKindMask);
    }
    if (cls == "scrollbar") {
        static const M kinds = {{"horz", SbsHorz}, {"vert", SbsVert}};
        // With two kinds to choose from, the vertical bit serves as its own mask: it is cleared
        // before the chosen kind is put in.
        return kind(kinds, SbsVert);
    }
    // Classes outside the six above have no words of their own, so their controls take the common
    // styles and anything else is an error.
    return false;
}

}  // namespace

Parsed<DialogTemplate> ParseDialogTemplate(std::string_view utf8) {
    DialogTemplate dlg;
    auto statement = [&](const std::vector<Token>& t) -> std::string {
        if (t[0].quoted) return "expected a statement";
        const std::string& word = t[0].text;
        if (word == "caption") {
            if (t.size() != 2 || !t[1].quoted) return "caption needs one text";
            dlg.caption = t[1].text;
            return {};
        }
        if (word == "font") {
            // The size is written straight into the template, even when it is out of range. That
            // does no harm because the error returned here discards the whole template.
            if (t.size() != 3 || !ToInt(t[1], dlg.fontPoints, 1, 72) || !t[2].quoted)
                return "expected font <points> \"<face>\"";
            dlg.fontFace = t[2].text;
            return {};
        }
        if (word == "size") {
            if (t.size() != 3 || !ToInt(t[1], dlg.cx, 1, 4000) || !ToInt(t[2], dlg.cy, 1, 4000))
                return "expected size <cx> <cy>";
            return {};
        }
        if (word == "position") {
            int x = 0, y = 0;
            if (t.size() != 3 || !ToInt(t[1], x, -4000, 4000) || !ToInt(t[2], y, -4000, 4000))
                return "expected position <x> <y>";
            dlg.position = {x, y};
            return {};
        }
        if (word == "style") {
            for (std::size_t i = 1; i < t.size(); ++i) {
                if (t[i].text == "sysmenu" && !t[i].quoted) dlg.sysMenu = true;
                else if (t[i].text == "nocaption" && !t[i].quoted) dlg.noCaption = true;
                else return "unknown dialog style " + t[i].text;
            }
            return {};
        }
        if (word == "control") {
            if (t.size() < 8 || !t[2].quoted) return "expected control <class> \"<text>\" <id> <x> <y> <cx> <cy>";
            DialogTemplateControl c;
            // Built-in names are accepted in any case and lowered to match the tables; a quoted
            // name keeps its spelling. "Edit" in quotes therefore does not match the edit styles,
            // while unquoted Edit does.
            c.className = t[1].quoted ? t[1].text : ToLower(t[1].text);
            static const char* builtin[] = {"static", "edit", "button", "listbox", "combobox", "scrollbar"};
            if (!t[1].quoted && std::find(std::begin(builtin), std::end(builtin), c.className) == std::end(builtin))
                return "unknown control class " + t[1].text + " (put registered classes in quotes)";
            if (t[1].quoted && c.className.empty()) return "empty class name";
            c.text = t[2].text;
            if (!ToInt(t[3], c.id, -1, 65535)) return "bad control id " + t[3].text;
            if (!ToInt(t[4], c.x, -4000, 4000) || !ToInt(t[5], c.y, -4000, 4000) ||
                !ToInt(t[6], c.cx, 0, 4000) || !ToInt(t[7], c.cy, 0, 4000))
                return "bad position or size";
            // Controls start out visible, which is why "hidden" has to remove a bit rather than
            // add one.
            c.style = WsChild | WsVisible;
            // Gives a combo box a kind when the line names none. A kind word further on replaces
            // it through CbsKindMask, while "sort" leaves it in place.
            if (c.className == "combobox") c.style |= CbsDropDown;
            for (std::size_t i = 8; i < t.size(); ++i) {
                if (t[i].quoted) return "unexpected text";
                const std::string& s = t[i].text;
                // Common words are tried first, so a class word of the same spelling would never
                // be reached.
                if (auto it = CommonStyles().find(s); it != CommonStyles().end()) {
                    if (s == "hidden") c.style &= ~WsVisible;
                    else c.style |= it->second;
                } else if (!ClassStyle(c.className, s, c.style)) {
                    return "unknown style " + s + " for " + c.className;
                }
            }
            dlg.controls.push_back(std::move(c));
            return {};
        }
        return "unknown statement " + word;
    };
    Parsed<DialogTemplate> result;
    result.error = ForEachLine(utf8, statement);
    // A size statement accepts nothing below 1, so a zero here means that none was given. There is
    // no line to name, as the fault is in the text as a whole.
    if (result.error.empty() && (dlg.cx == 0 || dlg.cy == 0)) result.error = "no size";
    if (result.error.empty()) result.value = std::move(dlg);
    return result;
}

// --- lookup by number ----------------------------------------------------

namespace {
template <typename T, typename Parse>
std::optional<T> Find(const char* folder, const char* ext, int id, Parse parse) {
    // Builds the path inside the resource set: menu 12 is looked up as menus/12.menu.
    std::string name = std::string(folder) + "/" + std::to_string(id) + ext;
    auto bytes = FindEmbeddedFile(ResourceSet(), name);
    if (!bytes) return std::nullopt;
    auto parsed = parse(*bytes);
    // A malformed file is reported on stderr with its path and line, then treated like a missing
    // one. Callers get nothing in both cases, but a missing file prints no message.
    if (!parsed) {
        std::fprintf(stderr, "%s/%s: %s\n", ResourceSet().c_str(), name.c_str(), parsed.error.c_str());
        return std::nullopt;
    }
    return std::move(parsed.value);
}
}  // namespace

std::optional<MenuTemplate> FindMenuTemplate(int id) {
    return Find<MenuTemplate>("menus", ".menu", id, ParseMenuTemplate);
}
std::optional<AcceleratorTable> FindAcceleratorTable(int id) {
    // Parses the file anew on each call; LoadAccelerators keeps the result so that its handles
    // stay valid.
    return Find<AcceleratorTable>("accelerators", ".acc", id, ParseAcceleratorTable);
}
std::optional<DialogTemplate> FindDialogTemplate(int id) {
    return Find<DialogTemplate>("dialogs", ".dlg", id, ParseDialogTemplate);
}

}  // namespace plat
