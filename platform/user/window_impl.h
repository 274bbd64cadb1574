#pragma once
// Inside the window layer: what a window holds, shared by the files of user/.

#include "platform/gdi/qt_bridge.h"
#include "platform/user/window.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QScrollBar;
class QTimer;
class QVBoxLayout;

namespace plat {

class Dialog;

// Which kind of Qt widget stands behind a control class.
enum class ControlType { None, Edit, Button, Static, ListBox, ComboBox, ScrollBar };

class Window {
public:
    std::string className;
    // registered or built-in class; held, so that unregistering it leaves its windows whole
    std::shared_ptr<const WindowClass> cls;
    WndProc proc = nullptr;
    HWnd parent = nullptr;
    int id = 0;
    std::uint32_t style = 0;
    ControlType control = ControlType::None;
    QPointer<QWidget> widget; // receives the events; the client area
    QPointer<QWidget> frame;  // top-level windows: the frame around menu bar and client
    QVBoxLayout* frameLayout = nullptr;
    QPointer<QWidget> border; // child windows with a border: the box around the client area
    HMenu menu = nullptr;
    HMenu systemMenu = nullptr;
    std::intptr_t data = 0;
    std::vector<HWnd> children; // in creation order
    Dialog* dialog = nullptr;   // set on dialog windows
    bool alive = true;
    bool ownsWidget = true; // false for widgets Qt made inside a control
    bool minimized = false;
    bool programStateChange = false; // ShowWindow is changing the state, not the user

    // painting
    QImage surface;   // what the window shows (custom windows)
    QImage overlay;   // drawing over a control (GetDC on a control)
    QRegion pending;  // invalidated and not yet painted
    QRegion blitOnly; // asked of Qt only to show the surface again (it is valid there)
    bool eraseNeeded = false;
    bool inPaint = false;
    QRegion paintRegion;
    bool paintErase = false;

    // scroll bars of the window
    struct Bar {
        QScrollBar* bar = nullptr;
        int page = 0; // set by SetScrollPage; a range change keeps it as the page step
        bool shown = false;
    } bars[2];

    std::map<unsigned, QTimer*> timers;

    // the message of a Qt event on its way through the procedures
    struct InFlight {
        Msg msg;
        WParam wParam = 0;
        bool passed = false;
    };
    InFlight* inFlight = nullptr;

    HCursor cursor = nullptr;
    std::optional<DCState> classDC; // what a class DC keeps between uses (CsClassDC)
    std::string text;               // the window text of windows that are not controls
    std::optional<Font> font;       // set by Msg::SetFont
    HWnd labelFor = nullptr;        // a dialog's static: the control its text names
};

// Live windows; a destroyed window's pointer is never dereferenced again.
bool IsLive(HWnd w);
// The window the mouse last moved in (whose Msg::SetCursor is running).
HWnd CursorWindow();
// Live top-level windows (for the testing part's clean-up).
std::vector<HWnd> LiveTopLevels();
// The widget that shows the client area of a window, and the one that is
// moved and shown (the frame of a top-level window).
QWidget* OuterWidget(HWnd w);

// Sends a message that stands for the Qt event in flight; returns true when it
// reached the default procedure (the Qt widget should handle the event).
bool SendForQt(HWnd w, Msg msg, WParam wp, LParam lp, LResult* result = nullptr);
// Marks the event in flight as passed on, when `msg` is the message it stands for.
bool MarkPassed(HWnd w, Msg msg);

// Connects a widget's events to a window (event filter, focus, mouse).
void AttachWidget(HWnd w, QWidget* widget);
// Registers the built-in control classes.
void RegisterControlClasses();
// Creates the Qt widget of a control; called by CreateWindow.
QWidget* CreateControlWidget(HWnd w, QWidget* parent);
// The default handling of a control message; called by the control procedures.
LResult ControlDefault(HWnd w, Msg msg, WParam wp, LParam lp);
// Msg::SetFont's default handling: the widget takes the font.
void ApplyFont(HWnd w, const Font* font, bool redraw);
// Gives a control the colours its parent answers to Msg::ControlColor.
void ApplyControlColors(HWnd w);
// Makes the text of the static `label` the accessible name of `control`, now
// and whenever the text changes (the name of an edit or list that has none of its own).
void SetLabelOf(HWnd control, HWnd label);

// A window for a widget that Qt made inside another control (the edit part
// of a combo box).
HWnd AdoptWidget(QWidget* widget, std::string_view className, HWnd parent, int id,
                 std::uint32_t style, ControlType type);

// The child id of an editable combo box's edit part.
inline constexpr int kComboEditId = 1001;
// The window that takes the keys and focus meant for w: the edit part of an
// editable combo box, else w itself.
HWnd KeyWindow(HWnd w);

// Dialog manager keys (Tab, Enter, Escape) for windows inside a dialog;
// returns true when the key was used.
bool DialogKey(HWnd w, unsigned key, bool shift);

// Accelerator translation of the running loop; returns true when the key
// became a command.
bool TranslateLoopAccelerator(HWnd target, unsigned key, unsigned modifiers);

// Msg::GetText's answer: `text` into the caller's string at `lp`, cut to
// `wp` - 1 bytes when `wp` is not 0; the length stored, 0 without a string.
LResult ReplyText(std::string text, WParam wp, LParam lp);

// Multi-line texts between Qt and Windows-1252 (ToQt, FromQt): CR LF becomes
// '\n' and back.
QString ToQtLines(std::string_view ansi);
std::string FromQtLines(const QString& text);

// Scroll bars report their actions as scroll messages to `target`.
void ConnectScrollBar(QScrollBar* bar, HWnd target, Msg msg, HWnd control);
// Whether an accelerator's command may be sent (its menu item is not grayed).
bool AcceleratorCommandAllowed(HWnd w, unsigned command);

// Menus: connects a bar to its window (commands, init messages).
void AttachMenuBar(HWnd w, HMenu menu);
void DetachMenuBar(HWnd w, HMenu menu);
// Alt + a letter: opens the menu of the menu bar of w's top-level window whose
// title has that mnemonic; false when the bar has none (the key is not a menu key).
bool OpenMenuByMnemonic(HWnd w, unsigned ch);

} // namespace plat
