#pragma once
// Messages of window procedures: the message numbers, the parameter types and
// the codes that travel in them. Numbers that cross program boundaries (DDE
// 992-1000) keep the original platform's values; the rest are our own.

#include "platform/kernel/handles.h"

#include <cstdint>

namespace plat {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using LRESULT = LResult;

// Text parameters: input texts are zero-terminated Windows-1252 `const char*`;
// output texts are a `std::string*` that the message fills.
enum class Msg : unsigned {
    Null = 0,
    Create = 1,         // lParam: const CreateParams*
    Destroy,
    Move,               // lParam: MakeLParam(x, y) of the client area
    Size,               // wParam: SizeKind; lParam: MakeLParam(width, height)
    Activate,           // wParam: MakeWParam(ActivateKind, minimized)
    SetFocus,           // wParam: the window that lost the focus (HWnd) or 0
    KillFocus,          // wParam: the window that gets the focus or 0
    Enable,             // wParam: enabled
    SetRedraw,          // wParam: redraw on (1) or off (0)
    SetText,            // lParam: const char*
    GetText,            // wParam: maximum length incl. terminator (0: all); lParam: std::string*; returns length
    GetTextLength,
    Paint,
    Close,
    QueryEndSession,    // returns non-zero when the session may end
    EndSession,
    Quit,
    EraseBackground,    // wParam: HDC; returns non-zero when erased
    ShowWindow,         // wParam: shown
    ControlColor,       // lParam: ControlColors*; returns non-zero when set
    SetCursor,          // wParam: HWnd under the mouse; lParam: MakeLParam(hit test, mouse message)
    GetMinMaxInfo,      // lParam: MinMaxInfo*
    SetFont,            // wParam: const Font* (copied; nullptr: the system font); lParam: redraw
    GetFont,            // returns the const Font* set, or 0
    GetDialogCode,      // wParam: key code; returns DialogCode bits
    WinIniChange,       // lParam: const char* section or 0
    KeyDown = 0x40,     // wParam: Key code; lParam: KeyData bits
    KeyUp,
    Char,               // wParam: Windows-1252 character
    SysKeyDown,
    SysKeyUp,
    SysChar,
    InitDialog,         // wParam: the control to focus; lParam: the creation parameter
    Command,            // wParam: MakeWParam(id, notification); lParam: the control (HWnd) or 0
    SysCommand,         // wParam: SysCommand code or a system-menu item id
    Timer,              // wParam: timer id
    HScroll,            // wParam: MakeWParam(ScrollCode, position); lParam: scroll-bar control or 0
    VScroll,
    InitMenu,           // wParam: HMenu (the bar)
    InitMenuPopup,      // wParam: HMenu (the popup); lParam: MakeLParam(position, system menu)
    MenuSelect,
    MouseMove = 0x60,   // wParam: MouseKeys bits; lParam: MakeLParam(x, y)
    LButtonDown,
    LButtonUp,
    LButtonDblClk,
    RButtonDown,
    RButtonUp,
    RButtonDblClk,
    MButtonDown,
    MButtonUp,
    Cut = 0x80,
    Copy,
    Paste,              // returns non-zero when the text changed
    Clear,
    Undo,

    // edit controls
    EditGetSel = 0x100,  // wParam, lParam: optional unsigned* for start and end; returns MakeLParam(start, end)
    EditSetSel,          // wParam: start; lParam: end (-1: to the end); start -1: no selection
    EditReplaceSel,      // lParam: const char*
    EditGetModify,
    EditSetModify,       // wParam: flag
    EditLimitText,       // wParam: maximum characters (0: no limit)
    EditGetLineCount,
    EditLineIndex,       // wParam: line (-1: the caret's); returns its first character
    EditLineFromChar,    // wParam: character offset (-1: the caret's)
    EditLineLength,      // wParam: a character offset in the line
    EditGetLine,         // wParam: line; lParam: std::string*
    EditGetFirstVisibleLine,
    EditCanUndo,
    EditSetReadOnly,     // wParam: flag
    EditGetLimitText,

    // buttons
    ButtonGetCheck = 0x140,
    ButtonSetCheck,      // wParam: ButtonState
    ButtonClick,
    ButtonSetStyle,      // wParam: Style bits of the button kind (e.g. BsDefault)

    // list boxes
    ListAddString = 0x180,   // lParam: const char*; returns the index or ListError
    ListInsertString,        // wParam: index (-1: end); lParam: const char*
    ListDeleteString,        // wParam: index; returns the count left
    ListResetContent,
    ListGetText,             // wParam: index; lParam: std::string*; returns the length
    ListGetTextLen,
    ListGetCount,
    ListGetCurSel,
    ListSetCurSel,           // wParam: index (-1: none)
    ListFindString,          // wParam: start after (-1: from the top); lParam: const char* prefix
    ListFindStringExact,
    ListSelectString,
    ListGetItemData,
    ListSetItemData,         // lParam: the value
    ListDir,                 // wParam: DirAttribute bits; lParam: const char* pattern
    ListGetTopIndex,
    ListSetTopIndex,

    // combo boxes
    ComboAddString = 0x1C0,
    ComboInsertString,
    ComboDeleteString,
    ComboResetContent,
    ComboGetLBText,          // wParam: index; lParam: std::string*
    ComboGetLBTextLen,
    ComboGetCount,
    ComboGetCurSel,
    ComboSetCurSel,
    ComboFindString,
    ComboFindStringExact,
    ComboSelectString,
    ComboGetItemData,
    ComboSetItemData,
    ComboShowDropDown,       // wParam: show
    ComboGetDroppedState,
    ComboLimitText,          // wParam: limit of the edit part
    ComboGetEditSel,
    ComboSetEditSel,         // lParam: MakeLParam(start, end)
    ComboDir,

