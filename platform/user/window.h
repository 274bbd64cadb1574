#pragma once
// Windows: classes registered by name with a window procedure, child windows
// with control ids and styles, and the calls the organizer makes on them. Each
// window is a Qt widget whose events become messages for its procedure.

#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

#include "platform/kernel/handles.h"
#include "platform/user/geometry.h"
#include "platform/user/messages.h"
#include "platform/user/resource_formats.h"
#include <QBrush>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace plat {

using WndProc = LResult (*)(HWnd, Msg, WParam, LParam);

class Menu;
using HMenu = Menu*;
struct Cursor;
using HCursor = const Cursor*;
struct Icon;
using HIcon = const Icon*;

// Class styles.
enum ClassStyle : unsigned {
    CsVRedraw = 1,
    CsHRedraw = 2,
    CsDblClks = 4,
    CsClassDC = 8,
    CsParentDC = 16,
};

struct WindowClass {
    std::string name; // Windows-1252; compared without regard to case
    WndProc proc = nullptr;
    unsigned style = 0;
    HCursor cursor = nullptr; // nullptr: the arrow
    HIcon icon = nullptr;
    QBrush background = Qt::NoBrush; // what erasing fills with; Qt::NoBrush: no erasing
    int menu = 0;                    // menu resource of top-level windows, 0: none
};

// Registers a class; false when the name is taken or the procedure missing.
bool RegisterClass(const WindowClass& cls);
bool UnregisterClass(std::string_view name);
const WindowClass* FindClass(std::string_view name);

// What the creation message carries.
struct CreateParams {
    std::string className;
    std::string windowName;
    std::uint32_t style = 0;
    Rect rect;
    HWnd parent = nullptr;
    int id = 0;
    void* param = nullptr;
};

inline constexpr int UseDefault = -0x8000; // x or width: let the system choose

// Creates a window of a registered class or of a control class ("edit",
// "button", "static", "listbox", "combobox", "scrollbar"). Child windows
// (WsChild) take `id` as their control id; top-level windows may take a menu
// (nullptr: the class menu). Returns nullptr when the class is unknown or the
// creation message answers -1.
HWnd CreateWindow(std::string_view className, std::string_view windowName, std::uint32_t style,
                  int x, int y, int width, int height, HWnd parent, int id, HMenu menu = nullptr,
                  void* param = nullptr);
bool DestroyWindow(HWnd w);
bool IsWindow(HWnd w);

// --- messages ------------------------------------------------------------
LResult SendMessage(HWnd w, Msg msg, WParam wp = 0, LParam lp = 0);
// Queued: delivered by the running message loop. A null window posts to the
// program (only Msg::Quit means something there).
bool PostMessage(HWnd w, Msg msg, WParam wp = 0, LParam lp = 0);
void PostQuitMessage(int code);
LResult DefWindowProc(HWnd w, Msg msg, WParam wp, LParam lp);
LResult CallWindowProc(WndProc proc, HWnd w, Msg msg, WParam wp, LParam lp);

// Subclassing: installs a new procedure and returns the previous one, which
// the new procedure forwards what it does not handle to.
WndProc SetWindowProc(HWnd w, WndProc proc);
WndProc GetWindowProc(HWnd w);

// Per-window data of the program (one pointer-sized slot).
void SetWindowData(HWnd w, std::intptr_t value);
std::intptr_t GetWindowData(HWnd w);

// Msg::SetFont and Msg::GetFont in call form.
void SetWindowFont(HWnd w, const Font& font, bool redraw = true);
const Font* GetWindowFont(HWnd w);

// --- family --------------------------------------------------------------
HWnd GetParent(HWnd w);
HWnd GetDlgItem(HWnd parent, int id);
int GetDlgCtrlID(HWnd w);
HWnd GetFirstChild(HWnd w);
HWnd GetTopLevel(HWnd w);
bool IsChild(HWnd parent, HWnd w);     // any depth
std::vector<HWnd> GetChildren(HWnd w); // direct children in creation order
std::string GetClassName(HWnd w);
// The first top-level window of a class (and title, when given).
HWnd FindWindow(std::string_view className, std::optional<std::string_view> title = std::nullopt);
std::uint32_t GetWindowStyle(HWnd w);

// --- text ----------------------------------------------------------------
bool SetWindowText(HWnd w, std::string_view text); // Windows-1252
std::string GetWindowText(HWnd w);
int GetWindowTextLength(HWnd w);

