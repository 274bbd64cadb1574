#pragma once
// The readable resource files of a program: menus (menus/<n>.menu), dialog
// templates (dialogs/<n>.dlg) and accelerator tables (accelerators/<n>.acc),
// as documented in the README.md of each folder. Parsing is plain C++; texts
// come back as Windows-1252. A file with a line the parser cannot read is
// refused whole, with the line named in the error.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// --- menus ---------------------------------------------------------------
struct MenuTemplateItem {
    enum class Kind { Item, Separator, Popup } kind = Kind::Item;
    std::string text; // Windows-1252, with '&' mnemonics and "\t" key text
    unsigned command = 0;
    bool grayed = false;
    bool disabled = false;
    bool checked = false;
    std::vector<MenuTemplateItem> items; // of a popup
};

struct MenuTemplate {
    std::vector<MenuTemplateItem> items;
};

// --- accelerators --------------------------------------------------------
enum AccelModifier : unsigned { AccelShift = 1, AccelCtrl = 2, AccelAlt = 4 };

struct Accelerator {
    unsigned key = 0;       // a plat::Key code
    unsigned modifiers = 0; // AccelModifier bits
    unsigned command = 0;
};

struct AcceleratorTable {
    std::vector<Accelerator> entries;
};

// --- dialog templates ----------------------------------------------------
// Control style bits of templates and of CreateWindow (our own numbering).
enum Style : std::uint32_t {
    // any window
    WsChild = 1u << 0,
    WsVisible = 1u << 1,
    WsDisabled = 1u << 2,
    WsBorder = 1u << 3,
    WsThickFrame = 1u << 4,
    WsVScroll = 1u << 5,
    WsHScroll = 1u << 6,
    WsTabStop = 1u << 7,
    WsGroup = 1u << 8,
    WsClipSiblings = 1u << 9,
    WsCaption = 1u << 10,
    WsSysMenu = 1u << 11,
    WsOverlapped = WsCaption | WsSysMenu | WsThickFrame,
    WsPopup = 1u << 12,
    // class-specific bits share the upper half
    // edit
    EsMultiline = 1u << 16,
    EsAutoHScroll = 1u << 17,
    EsAutoVScroll = 1u << 18,
    EsReadOnly = 1u << 19,
    EsPassword = 1u << 20,
    EsUpperCase = 1u << 21,
    EsWantReturn = 1u << 22,
    // button: a kind (low bits of the upper half) plus nothing else
    BsPush = 0u << 16,
    BsDefault = 1u << 16,
    BsCheckBox = 2u << 16,
    BsAutoCheckBox = 3u << 16,
    Bs3State = 4u << 16,
    BsAuto3State = 5u << 16,
    BsRadio = 6u << 16,
    BsAutoRadio = 7u << 16,
    BsGroupBox = 8u << 16,
    BsKindMask = 15u << 16,
    // static
    SsLeft = 0u << 16,
    SsCenter = 1u << 16,
    SsRight = 2u << 16,
    SsFrame = 3u << 16,
    SsKindMask = 3u << 16,
    // list box
    LbsSort = 1u << 16,
    LbsNotify = 1u << 17,
    LbsMultiple = 1u << 18,
    // combo box: a kind plus sort
    CbsSimple = 1u << 16,
    CbsDropDown = 2u << 16,
    CbsDropDownList = 3u << 16,
    CbsKindMask = 3u << 16,
    CbsSort = 1u << 18,
    // scroll bar
    SbsHorz = 0u << 16,
    SbsVert = 1u << 16,
};

struct DialogTemplateControl {
    std::string className; // "static", "edit", ... or a registered class
    std::string text;      // Windows-1252
    int id = -1;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    std::uint32_t style = 0;          // Style bits, WsChild | WsVisible included
};

struct DialogTemplate {
    std::string caption; // Windows-1252
    int fontPoints = 8;
    std::string fontFace = "Helv";
    int cx = 0, cy = 0; // dialog units
    std::optional<std::pair<int, int>> position;
    bool sysMenu = false;
    bool noCaption = false;
    std::vector<DialogTemplateControl> controls;
};

// A parse result: the value, or the error ("<line>: <what>").
template <typename T> struct Parsed {
    std::optional<T> value;
    std::string error;
    explicit operator bool() const { return value.has_value(); }
};

Parsed<MenuTemplate> ParseMenuTemplate(std::string_view utf8);
Parsed<AcceleratorTable> ParseAcceleratorTable(std::string_view utf8);
Parsed<DialogTemplate> ParseDialogTemplate(std::string_view utf8);

// Key names of accelerator files ("F4", "Del", "A"): the key code or nothing.
std::optional<unsigned> KeyFromName(std::string_view name);

// Resources by number from the current resource set (see string_table.h's
// UseResourceSet); nothing when the file is missing or does not parse (the
// error goes to stderr).
std::optional<MenuTemplate> FindMenuTemplate(int id);
std::optional<AcceleratorTable> FindAcceleratorTable(int id);
std::optional<DialogTemplate> FindDialogTemplate(int id);

} // namespace plat