    // scroll-bar controls and window scroll bars go through SetScrollRange & co.

    // DDE: values fixed across programs
    DdeInitiate = 992,
    DdeTerminate = 993,
    DdeAdvise = 994,
    DdeUnadvise = 995,
    DdeAck = 996,
    DdeData = 997,
    DdeRequest = 998,
    DdePoke = 999,
    DdeExecute = 1000,

    // the first number a program may give its own messages
    User = 1024,
};

constexpr WParam MakeWParam(unsigned low, unsigned high) {
    return static_cast<WParam>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
constexpr LParam MakeLParam(int low, int high) {
    return static_cast<LParam>(static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(low) & 0xFFFFu) | ((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16)));
}
constexpr unsigned LowWord(std::uintmax_t v) { return static_cast<unsigned>(v & 0xFFFFu); }
constexpr unsigned HighWord(std::uintmax_t v) { return static_cast<unsigned>((v >> 16) & 0xFFFFu); }
// The signed coordinates of mouse messages.
constexpr int LowSigned(std::uintmax_t v) { return static_cast<std::int16_t>(v & 0xFFFFu); }
constexpr int HighSigned(std::uintmax_t v) { return static_cast<std::int16_t>((v >> 16) & 0xFFFFu); }

inline LParam ToLParam(HWnd h) { return reinterpret_cast<LParam>(h); }
inline HWnd HWndFrom(std::uintmax_t v) { return reinterpret_cast<HWnd>(static_cast<std::uintptr_t>(v)); }

enum SizeKind : unsigned { SizeRestored = 0, SizeMinimized = 1, SizeMaximized = 2 };
enum ActivateKind : unsigned { Inactive = 0, Active = 1, ClickActive = 2 };

// Key data of key and character messages.
enum KeyData : std::uint32_t {
    KeyRepeatOne = 1,            // the repeat count (always 1)
    KeyAltDown = 1u << 29,       // Alt was held
    KeyWasDown = 1u << 30,       // auto-repeat
};

enum MouseKeys : unsigned { MkLButton = 1, MkRButton = 2, MkShift = 4, MkControl = 8, MkMButton = 0x10 };

enum ScrollCode : unsigned {
    SbLineUp = 0,
    SbLineDown = 1,
    SbPageUp = 2,
    SbPageDown = 3,
    SbThumbPosition = 4,
    SbThumbTrack = 5,
    SbTop = 6,
    SbBottom = 7,
    SbEndScroll = 8,
};
// SbLineLeft & co. are the same numbers.

enum SysCommandCode : unsigned {
    ScSize = 0xF000,
    ScMove = 0xF010,
    ScMinimize = 0xF020,
    ScMaximize = 0xF030,
    ScClose = 0xF060,
    ScRestore = 0xF120,
};

enum HitTest : unsigned { HtClient = 1 };

// Command notification codes (the high word of a command's wParam).
enum Notification : unsigned {
    // from accelerators
    FromAccelerator = 1,
    // buttons
    BnClicked = 0,
    BnDoubleClicked = 5,
    // edits
    EnSetFocus = 0x0100,
    EnKillFocus = 0x0200,
    EnChange = 0x0300,
    EnUpdate = 0x0400,
    EnErrSpace = 0x0500,  // out of space: the text would not fit
    EnMaxText = 0x0501,   // typed or pasted text stopped at the limit
    EnHScroll = 0x0601,
    EnVScroll = 0x0602,
    // list boxes
    LbnSelChange = 1,
    LbnDblClk = 2,
    LbnSelCancel = 3,
    LbnSetFocus = 4,
    LbnKillFocus = 5,
    // combo boxes
    CbnSelChange = 1,
    CbnDblClk = 2,
    CbnSetFocus = 3,
    CbnKillFocus = 4,
    CbnEditChange = 5,
    CbnEditUpdate = 6,
    CbnDropDown = 7,
    CbnCloseUp = 8,
};

enum ButtonState : unsigned { Unchecked = 0, Checked = 1, Indeterminate = 2 };

// Results of list and combo messages.
inline constexpr LResult ListError = -1;

// Attributes of directory listings (ListDir).
enum DirAttribute : unsigned {
    DirReadWrite = 0x0000,
    DirDirectory = 0x0010,
    DirDrives = 0x4000,
    DirExclusive = 0x8000,  // only the kinds asked for, no plain files
};

// Answers of GetDialogCode: which keys a control wants for itself.
enum DialogCode : unsigned {
    DlgcWantArrows = 0x0001,
    DlgcWantTab = 0x0002,
    DlgcWantAllKeys = 0x0004,
    DlgcWantChars = 0x0080,
    DlgcHasSetSel = 0x0008,
    DlgcDefPushButton = 0x0010,
    DlgcButton = 0x2000,
};

// ControlColor: the control asks its parent for its colours (0x00RRGGBB).
enum class ControlKind { Edit, ListBox, Button, Static, ScrollBar, Dialog };
struct ControlColors {
    HWnd control = nullptr;
    ControlKind kind = ControlKind::Edit;
    std::uint32_t text = 0x000000;
    std::uint32_t background = 0xFFFFFF;
};

struct MinMaxInfo {
    int maxWidth = 0, maxHeight = 0;          // maximised size
    int minTrackWidth = 0, minTrackHeight = 0;
    int maxTrackWidth = 0, maxTrackHeight = 0;
};

}  // namespace plat