// --- visibility, position, size ------------------------------------------
enum ShowCommand : int {
    SwHide = 0,
    SwShowNormal = 1,
    SwShowMinimized = 2,
    SwShowMaximized = 3,
    SwShowNoActivate = 4,
    SwShow = 5,
    SwMinimize = 6,
    SwShowMinNoActive = 7,
    SwShowNA = 8,
    SwRestore = 9,
};
bool ShowWindow(HWnd w, int command); // returns whether it was visible
bool IsWindowVisible(HWnd w);
bool IsIconic(HWnd w);
bool MoveWindow(HWnd w, int x, int y, int width, int height, bool repaint = true);
Rect GetClientRect(HWnd w);
Rect GetWindowRect(HWnd w); // screen coordinates
Point ClientToScreen(HWnd w, Point p);
Point ScreenToClient(HWnd w, Point p);
void BringWindowToTop(HWnd w);
bool EnableWindow(HWnd w, bool enable); // returns whether it was disabled
bool IsWindowEnabled(HWnd w);
Rect ScreenRect();

// --- painting ------------------------------------------------------------
// Marks the rectangle (nullptr: the whole client area) for painting; `erase`
// asks for the background to be erased first.
void InvalidateRect(HWnd w, const Rect* rect, bool erase);
// Paints now what is marked.
void UpdateWindow(HWnd w);
// Moves the client area's pixels by (dx, dy) within `scroll` (nullptr: the
// whole client area) and marks the strip that opened for painting, erased.
void ScrollWindow(HWnd w, int dx, int dy, const Rect* scroll = nullptr);
// Redraw on/off (the SetRedraw message): while off, nothing is painted.
void SetRedraw(HWnd w, bool on);

struct PaintStruct {
    HDC hdc = nullptr;
    bool erase = false;
    Rect paint;
    std::unique_ptr<DC> dc;
};
// Only inside Msg::Paint: a DC on the window, after erasing when needed.
HDC BeginPaint(HWnd w, PaintStruct& ps);
void EndPaint(HWnd w, PaintStruct& ps);
// A DC for painting outside Msg::Paint: it paints into the window's backing
// image, which the next paint shows. Release it with ReleaseDC.
HDC GetDC(HWnd w);
void ReleaseDC(HWnd w, HDC dc);

// Fills a rectangle of a DC (device pixels) with a Qt brush, as erasing does;
// patterns start at the DC's brush origin.
void FillWithBrush(HDC dc, const Rect& r, const QBrush& brush);

// --- focus, capture, activation ------------------------------------------
// Gives the focus; returns the window that had it.
HWnd SetFocus(HWnd w);
HWnd GetFocus();
HWnd SetCapture(HWnd w);
bool ReleaseCapture();
HWnd GetCapture();
HWnd SetActiveWindow(HWnd w);
HWnd GetActiveWindow();

// --- timers --------------------------------------------------------------
// Starts (or restarts) timer `id` of the window; Msg::Timer every `ms`.
bool SetTimer(HWnd w, unsigned id, unsigned ms);
bool KillTimer(HWnd w, unsigned id);

// --- scroll bars ---------------------------------------------------------
enum ScrollBarKind : int { SbHorz = 0, SbVert = 1, SbCtl = 2, SbBoth = 3 };
// A window scroll bar whose range is empty (min == max) is removed.
void SetScrollRange(HWnd w, int bar, int min, int max, bool redraw = true);
void GetScrollRange(HWnd w, int bar, int* min, int* max);
int SetScrollPos(HWnd w, int bar, int pos, bool redraw = true); // returns the previous
int GetScrollPos(HWnd w, int bar);
void ShowScrollBar(HWnd w, int bar, bool show);
// Page size of a scroll bar (how far a page step goes; 0: a tenth of the range).
void SetScrollPage(HWnd w, int bar, int page);
bool HasScrollBar(HWnd w, int bar);

// --- menus of windows (see menu.h) ---------------------------------------
bool SetMenu(HWnd w, HMenu menu);
HMenu GetMenu(HWnd w);

// --- the underlying widget -------------------------------------------------
QWidget* WidgetOf(HWnd w);
HWnd WindowOf(const QWidget* widget);

// Tells every top-level window that WIN.INI changed (Msg::WinIniChange with
// the section, nullptr: any).
void BroadcastWinIniChange(const char* section = nullptr);

// --- beep ----------------------------------------------------------------
// The warning beep (the kernel's Beep, which InitWindowing makes audible).
void MessageBeep(unsigned type = 0);

// Sets the window layer up: the Qt message-box backend (unless a test's
// recorder is installed) and the control classes. Call once after the
// QApplication exists.
void InitWindowing();

} // namespace plat
