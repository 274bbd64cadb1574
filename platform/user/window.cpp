/*
 * Gives a program window handles, window classes and message procedures on top of Qt widgets. Qt
 * events come in through ClientWidget, TopFrame or the Bridge filter; HandleEvent turns them into
 * messages, and SendForQt tells from the procedures' answer whether Qt may still act on the event.
 * Class windows draw into an image kept per window, which paint events copy to the screen, while
 * controls are painted by Qt with an overlay for extra drawing. The registries of classes, live
 * windows and widgets are shared by nearly everything here. A procedure may destroy its window
 * during a message, so IsLive must be asked again afterwards.
 */
#include "platform/user/window.h"

#include "platform/gdi/qt_bridge.h"
#include "platform/kernel/char_case.h"
#include "platform/kernel/message_box.h"
#include "platform/user/cursor.h"
#include "platform/user/keys.h"
#include "platform/user/menu.h"
#include "platform/user/message_loop.h"
#include "platform/user/window_impl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace plat {
namespace {

// Keyed by the lower-cased class name, so lookups ignore case. The values are shared pointers
// because windows hold on to their class too: one that is unregistered while windows of it exist
// stays valid until the last of them is freed.
std::map<std::string, std::shared_ptr<const WindowClass>>& Classes() {
    static std::map<std::string, std::shared_ptr<const WindowClass>> classes;
    return classes;
}

std::shared_ptr<const WindowClass> ClassNamed(std::string_view name) {
    auto it = Classes().find(AnsiLower(name));
    return it == Classes().end() ? nullptr : it->second;
}

// Handles are plain pointers, and this set is what makes a stale one detectable: membership is
// tested by pointer value, before anything is read through it.
std::unordered_set<HWnd>& Live() {
    static std::unordered_set<HWnd> live;
    return live;
}

// Several widgets may lead to the same window: a top-level window enters both its frame and its
// inner widget, and AttachWidget can add more. DestroyWindow therefore scans the map by value
// instead of erasing one key.
std::unordered_map<const QWidget*, HWnd>& Widgets() {
    static std::unordered_map<const QWidget*, HWnd> widgets;
    return widgets;
}

// What GetFocus answers when no widget of ours has Qt's focus, for instance while the program is
// in the background.
HWnd g_fallbackFocus = nullptr;
// The window that was last told it has the focus. It supplies the "previous window" of the next
// SetFocus message, and may be stale, so readers ask IsLive first.
HWnd g_lastFocus = nullptr;
unsigned g_focusIns = 0; // focus-in events Qt delivered to our windows
HWnd g_capture = nullptr;
// The window the mouse last moved over, set just before its SetCursor message so that CursorWindow
// is right while the procedure handles it.
HWnd g_cursorWindow = nullptr;

// Context object for timers and deferred calls. It is allocated once and not deleted, so it does
// not disappear during static destruction while something still refers to it.
QObject& Anchor() {
    static QObject* anchor = new QObject;
    return *anchor;
}

// Windows DestroyWindow took away, kept until the loop comes round (the caller
// may still be inside one of their messages). Those still here when the
// program ends, because no loop came round again, go with the list.
class DestroyedWindows {
public:
    DestroyedWindows() = default;
    DestroyedWindows(const DestroyedWindows&) = delete;
    DestroyedWindows& operator=(const DestroyedWindows&) = delete;
    // Runs at program end and frees the windows whose deferred Free did not get its turn.
    ~DestroyedWindows() {
        for (HWnd w : windows_)
            delete w;
    }
    void Add(HWnd w) { windows_.insert(w); }
    // The delete depends on the erase succeeding, so a handle is freed once however often this is
    // called for it.
    void Free(HWnd w) {
        if (windows_.erase(w)) delete w;
    }

private:
    std::unordered_set<HWnd> windows_;
};

// A static object rather than a leaked pointer like the anchor, because here the destructor has
// work to do at exit.
DestroyedWindows& Destroyed() {
    static DestroyedWindows destroyed;
    return destroyed;
}

// --- posted messages -------------------------------------------------------

const QEvent::Type kPostedType = static_cast<QEvent::Type>(QEvent::registerEventType());

// Carries the message through Qt's event queue. The parameters are copied as plain values, so
// whatever a pointer in lParam refers to must still exist when the loop delivers the event.
struct PostedEvent : QEvent {
    PostedEvent(HWnd w, Msg m, WParam wp, LParam lp)
        : QEvent(kPostedType), window(w), msg(m), wParam(wp), lParam(lp) {}
    HWnd window;
    Msg msg;
    WParam wParam;
    LParam lParam;
};

// Receiver of posted messages. One object takes them for all windows, so a posted message does not
// depend on the target's widget still existing.
class Poster : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != kPostedType) return QObject::event(e);
        auto* p = static_cast<PostedEvent*>(e);
        // The window was live when the message was posted but may have been destroyed while it
        // waited in the queue; such a message is dropped.
        if (p->window && IsLive(p->window)) SendMessage(p->window, p->msg, p->wParam, p->lParam);
        return true;
    }
};

Poster& ThePoster() {
    static Poster* poster = new Poster;
    return *poster;
}

// --- keys ----------------------------------------------------------------

unsigned KeyFromQt(const QKeyEvent* e) {
    // Letters, digits and function keys are contiguous in both numberings, so an offset converts
    // them: Qt::Key_C is 2 past Qt::Key_A and becomes KeyA + 2. The remaining keys need the table
    // below.
    int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return KeyA + static_cast<unsigned>(k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return Key0 + static_cast<unsigned>(k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return KeyF1 + static_cast<unsigned>(k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return KeyBack;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own. Both become KeyTab, and the direction is read from
    // the shift modifier instead.
    case Qt::Key_Backtab:
        return KeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyReturn;
    case Qt::Key_Shift:
        return KeyShift;
    case Qt::Key_Control:
        return KeyControl;
    case Qt::Key_Alt:
        return KeyAlt;
    case Qt::Key_Escape:
        return KeyEscape;
    case Qt::Key_Space:
        return KeySpace;
    case Qt::Key_PageUp:
        return KeyPageUp;
    case Qt::Key_PageDown:
        return KeyPageDown;
    case Qt::Key_End:
        return KeyEnd;
    case Qt::Key_Home:
        return KeyHome;
    case Qt::Key_Left:
        return KeyLeft;
    case Qt::Key_Up:
        return KeyUp;
    case Qt::Key_Right:
        return KeyRight;
    case Qt::Key_Down:
        return KeyDown;
    case Qt::Key_Insert:
        return KeyInsert;
    case Qt::Key_Delete:
        return KeyDelete;
    default:
        break;
    }
    // Qt numbers printable ASCII keys by their character, so punctuation passes through unchanged:
    // a semicolon stays 0x3B. Space was handled above, and 0 means a key without a code here.
    if (k > 0x20 && k < 0x7F) return static_cast<unsigned>(k);
    return 0;
}

// Uses the accelerator table's bits, so the result can be compared directly with
// Accelerator::modifiers.
unsigned ModifiersOf(Qt::KeyboardModifiers m) {
    unsigned out = 0;
    if (m & Qt::ShiftModifier) out |= AccelShift;
    if (m & Qt::ControlModifier) out |= AccelCtrl;
    if (m & Qt::AltModifier) out |= AccelAlt;
    return out;
}

// The character a key produces, as the original platform's translation gives it.
std::optional<unsigned> CharFromQt(const QKeyEvent* e, unsigned key) {
    // Yields the character for a Char message, or nothing when the key has none. The fixed keys
    // are answered from the key code first, because Ctrl would otherwise reject them below.
    unsigned mods = ModifiersOf(e->modifiers());
    bool ctrl = mods & AccelCtrl, alt = mods & AccelAlt, shift = mods & AccelShift;
    switch (key) {
    case KeyReturn:
        return 13u;
    case KeyBack:
        return 8u;
    case KeyTab:
        return 9u;
    case KeyEscape:
        return 27u;
    // Delete must be caught here: it has a key message but no character, although Qt may supply
    // text for it.
    case KeyDelete:
    case 0:
        return std::nullopt;
    default:
        break;
    }
    // Ctrl with a letter gives its control code: Ctrl+C is KeyA + 2, so 2 + 1 = 3. Ctrl together
    // with Alt is let through, since keyboards with AltGr type ordinary characters that way.
    if (ctrl && !alt) {
        if (key >= KeyA && key < KeyA + 26) return key - KeyA + 1;
        return std::nullopt;
    }
    QString t = e->text();
    // With Alt held the text may be empty, yet menu mnemonics need a character. It is rebuilt from
    // the key: Alt+F gives 'f', Alt+Shift+F the key code itself, and Alt+digit the digit's code.
    if (t.isEmpty() || t[0].unicode() < 0x20 || t[0].unicode() == 0x7F) {
        if (alt && key >= KeyA && key < KeyA + 26) return shift ? key : key - KeyA + 'a';
        if (alt && key >= Key0 && key < Key0 + 10) return key;
        return std::nullopt;
    }
    std::string a = FromQt(t);
    // A character that does not convert to exactly one byte cannot travel in a Char message and is
    // dropped.
    if (a.size() != 1) return std::nullopt;
    // Going through unsigned char keeps codes from 0x80 up positive. A byte 0xE9 gives 233, where
    // a signed char would turn into a huge unsigned number.
    return static_cast<unsigned char>(a[0]);
}

// One key press as Qt delivers it: a shortcut override to the focus widget, then
// the key press itself, which goes to whatever widget has the focus by then and
// climbs to its parents while no widget takes it. The procedures hear the press
// once, at the override; the rest of the delivery only follows their answer.
struct PendingKey {
    // Guarded pointer: it becomes null when the widget is deleted between the two events of one
    // press.
    QPointer<QWidget> target; // the widget the press belongs to
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    // The procedures' verdict from the override, held until the key press event arrives and must
    // follow it.
    bool eat = false;
    bool delivered = false; // the key press event has reached its first widget
};
// There is room for one press. The override fills it, the key press event marks it delivered, and
// a key release clears it.
std::optional<PendingKey> g_pendingKey;

bool SamePress(const PendingKey& p, const QKeyEvent* e) {
    return p.key == e->key() && p.modifiers == e->modifiers();
}

// Runs a key press through accelerators, the dialog manager and the window's
// procedures; true when the Qt widget must not see it.
bool DispatchKeyPress(HWnd w, const QKeyEvent* e) {
    // The order decides who gets the key: loop accelerators first, then dialog navigation, then
    // the window's KeyDown and finally its character message. Each stage that takes the key ends
    // the run.
    unsigned key = KeyFromQt(e);
    unsigned mods = ModifiersOf(e->modifiers());
    // A modifier pressed alone is reported to the procedures but cannot be an accelerator or a
    // character, and Qt goes on to see it, since false is returned whatever they answer.
    if (key == KeyShift || key == KeyControl || key == KeyAlt) {
        SendForQt(w, (mods & AccelAlt) ? Msg::SysKeyDown : Msg::KeyDown, key, KeyRepeatOne);
        return false;
    }
    if (TranslateLoopAccelerator(w, key, mods)) return true;
    // Tab, Return and Escape steer a dialog when neither Ctrl nor Alt is down; Shift is passed
    // along, as it reverses Tab.
    if (!(mods & (AccelCtrl | AccelAlt)) &&
        (key == KeyTab || key == KeyReturn || key == KeyEscape) &&
        DialogKey(w, key, mods & AccelShift))
        return true;
    // Alt without Ctrl selects the Sys variants, which is where DefWindowProc looks for Alt+F4 and
    // menu letters. Ctrl+Alt counts as ordinary typing.
    bool sys = (mods & AccelAlt) && !(mods & AccelCtrl);
    LParam lp = KeyRepeatOne;
    if (sys) lp |= KeyAltDown;
    if (e->isAutoRepeat()) lp |= KeyWasDown;
    bool downPassed = SendForQt(w, sys ? Msg::SysKeyDown : Msg::KeyDown, key, lp);
    // The key message destroyed the window. True keeps Qt from handing the key to a widget that is
    // about to be deleted.
    if (!IsLive(w)) return true;
    auto ch = CharFromQt(e, key);
    // Without a character the answer to the key message decides. Otherwise the answer to the
    // character message does, so a procedure can act on KeyDown and still let the control insert
    // the character.
    if (!ch) return !downPassed;
    bool charPassed = SendForQt(w, sys ? Msg::SysChar : Msg::Char, *ch, lp);
    if (!IsLive(w)) return true;
    return !charPassed;
}

// Qt's buttons() is the state after the event, so a release no longer includes the button that was
// let go; that one is named by the message itself.
WParam MouseKeysOf(const QMouseEvent* e) {
    WParam k = 0;
    if (e->buttons() & Qt::LeftButton) k |= MkLButton;
    if (e->buttons() & Qt::RightButton) k |= MkRButton;
    if (e->buttons() & Qt::MiddleButton) k |= MkMButton;
    if (e->modifiers() & Qt::ShiftModifier) k |= MkShift;
    if (e->modifiers() & Qt::ControlModifier) k |= MkControl;
    return k;
}

std::optional<Msg> MouseMessage(HWnd w, const QMouseEvent* e) {
    bool dbl = e->type() == QEvent::MouseButtonDblClick;
    // A class without CsDblClks is not told of double clicks. Clearing the flag is enough: "press"
    // below also covers the double-click event, so the second click arrives as an ordinary
    // button-down.
    if (dbl && w->control == ControlType::None && w->cls && !(w->cls->style & CsDblClks))
        dbl = false;
    bool press = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
    switch (e->button()) {
    case Qt::LeftButton:
        return dbl ? Msg::LButtonDblClk : press ? Msg::LButtonDown : Msg::LButtonUp;
    case Qt::RightButton:
        return dbl ? Msg::RButtonDblClk : press ? Msg::RButtonDown : Msg::RButtonUp;
    case Qt::MiddleButton:
        // The middle button has no double-click message here; its second press is another
        // button-down.
        return press ? Msg::MButtonDown : Msg::MButtonUp;
    default:
        return std::nullopt;
    }
}

Rect ClientRectOf(HWnd w);

// Tells the procedure its client size, not the widget's: visible window scroll bars are already
// taken off.
void SendSize(HWnd w) {
    if (!IsLive(w) || !w->widget) return;
    Rect r = ClientRectOf(w);
    SendMessage(w, Msg::Size, w->minimized ? SizeMinimized : SizeRestored,
                MakeLParam(r.Width(), r.Height()));
}

// The window scroll bars sit on the right and bottom edges of the widget.
void LayoutBars(HWnd w) {
    // With a 200 by 100 widget, bars 15 thick and both shown, the vertical bar sits at x = 185 and
    // is 85 high, the horizontal one at y = 85 and 185 wide. The corner square they would both
    // claim stays free. ClientRectOf must subtract the same thickness.
    if (!w->widget) return;
    int extent = w->widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize s = w->widget->size();
    auto& h = w->bars[SbHorz];
    auto& v = w->bars[SbVert];
    if (v.bar) {
        v.bar->setVisible(v.shown);
        v.bar->setGeometry(s.width() - extent, 0, extent, s.height() - (h.shown ? extent : 0));
    }
    if (h.bar) {
        h.bar->setVisible(h.shown);
        h.bar->setGeometry(0, s.height() - extent, s.width() - (v.shown ? extent : 0), extent);
    }
}

Rect ClientRectOf(HWnd w) {
    // In the 200 by 100 example with both bars this gives 185 by 85. The clamp keeps a window
    // narrower than its bar at size 0 instead of negative. Controls are not reduced, as window
    // bars are made for class windows alone.
    if (!w->widget) return {};
    QSize s = w->widget->size();
    int extent = w->widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    Rect r{0, 0, s.width(), s.height()};
    if (w->control == ControlType::None) {
        if (w->bars[SbVert].shown) r.right = std::max(0, r.right - extent);
        if (w->bars[SbHorz].shown) r.bottom = std::max(0, r.bottom - extent);
    }
    return r;
}

// Brings the backing image to the widget's size and needs a window that has a widget. The size is
// at least 1 by 1, because Qt cannot paint on an empty image.
void EnsureSurface(HWnd w) {
    QSize s = w->widget->size().expandedTo(QSize(1, 1));
    if (w->surface.size() == s) return;
    QImage next(s, QImage::Format_RGB32);
    next.fill(Qt::white);
    // Old pixels are carried over at the top left. A window that does not redraw on resize is
    // asked to paint the new strip only, so the rest must survive here; pixels beyond a smaller
    // size are lost.
    if (!w->surface.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, w->surface);
    }
    w->surface = std::move(next);
}

// What the procedures of a control draw over it, sized to the control.
QImage& EnsureOverlay(HWnd w) {
    // Returns a transparent layer, so whatever the procedures leave untouched shows the control
    // beneath. A new size starts it empty instead of copying, unlike the surface.
    QSize s = w->widget->size().expandedTo(QSize(1, 1));
    if (w->overlay.size() != s) {
        w->overlay = QImage(s, QImage::Format_ARGB32_Premultiplied);
        w->overlay.fill(Qt::transparent);
    }
    return w->overlay;
}

// Paints in two steps: the procedure brings the stale part of the surface up to date, then the
// exposed region is copied from it. Example: Qt exposes rows 0 to 100, all of them blit-only, and
// rows 20 to 30 are pending. The procedure is asked for 20 to 30, and 0 to 100 are copied.
void PaintCustom(HWnd w, QWidget* widget, QPaintEvent* e) {
    EnsureSurface(w);
    QRegion region = e->region();
    // the procedure paints what is invalid or newly exposed, not what was
    // only shown again after drawing outside a paint or a scroll
    QRegion procRegion = (region - w->blitOnly) + (region & w->pending);
    // What is shown now has used up its blit-only mark; a later exposure of the same area goes to
    // the procedure again.
    w->blitOnly -= region;
    if (!procRegion.isEmpty()) {
        // Must come before pending is reduced. Area that was not pending is newly exposed and has
        // no valid background, so it forces an erase even if none was requested.
        w->paintErase = w->eraseNeeded || !(procRegion - w->pending).isEmpty();
        // Taken off before the message is sent, so an area the procedure invalidates while
        // painting stays pending for the next round.
        w->pending -= procRegion;
        if (w->pending.isEmpty()) w->eraseNeeded = false;
        w->paintRegion = procRegion;
        // While this is set, BeginPaint hands out the region stored here, and GetDC gives a
        // scratch image in place of the surface.
        w->inPaint = true;
        SendMessage(w, Msg::Paint);
        // The procedure destroyed its window, so there is nothing left to show and its flags no
        // longer matter.
        if (!IsLive(w)) return;
        w->inPaint = false;
    }
    // Opened after the message, so the copy contains what the procedure has just drawn.
    QPainter p(widget);
    p.setClipRegion(region);
    p.drawImage(0, 0, w->surface);
}

// Handles the Qt events of a window's widgets; true when Qt must not see them.
bool HandleEvent(HWnd w, QObject* obj, QEvent* e);

// The drawing area of a window that is not a built-in control. It may outlive its window for a
// moment, because deletion is deferred, which is why the handlers ask IsLive first.
class ClientWidget : public QWidget {
public:
    ClientWidget(HWnd w, QWidget* parent) : QWidget(parent), window_(w) {
        // The surface covers every pixel of the exposed region, so Qt need not clear the
        // background first, which would flicker.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, Qt reports moves only while a button is down, and MouseMove and
        // SetCursor would be missing for a hovering mouse.
        setMouseTracking(true);
        // a click does not move the focus; the procedures call SetFocus
        setFocusPolicy(Qt::NoFocus);
        // Without either redraw flag Qt keeps the old contents on a resize and exposes just the
        // added area.
        if (w->cls && !(w->cls->style & (CsHRedraw | CsVRedraw)))
            setAttribute(Qt::WA_StaticContents);
    }

protected:
    bool event(QEvent* e) override {
        // Paint is left out because it needs the exposed region and is handled in paintEvent.
        if (e->type() != QEvent::Paint && IsLive(window_) && HandleEvent(window_, this, e))
            return true;
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            e->accept(); // keys never travel on to the parent widget
            return true;
        }
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent* e) override {
        if (IsLive(window_)) PaintCustom(window_, this, e);
    }
    // Qt must not move the focus on Tab by itself; that is decided by DialogKey and the
    // procedures.
    bool focusNextPrevChild(bool) override { return false; }

private:
    HWnd window_;
};

// The program may raise the smallest size a top-level window can be given.
void ApplyMinMaxInfo(HWnd w) {
    // Asks the procedure for its limits and applies the minimum tracking size to the frame. The
    // structure lives on this stack, so the procedure has to fill it in during the message and may
    // not keep the pointer.
    if (!IsLive(w) || !w->frame || w->minimized) return;
    Rect screen = ScreenRect();
    MinMaxInfo info;
    info.maxWidth = info.maxTrackWidth = screen.Width();
    info.maxHeight = info.maxTrackHeight = screen.Height();
    SendMessage(w, Msg::GetMinMaxInfo, 0, reinterpret_cast<LParam>(&info));
    if (!IsLive(w) || !w->frame) return;
    QSize min(std::max(0, info.minTrackWidth), std::max(0, info.minTrackHeight));
    // Set on a change alone: a new minimum can resize the frame, and the resize event leads back
    // here.
    if (w->frame->minimumSize() != min) w->frame->setMinimumSize(min);
}

// The outer widget of a top-level window. With an owner it becomes a dialog-type window, which Qt
// keeps with the owner.
class TopFrame : public QWidget {
public:
    TopFrame(HWnd w, QWidget* owner)
        : QWidget(owner, owner ? Qt::Window | Qt::Dialog : Qt::Window), window_(w) {}

protected:
    bool event(QEvent* e) override {
        if (IsLive(window_)) {
            switch (e->type()) {
            case QEvent::Close:
                // Refusing Qt's close leaves the decision to the procedure: it may ask the user
                // first, or let DefWindowProc destroy the window.
                e->ignore();
                SendMessage(window_, Msg::Close);
                return true;
            case QEvent::WindowActivate:
                SendMessage(window_, Msg::Activate, MakeWParam(Active, window_->minimized), 0);
                break;
            case QEvent::WindowDeactivate:
                SendMessage(window_, Msg::Activate, MakeWParam(Inactive, window_->minimized), 0);
                break;
            case QEvent::Resize:
                ApplyMinMaxInfo(window_);
                break;
            case QEvent::WindowStateChange: {
                bool minimized = windowState() & Qt::WindowMinimized;
                auto* change = static_cast<QWindowStateChangeEvent*>(e);
                // ShowWindow sets programStateChange around its own changes, so what remains is a
                // change made from outside the program.
                if (!window_->programStateChange && windowState() != change->oldState()) {
                    // the user used the title bar: the procedure hears the system command
                    unsigned code = minimized                               ? ScMinimize
                                    : (windowState() & Qt::WindowMaximized) ? ScMaximize
                                                                            : ScRestore;
                    // Set during the command because its default handling calls ShowWindow, whose
                    // state change must not be reported as a second system command.
                    window_->programStateChange = true;
                    SendMessage(window_, Msg::SysCommand, code, 0);
                    if (IsLive(window_)) window_->programStateChange = false;
                    if (!IsLive(window_)) return true;
                }
                // Compared with the stored flag, so Size is sent once when the window becomes
                // minimized and once when it comes back, and not for maximizing.
                if (minimized != window_->minimized) {
                    window_->minimized = minimized;
                    SendSize(window_);
                }
                break;
            }
            default:
                break;
            }
        }
        return QWidget::event(e);
    }

private:
    HWnd window_;
};

// Assistive tools hear what a top-level window is, a dialog or the frame of
// an application window, named by its caption (Qt's default for a plain
// widget is a nameless client area).
class TopFrameAccessible : public QAccessibleWidget {
public:
    explicit TopFrameAccessible(QWidget* frame) : QAccessibleWidget(frame, QAccessible::Window) {}

    // Looked up at each request instead of stored at creation, so a window marked as a dialog
    // later is announced as one. A window already gone reads as a plain window.
    QAccessible::Role role() const override {
        auto it = Widgets().find(widget());
        bool dialog = it != Widgets().end() && IsLive(it->second) && it->second->dialog;
        return dialog ? QAccessible::Dialog : QAccessible::Window;
    }
};

// The border of a child window: its own, not the parent's, to click on.
class BorderFrame : public QFrame {
public:
    BorderFrame(QWidget* parent, int width) : QFrame(parent) {
        setFrameShape(QFrame::Box);
        setLineWidth(width);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, Qt::black);
        setPalette(p);
        // The layout fits the client widget inside the border, so resizing the box resizes the
        // client area with it.
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0); // the frame keeps its own width free
        layout->setSpacing(0);
    }

protected:
    // Qt offers an unaccepted mouse event to the parent widget. Accepting it keeps a click on the
    // border from arriving in the parent window as a click of its own.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
};

// A null result tells Qt to go on to its other factories, so ordinary widgets keep their usual
// accessible objects.
QAccessibleInterface* WindowAccessibleFactory(const QString&, QObject* object) {
    if (auto* frame = dynamic_cast<TopFrame*>(object)) return new TopFrameAccessible(frame);
    // the box around a child window is part of it, not a frame of its own
    if (auto* box = dynamic_cast<BorderFrame*>(object))
        return new QAccessibleWidget(box, QAccessible::Client);
    return nullptr;
}

// Called for each top-level window, but the static initializer runs once, so a single factory is
// registered.
void InstallAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(WindowAccessibleFactory);
        return true;
    }();
    (void)installed;
}

// Event filter for widgets whose event() is not ours. WindowOf climbs the parents, so events of an
// inner part of a control reach the control's window.
class Bridge : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override {
        auto* widget = qobject_cast<QWidget*>(obj);
        HWnd w = widget ? WindowOf(widget) : nullptr;
        if (!w || !IsLive(w)) return false;
        return HandleEvent(w, obj, e);
    }
};

Bridge& TheBridge() {
    static Bridge* bridge = new Bridge;
    return *bridge;
}

// Qt offers a key press to the focus widget first: the procedures hear it
// here, once. True when Qt must not see the override.
bool HandleShortcutOverride(HWnd w, QWidget* source, QKeyEvent* e, bool custom) {
    // An override that is not accepted climbs to the parent widgets too. Testing for the focus
    // widget makes the procedures hear it on the first stop and not again.
    if (source != QApplication::focusWidget()) return false;
    // Cleared before dispatch, since a procedure may run a message loop of its own in which other
    // keys arrive.
    g_pendingKey.reset();
    bool eat = DispatchKeyPress(w, e);
    g_pendingKey = PendingKey{source, e->key(), e->modifiers(), eat, false};
    if (eat) {
        // Accepting an override tells Qt not to fire a shortcut for this key; it then sends the
        // ordinary key press, which finds "eat" recorded.
        e->accept();
        return true;
    }
    // The procedures of a class window have had the key but did not take it, so a Qt shortcut may
    // still use it. The event counts as handled to keep it from the widget itself.
    if (custom) {
        e->ignore();
        return true;
    }
    return false;
}

// The key press itself, on the widget that has the focus by now or on its
// way up through the parents.
bool HandleKeyPress(HWnd w, QWidget* source, QKeyEvent* e, bool custom) {
    // Three cases follow: a press climbing after delivery, the first arrival of a press announced
    // by an override, and a press with no override on record. Only the last one runs the
    // procedures.
    bool eat;
    if (g_pendingKey && SamePress(*g_pendingKey, e) && g_pendingKey->delivered && source &&
        g_pendingKey->target && source->isAncestorOf(g_pendingKey->target)) {
        // climbing from the widget it was meant for: the procedures had it already
        if (custom) e->accept();
        return custom;
    }
    if (g_pendingKey && SamePress(*g_pendingKey, e) && !g_pendingKey->delivered) {
        // When the procedures moved the focus (Tab to the next control, a note
        // window opened or closed), the press still belonged to the window they
        // ran for: the widget that has the focus now must not act on it again.
        eat = g_pendingKey->eat || g_pendingKey->target != source;
        g_pendingKey->delivered = true;
        g_pendingKey->target = source;
    } else {
        // No matching override came before, so the procedures hear the press now. It is recorded
        // as delivered, so that climbing to the parents does not run them again.
        g_pendingKey.reset();
        eat = DispatchKeyPress(w, e);
        g_pendingKey = PendingKey{source, e->key(), e->modifiers(), eat, true};
    }
    // Class windows have no Qt behaviour to fall back on, so the press ends here whatever the
    // answer was.
    if (eat || custom || !IsLive(w)) {
        e->accept();
        return true;
    }
    // Outside dialogs a tab stays in the control it was typed into.
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
        w->control != ControlType::Edit) {
        e->accept();
        return true;
    }
    return false;
}

bool HandleKeyRelease(HWnd w, QKeyEvent* e, bool custom) {
    // The press is over. Forgetting it lets the same key, pressed again, start afresh.
    g_pendingKey.reset();
    unsigned key = KeyFromQt(e);
    bool sys = (e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier);
    bool passed = SendForQt(w, sys ? Msg::SysKeyUp : Msg::KeyUp, key, KeyRepeatOne);
    return custom || !passed;
}

// Presses, releases, double clicks and moves, in the window's client
// coordinates; a move first asks the procedures for the cursor.
bool HandleMouse(HWnd w, QWidget* source, QMouseEvent* e, bool custom) {
    // Also serves the parts of a control: a point (3, 4) in a part placed at (10, 20) is reported
    // as (13, 24) in the control's own coordinates.
    QPoint p = e->position().toPoint();
    if (source && source != w->widget && w->widget && w->widget->isAncestorOf(source))
        p = source->mapTo(w->widget.data(), p);
    LParam lp = MakeLParam(p.x(), p.y());
    std::optional<Msg> msg;
    if (e->type() == QEvent::MouseMove) {
        g_cursorWindow = w;
        // The cursor question comes before the move, with the window as wParam, so that
        // DefWindowProc can tell the window under the mouse from a parent the message was passed
        // up to.
        SendMessage(w, Msg::SetCursor, reinterpret_cast<WParam>(w),
                    MakeLParam(HtClient, static_cast<int>(Msg::MouseMove)));
        if (!IsLive(w)) return true;
        msg = Msg::MouseMove;
    } else {
        msg = MouseMessage(w, e);
        // Buttons beyond left, right and middle have no message. A class window swallows them, a
        // control leaves them to Qt.
        if (!msg) return custom;
    }
    bool passed = SendForQt(w, *msg, MouseKeysOf(e), lp);
    // A dead window also answers true: its widget is waiting to be deleted and should not process
    // the event.
    return custom || !passed || !IsLive(w);
}

void HandleFocusIn(HWnd w) {
    // Counted before the message goes out, so SetFocus can tell that Qt really delivered the
    // change even if the procedure moves the focus on at once.
    ++g_focusIns;
    // A window that gets the focus back from outside the program is its own predecessor; the
    // message then carries null instead of the window itself.
    HWnd previous = g_lastFocus && IsLive(g_lastFocus) && g_lastFocus != w ? g_lastFocus : nullptr;
    g_lastFocus = w;
    g_fallbackFocus = w;
    SendMessage(w, Msg::SetFocus, reinterpret_cast<WParam>(previous), 0);
}

void HandleFocusOut(HWnd w) {
    // Qt has already switched its focus widget when it sends focus-out, so this finds the
    // receiver. It is null when the focus leaves the program's windows.
    QWidget* next = QApplication::focusWidget();
    HWnd to = next ? WindowOf(next) : nullptr;
    if (to) to = KeyWindow(to);
    // The focus moved between widgets of one window, which the procedures need not know.
    if (to == w) return;
    SendMessage(w, Msg::KillFocus, reinterpret_cast<WParam>(to), 0);
}

void HandleResize(HWnd w, bool custom) {
    // Bars and surface are brought to the new size first, since the procedure may draw directly
    // while it handles Size.
    if (custom) {
        LayoutBars(w);
        EnsureSurface(w);
        if (w->cls && (w->cls->style & (CsHRedraw | CsVRedraw))) {
            // a new size repaints the whole window
            w->blitOnly = QRegion();
            w->pending += w->widget->rect();
            w->eraseNeeded = true;
        }
    }
    SendSize(w);
}

// The wheel scrolls a window with a vertical bar by three lines a notch.
bool HandleWheel(HWnd w, QWheelEvent* e, bool custom) {
    // Controls keep Qt's own wheel handling, and a class window without a visible vertical bar
    // lets the event climb to its parent.
    if (!custom || !w->bars[SbVert].shown) return false;
    int delta = e->angleDelta().y();
    // A purely horizontal turn has no vertical part; it is consumed without scrolling.
    if (delta == 0) return true;
    unsigned code = delta > 0 ? SbLineUp : SbLineDown;
    // The count is fixed: one wheel event gives three line messages however large its delta is.
    // The window is checked each round because a scroll handler may close it.
    for (int i = 0; i < 3 && IsLive(w); ++i)
        SendMessage(w, Msg::VScroll, MakeWParam(code, 0), 0);
    if (IsLive(w)) SendMessage(w, Msg::VScroll, MakeWParam(SbEndScroll, 0), 0);
    return true;
}

// Keyboard and focus events are first redirected to the window that does the typing, so a combo
// box's edit part hears them instead of the box. "custom" has to be worked out after that change.
bool HandleEvent(HWnd w, QObject* obj, QEvent* e) {
    switch (e->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        w = KeyWindow(w);
        break;
    default:
        break;
    }
    bool custom = w->control == ControlType::None;
    auto* source = qobject_cast<QWidget*>(obj);
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        return HandleShortcutOverride(w, source, static_cast<QKeyEvent*>(e), custom);
    case QEvent::KeyPress:
        return HandleKeyPress(w, source, static_cast<QKeyEvent*>(e), custom);
    case QEvent::KeyRelease:
        return HandleKeyRelease(w, static_cast<QKeyEvent*>(e), custom);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return HandleMouse(w, source, static_cast<QMouseEvent*>(e), custom);
    case QEvent::FocusIn:
        HandleFocusIn(w);
        return false;
    case QEvent::FocusOut:
        HandleFocusOut(w);
        return false;
    case QEvent::Resize:
        // The frame and the border resize as well; reacting to the inner widget alone gives one
        // Size per change.
        if (source == w->widget) HandleResize(w, custom);
        return false;
    case QEvent::Move:
        if (source == OuterWidget(w)) {
            QPoint p = w->widget ? w->widget->pos() : QPoint();
            SendMessage(w, Msg::Move, 0, MakeLParam(p.x(), p.y()));
        }
        return false;
    case QEvent::Show:
    case QEvent::Hide:
        if (source == OuterWidget(w) || source == w->widget) {
            // Control colours are fetched from the procedures when the control is about to be
            // seen, by which time its parent can answer.
            if (e->type() == QEvent::Show && !custom) ApplyControlColors(w);
            SendMessage(w, Msg::ShowWindow, e->type() == QEvent::Show, 0);
        }
        return false;
    case QEvent::Paint:
        // Class windows are painted by ClientWidget::paintEvent, which has the exposed region at
        // hand.
        if (custom) return false;
        // a control: its procedures see the paint; the default one lets Qt paint
        if (!w->overlay.isNull()) w->overlay.fill(Qt::transparent);
        return !SendForQt(w, Msg::Paint, 0, 0);
    case QEvent::Wheel:
        return HandleWheel(w, static_cast<QWheelEvent*>(e), custom);
    default:
        return false;
    }
}

} // namespace

// A combo box with an edit child types in that child, so keys and focus belong to it. A combo box
// without one, like any other window, stands for itself.
HWnd KeyWindow(HWnd w) {
    if (w->control == ControlType::ComboBox)
        if (HWnd edit = GetDlgItem(w, kComboEditId)) return edit;
    return w;
}

// --- conversions -----------------------------------------------------------

QString ToQtLines(std::string_view ansi) {
    // Turns both "\r\n" and a lone "\r" into "\n": "a\r\nb\rc" becomes three lines separated by
    // single line feeds. The pair is handled by skipping its first half.
    std::string s;
    s.reserve(ansi.size());
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        if (ansi[i] == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n') continue;
        s += ansi[i] == '\r' ? '\n' : ansi[i];
    }
    return ToQt(s);
}

// The way back from ToQtLines. Qt's text documents separate paragraphs with U+2029, which becomes
// a line feed before the conversion to bytes and then "\r\n". The input should hold bare line
// feeds, as a carriage return is copied as it stands.
std::string FromQtLines(const QString& text) {
    std::string a = FromQt(QString(text).replace(QChar(0x2029), QChar('\n')));
    std::string out;
    out.reserve(a.size() + a.size() / 16);
    for (char c : a) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// --- classes ---------------------------------------------------------------

bool RegisterClass(const WindowClass& cls) {
    // Refuses an empty name, a class without a procedure and a name already taken, ignoring case;
    // an existing class is not replaced. The description is copied, so the caller's may go away.
    if (cls.name.empty() || !cls.proc) return false;
    auto key = AnsiLower(cls.name);
    if (Classes().count(key)) return false;
    Classes()[key] = std::make_shared<const WindowClass>(cls);
    return true;
}

// Existing windows keep working, as they hold their own reference to the class. New ones can no
// longer be created by this name.
bool UnregisterClass(std::string_view name) {
    return Classes().erase(AnsiLower(name)) > 0;
}

// The pointer is borrowed from the registry: it stays good while the class is registered, or while
// some window of the class still holds it.
const WindowClass* FindClass(std::string_view name) {
    return ClassNamed(name).get();
}

// --- registry ----------------------------------------------------------------

bool IsLive(HWnd w) {
    // The order matters: the set lookup comes before w->alive is read, so a handle to freed memory
    // is rejected without being followed.
    return w && Live().count(w) && w->alive;
}
bool IsWindow(HWnd w) {
    return IsLive(w);
}

HWnd CursorWindow() {
    return IsLive(g_cursorWindow) ? g_cursorWindow : nullptr;
}

// A copy in no particular order. Callers that send messages while walking it must ask IsLive for
// each entry, since a procedure can destroy windows further on.
std::vector<HWnd> LiveTopLevels() {
    std::vector<HWnd> out;
    for (HWnd w : Live())
        if (!(w->style & WsChild)) out.push_back(w);
    return out;
}

// The widget that stands for the whole window: the frame of a top-level window, the border box of
// a bordered child, otherwise the client widget. Moving, showing and enabling go to this one,
// drawing to the inner widget.
QWidget* OuterWidget(HWnd w) {
    if (!IsLive(w)) return nullptr;
    if (w->frame) return w->frame.data();
    if (w->border) return w->border.data();
    return w->widget.data();
}

QWidget* WidgetOf(HWnd w) {
    return IsLive(w) ? w->widget.data() : nullptr;
}

// The nearest registered ancestor decides. If that window is dead the result is null, not its
// parent, so late events of a dying child are not credited to the window around it.
HWnd WindowOf(const QWidget* widget) {
    for (const QWidget* p = widget; p; p = p->parentWidget()) {
        auto it = Widgets().find(p);
        if (it != Widgets().end()) return IsLive(it->second) ? it->second : nullptr;
    }
    return nullptr;
}

namespace {
// A live window of the class, not yet among its parent's children.
HWnd NewWindow(std::shared_ptr<const WindowClass> cls, HWnd parent, int id, std::uint32_t style) {
    // Name, procedure and cursor are copied out of the class before it is moved away. With its own
    // procedure, a window can be subclassed through SetWindowProc without affecting others of the
    // class.
    auto* w = new Window;
    w->className = cls->name;
    w->proc = cls->proc;
    w->cursor = cls->cursor;
    w->cls = std::move(cls);
    w->parent = parent;
    w->id = id;
    w->style = style;
    // From here on SendMessage accepts the handle, even before the window has a widget.
    Live().insert(w);
    return w;
}
} // namespace

HWnd AdoptWidget(QWidget* widget, std::string_view className, HWnd parent, int id,
                 std::uint32_t style, ControlType type) {
    // Wraps a widget that already exists as a child window. No Create or Size message is sent,
    // unlike in CreateWindow, and null comes back when the class is unknown or the parent is not
    // live.
    std::shared_ptr<const WindowClass> cls = ClassNamed(className);
    if (!cls || !IsLive(parent)) return nullptr;
    HWnd w = NewWindow(std::move(cls), parent, id, style | WsChild | WsVisible);
    w->control = type;
    w->widget = widget;
    // The widget belongs to whoever made it, so DestroyWindow leaves it alone.
    w->ownsWidget = false;
    parent->children.push_back(w);
    AttachWidget(w, widget);
    return w;
}

void AttachWidget(HWnd w, QWidget* widget) {
    Widgets()[widget] = w;
    widget->installEventFilter(&TheBridge());
}

// --- creation and destruction -----------------------------------------------

HWnd CreateWindow(std::string_view className, std::string_view windowName, std::uint32_t style,
                  int x, int y, int width, int height, HWnd parent, int id, HMenu menu,
                  void* param) {
    // Builds the handle, then the widgets, then the geometry and menu, and tells the procedure
    // with Create once all of that exists. Null is returned for an unknown class, a dead parent, a
    // child without a parent, or when the procedure refuses or destroys the window on the way.
    std::shared_ptr<const WindowClass> cls = ClassNamed(className);
    if (!cls) return nullptr;
    if (parent && !IsLive(parent)) return nullptr;
    bool child = style & WsChild;
    if (child && !parent) return nullptr;

    // A top-level window gets id 0 whatever was passed, since ids tell children apart.
    HWnd w = NewWindow(cls, parent, child ? id : 0, style);
    w->text = std::string(windowName);

    // A child sits inside the parent's client widget. A top-level window is owned instead, by the
    // top-level window above the given parent, even if that parent is itself a child.
    QWidget* parentWidget =
        parent ? (child ? parent->widget.data() : OuterWidget(GetTopLevel(parent))) : nullptr;
    if (child) {
        // A null result means the class is not a built-in control, and the window gets a
        // ClientWidget that its own procedure paints.
        QWidget* control = CreateControlWidget(w, parentWidget);
        if (control) {
            w->widget = control;
        } else if (style & (WsBorder | WsThickFrame)) {
            auto* box = new BorderFrame(parentWidget, (style & WsThickFrame) ? 3 : 1);
            w->border = box;
            w->widget = new ClientWidget(w, box);
            box->layout()->addWidget(w->widget);
        } else {
            w->widget = new ClientWidget(w, parentWidget);
        }
        Widgets()[w->widget] = w;
    } else {
        InstallAccessibleFactory();
        auto* frame = new TopFrame(w, parentWidget);
        w->frame = frame;
        w->frameLayout = new QVBoxLayout(frame);
        w->frameLayout->setContentsMargins(0, 0, 0, 0);
        w->frameLayout->setSpacing(0);
        QWidget* control = CreateControlWidget(w, frame);
        w->widget = control ? control : new ClientWidget(w, frame);
        w->frameLayout->addWidget(w->widget);
        // Events and lookups can start at the frame or at the inner widget; both must lead to this
        // window.
        Widgets()[frame] = w;
        Widgets()[w->widget] = w;
        frame->installEventFilter(&TheBridge());
        frame->setWindowTitle(ToQt(windowName));
        if (cls->icon) frame->setWindowIcon(IconPixmapOf(cls->icon));
    }
    if (w->control == ControlType::None) {
        if (w->cursor) w->widget->setCursor(CursorOf(w->cursor));
    }
    // Owned top-level windows are listed here as well as children. Functions that mean children
    // proper test WsChild, while DestroyWindow takes the owned ones along.
    if (parent) parent->children.push_back(w);

    QWidget* outer = OuterWidget(w);
    // The width alone chooses the default size, and height is then ignored; x does the same for
    // the position.
    if (width == UseDefault) {
        width = child ? 0 : 640;
        height = child ? 0 : 480;
    }
    if (x == UseDefault) {
        x = child ? 0 : 40;
        y = child ? 0 : 40;
    }
    if (child) {
        outer->setGeometry(x, y, std::max(0, width), std::max(0, height));
        // A combo box takes its height from Qt's size hint; the height the program asked for is
        // not used.
        if (w->control == ControlType::ComboBox)
            outer->resize(std::max(0, width), outer->sizeHint().height());
    } else {
        outer->move(x, y);
        outer->resize(std::max(1, width), std::max(1, height));
    }
    if (style & WsDisabled) outer->setEnabled(false);
    if (!child) {
        // A menu given by the caller wins over the one named by the class.
        HMenu bar = menu ? menu : (cls->menu ? LoadMenu(cls->menu) : nullptr);
        if (bar) SetMenu(w, bar);
    }
    // A starting range of 0 to 100 is not empty, which is what makes SetScrollRange create and
    // show the bar.
    if (style & (WsVScroll | WsHScroll) && w->control == ControlType::None) {
        if (style & WsVScroll) SetScrollRange(w, SbVert, 0, 100, false);
        if (style & WsHScroll) SetScrollRange(w, SbHorz, 0, 100, false);
    }

    // Built after the defaults were filled in, so the procedure sees real numbers: x = 40 with
    // width 640 gives a right edge of 680. It lives on this stack and is valid during Create only.
    CreateParams cp{
        cls->name, std::string(windowName), style, Rect{x, y, x + width, y + height}, parent, id,
        param};
    // An answer of -1 is the procedure's refusal. The window is destroyed in the regular way, so
    // Destroy is still sent.
    if (SendMessage(w, Msg::Create, 0, reinterpret_cast<LParam>(&cp)) == -1) {
        DestroyWindow(w);
        return nullptr;
    }
    if (!IsLive(w)) return nullptr;
    // The procedure learns its size before the window is shown, so it can place its children
    // without a visible jump.
    SendSize(w);
    if (!IsLive(w)) return nullptr;
    if (child) {
        // Called for an invisible child too: hiding it explicitly keeps Qt from showing it
        // together with its parent.
        outer->setVisible(style & WsVisible);
    } else if (style & WsVisible) {
        outer->show();
    }
    return IsLive(w) ? w : nullptr;
}

// Order: Destroy to the window itself while its children still exist, then the children, then
// timers, focus, menus and registries. The handle goes dead at once, but its memory is freed
// later.
bool DestroyWindow(HWnd w) {
    if (!IsLive(w)) return false;
    SendMessage(w, Msg::Destroy);
    // The procedure may have called DestroyWindow again from inside the message; that inner call
    // then did the whole job.
    if (!IsLive(w)) return true;
    // A copy is walked because each child removes itself from the real list as it goes.
    auto children = w->children;
    for (HWnd c : children)
        DestroyWindow(c);
    for (auto& [id, timer] : w->timers) {
        // the window may be going from inside this timer's own message
        timer->stop();
        timer->deleteLater();
    }
    w->timers.clear();
    if (g_capture == w) ReleaseCapture();
    if (g_fallbackFocus == w) g_fallbackFocus = nullptr;
    if (g_lastFocus == w) g_lastFocus = nullptr;
    if (g_cursorWindow == w) g_cursorWindow = nullptr;
    if (w->parent && IsLive(w->parent)) {
        auto& sib = w->parent->children;
        sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
    }
    if (w->menu) {
        HMenu m = w->menu;
        // Detached first, so the frame no longer shows a menu bar that DestroyMenu is about to
        // take apart.
        DetachMenuBar(w, m);
        w->menu = nullptr;
        DestroyMenu(m);
    }
    if (w->systemMenu) DestroyMenu(std::exchange(w->systemMenu, nullptr));
    w->alive = false;
    Live().erase(w);
    for (auto it = Widgets().begin(); it != Widgets().end();) {
        if (it->second == w)
            it = Widgets().erase(it);
        else
            ++it;
    }
    // Spelled out because OuterWidget answers null for a window that is no longer live.
    QWidget* outer = w->frame ? w->frame.data() : w->border ? w->border.data() : w->widget.data();
    if (outer && w->ownsWidget) {
        outer->hide();
        // Deferred, since an event handler of this very widget may be further up the call stack.
        outer->deleteLater();
    }
    Destroyed().Add(w);
    // The memory must outlive the current message: callers up the stack still pass the handle to
    // IsLive and may return through its procedure. The zero timer fires once control is back in an
    // event loop.
    QTimer::singleShot(0, &Anchor(), [w] { Destroyed().Free(w); });
    WakeLoop();
    return true;
}

// --- messages ----------------------------------------------------------------

LResult SendMessage(HWnd w, Msg msg, WParam wp, LParam lp) {
    // A direct call: the procedure has run when this returns, and may have destroyed the window. A
    // dead window gives 0, which cannot be told from a procedure's own 0.
    if (!IsLive(w) || !w->proc) return 0;
    return w->proc(w, msg, wp, lp);
}

bool PostMessage(HWnd w, Msg msg, WParam wp, LParam lp) {
    // Without a window, Quit ends the loop through PostQuitMessage. Other messages have no
    // receiver and are dropped, though the call still reports success.
    if (!w) {
        if (msg == Msg::Quit) PostQuitMessage(static_cast<int>(wp));
        return true;
    }
    if (!IsLive(w)) return false;
    // Qt's queue takes ownership of the event and deletes it after delivery.
    QCoreApplication::postEvent(&ThePoster(), new PostedEvent(w, msg, wp, lp));
    return true;
}

// Lets a replacement procedure hand a message to the one that SetWindowProc returned.
LResult CallWindowProc(WndProc proc, HWnd w, Msg msg, WParam wp, LParam lp) {
    if (!proc || !IsLive(w)) return 0;
    return proc(w, msg, wp, lp);
}

bool SendForQt(HWnd w, Msg msg, WParam wp, LParam lp, LResult* result) {
    // The record starts as "not passed" and is changed by MarkPassed when the message falls
    // through to default handling. A procedure that returns by itself has thereby taken the event,
    // and false tells the caller to keep it from Qt.
    Window::InFlight flight{msg, wp, false};
    // Messages nest: a key handler may cause another event for the same window. The outer record
    // is put back afterwards, so each level reports its own answer.
    auto* saved = w->inFlight;
    w->inFlight = &flight;
    LResult r = SendMessage(w, msg, wp, lp);
    if (IsLive(w)) w->inFlight = saved;
    if (result) *result = r;
    return flight.passed;
}

bool MarkPassed(HWnd w, Msg msg) {
    // The message must match the one in flight. Otherwise an unrelated message sent from inside a
    // key handler, falling through to default handling, would mark the key itself as passed.
    if (!IsLive(w) || !w->inFlight || w->inFlight->msg != msg) return false;
    w->inFlight->passed = true;
    return true;
}

WndProc SetWindowProc(HWnd w, WndProc proc) {
    if (!IsLive(w) || !proc) return nullptr;
    // Returns the old procedure, which the new one needs for CallWindowProc.
    return std::exchange(w->proc, proc);
}
WndProc GetWindowProc(HWnd w) {
    return IsLive(w) ? w->proc : nullptr;
}

void SetWindowData(HWnd w, std::intptr_t value) {
    if (IsLive(w)) w->data = value;
}
std::intptr_t GetWindowData(HWnd w) {
    return IsLive(w) ? w->data : 0;
}

LResult ReplyText(std::string text, WParam wp, LParam lp) {
    // The reply goes into a std::string at lParam, not a character buffer. wParam still counts
    // like a buffer size including the terminator, and 0 means no limit: "Hello!" with 5 is cut to
    // "Hell" and the result is 4.
    auto* out = reinterpret_cast<std::string*>(lp);
    if (!out) return 0;
    *out = std::move(text);
    if (wp > 0 && out->size() > wp - 1) out->resize(wp - 1);
    return static_cast<LResult>(out->size());
}

LResult DefWindowProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    if (!IsLive(w)) return 0;
    // Two kinds of ending matter here: a bare return means the message has been dealt with, while
    // MarkPassed also lets Qt act on the event behind it.
    switch (msg) {
    case Msg::Close:
        DestroyWindow(w);
        return 0;
    // Beginning and ending a paint draws no content, but it marks the area as painted and erases
    // the background where needed.
    case Msg::Paint: {
        PaintStruct ps;
        BeginPaint(w, ps);
        EndPaint(w, ps);
        return 0;
    }
    case Msg::EraseBackground: {
        // A 0 tells BeginPaint that nothing was erased, so PaintStruct::erase stays set and the
        // painting procedure knows the background is up to it.
        if (!w->cls || w->cls->background.style() == Qt::NoBrush || !wp) return 0;
        FillWithBrush(reinterpret_cast<HDC>(wp), ClientRectOf(w), w->cls->background);
        return 1;
    }
    case Msg::SetText: {
        // Here lParam is a zero-terminated string, unlike in GetText; null clears the text.
        w->text = lp ? reinterpret_cast<const char*>(lp) : "";
        if (w->frame) w->frame->setWindowTitle(ToQt(w->text));
        return 1;
    }
    case Msg::GetText:
        return ReplyText(w->text, wp, lp);
    case Msg::GetTextLength:
        return static_cast<LResult>(w->text.size());
    case Msg::SysKeyDown:
        // KeyF1 + 3 is F4. Alt+F4 goes to the top-level window as a close command, whichever of
        // its children has the focus.
        if (wp == KeyF1 + 3) {
            SendMessage(GetTopLevel(w), Msg::SysCommand, ScClose, 0);
            return 0;
        }
        if (wp == KeySpace) {
            HWnd top = GetTopLevel(w);
            if (top && top->systemMenu) {
                Rect r = GetWindowRect(top);
                TrackPopupMenu(top->systemMenu, 0, r.left, r.top, top, true);
            }
            return 0;
        }
        MarkPassed(w, msg);
        return 0;
    case Msg::SysChar:
        // Alt + a letter opens the menu of the top-level window, from any of its windows
        if (OpenMenuByMnemonic(w, static_cast<unsigned>(wp))) return 0;
        MarkPassed(w, msg);
        return 0;
    case Msg::SysCommand:
        // The low four bits are masked off before the comparison, so a command carrying extra bits
        // there is still recognised.
        switch (wp & 0xFFF0) {
        case ScClose:
            // Sends Close instead of destroying directly, so the procedure has its chance to
            // refuse.
            SendMessage(w, Msg::Close);
            break;
        case ScMinimize:
            ShowWindow(w, SwMinimize);
            break;
        case ScMaximize:
            ShowWindow(w, SwShowMaximized);
            break;
        case ScRestore:
            ShowWindow(w, SwRestore);
            break;
        default:
            break;
        }
        return 0;
    // The parent is asked first and a nonzero answer ends the search, so a dialog can set the
    // cursor over its children. wParam stays the window under the mouse on the way up, which keeps
    // each parent from setting its own cursor for a child.
    case Msg::SetCursor: {
        if (w->parent && IsLive(w->parent) && (w->style & WsChild) &&
            SendMessage(w->parent, Msg::SetCursor, wp, lp))
            return 1;
        if (!IsLive(w)) return 1;
        if (reinterpret_cast<HWnd>(wp) == w && w->widget && w->control == ControlType::None)
            w->widget->setCursor(
                CursorOf(w->cursor ? w->cursor : LoadCursor(StandardCursor::Arrow)));
        return 0;
    }
    case Msg::Activate:
        // Applies to a top-level window being activated and not minimized. If the focus is already
        // somewhere inside it, nothing is moved.
        if (LowWord(wp) != Inactive && !HighWord(wp) && !(w->style & WsChild)) {
            HWnd f = GetFocus();
            if (!f || GetTopLevel(f) != w) {
                // the control that had the focus in this window gets it back (a
                // dialog's first tab stop, given the focus before the dialog showed)
                QWidget* frame = OuterWidget(w);
                // Qt remembers for each window which widget last had the focus, even while the
                // window is inactive.
                QWidget* last = frame ? frame->focusWidget() : nullptr;
                HWnd kept = last ? WindowOf(last) : nullptr;
                SetFocus(kept && kept != w && GetTopLevel(kept) == w ? KeyWindow(kept) : w);
            }
        }
        return 0;
    case Msg::SetFont:
        ApplyFont(w, reinterpret_cast<const Font*>(wp), lp != 0);
        return 0;
    case Msg::GetFont:
        // Points into the window itself, so it is good until the font is changed or the window
        // goes. 0 stands for the default font.
        return w->font ? reinterpret_cast<LResult>(&*w->font) : 0;
    case Msg::QueryEndSession:
        return 1;
    case Msg::SetRedraw:
        if (QWidget* o = OuterWidget(w)) {
            o->setUpdatesEnabled(wp != 0);
        }
        return 0;
    case Msg::GetMinMaxInfo:
        return 0;
    case Msg::ControlColor:
        return 0;
    // Anything not handled above is open to Qt, which is how controls keep their normal mouse and
    // key behaviour.
    default:
        MarkPassed(w, msg);
        return 0;
    }
}

void ApplyFont(HWnd w, const Font* font, bool redraw) {
    if (!IsLive(w) || !w->widget) return;
    // The font is copied, so the caller's may be temporary. A null or empty font returns the
    // widget to Qt's default.
    if (font && *font)
        w->font = *font;
    else
        w->font.reset();
    w->widget->setFont(w->font ? ToQFont(*w->font) : QFont());
    if (redraw) w->widget->update();
}

void SetWindowFont(HWnd w, const Font& font, bool redraw) {
    SendMessage(w, Msg::SetFont, reinterpret_cast<WParam>(&font), redraw ? 1 : 0);
}

const Font* GetWindowFont(HWnd w) {
    return reinterpret_cast<const Font*>(SendMessage(w, Msg::GetFont));
}

// --- family ------------------------------------------------------------------

HWnd GetParent(HWnd w) {
    // For a top-level window this is its owner, so a result does not prove that the window is a
    // child.
    return IsLive(w) && IsLive(w->parent) ? w->parent : nullptr;
}

HWnd GetDlgItem(HWnd parent, int id) {
    // Looks at direct children in the order they were created; with duplicate ids the first one
    // wins.
    if (!IsLive(parent)) return nullptr;
    for (HWnd c : parent->children)
        if (c->id == id && (c->style & WsChild)) return c;
    return nullptr;
}

int GetDlgCtrlID(HWnd w) {
    return IsLive(w) ? w->id : 0;
}

HWnd GetFirstChild(HWnd w) {
    if (!IsLive(w)) return nullptr;
    for (HWnd c : w->children)
        if (c->style & WsChild) return c;
    return nullptr;
}

HWnd GetTopLevel(HWnd w) {
    // Climbs while the window is a child and stops at the first that is not, so an owner is not
    // reached.
    while (IsLive(w) && (w->style & WsChild) && IsLive(w->parent))
        w = w->parent;
    return IsLive(w) ? w : nullptr;
}

bool IsChild(HWnd parent, HWnd w) {
    if (!IsLive(parent)) return false;
    // Starts at the parent, so a window is not its own child. The climb uses GetParent and
    // therefore passes through owners as well.
    for (HWnd p = GetParent(w); p; p = GetParent(p))
        if (p == parent) return true;
    return false;
}

std::vector<HWnd> GetChildren(HWnd w) {
    std::vector<HWnd> out;
    if (!IsLive(w)) return out;
    for (HWnd c : w->children)
        if (IsLive(c) && (c->style & WsChild)) out.push_back(c);
    return out;
}

std::string GetClassName(HWnd w) {
    return IsLive(w) ? w->className : std::string();
}

HWnd FindWindow(std::string_view className, std::optional<std::string_view> title) {
    // The class name is compared without regard to case, the title exactly. Without a title the
    // first match is returned, and with several matches which one is unspecified, as the set has
    // no order.
    std::string cls = AnsiLower(className);
    for (HWnd w : Live()) {
        if (w->style & WsChild) continue;
        if (AnsiLower(w->className) != cls) continue;
        if (title && GetWindowText(w) != *title) continue;
        return w;
    }
    return nullptr;
}

std::uint32_t GetWindowStyle(HWnd w) {
    if (!IsLive(w)) return 0;
    // Visibility and enabling change after creation, so those two bits are read from the widget
    // and not from the stored style.
    std::uint32_t s = w->style & ~(WsVisible | WsDisabled);
    if (QWidget* o = OuterWidget(w)) {
        if (!o->isHidden()) s |= WsVisible;
        if (!o->isEnabled()) s |= WsDisabled;
    }
    return s;
}

// --- text --------------------------------------------------------------------

bool SetWindowText(HWnd w, std::string_view text) {
    // A string_view need not end in a zero, which the SetText message relies on; the copy provides
    // one.
    std::string t(text);
    return SendMessage(w, Msg::SetText, 0, reinterpret_cast<LParam>(t.c_str())) != 0;
}

std::string GetWindowText(HWnd w) {
    std::string out;
    SendMessage(w, Msg::GetText, 0, reinterpret_cast<LParam>(&out));
    return out;
}

int GetWindowTextLength(HWnd w) {
    return static_cast<int>(SendMessage(w, Msg::GetTextLength));
}

// --- visibility, position ------------------------------------------------------

bool ShowWindow(HWnd w, int command) {
    QWidget* o = OuterWidget(w);
    if (!o) return false;
    // The return value is the state before the call, as with the Windows function of this name.
    bool was = !o->isHidden();
    // Saved and put back instead of cleared, because this may run inside a SysCommand for which
    // TopFrame has already set the flag.
    bool saved = w->programStateChange;
    w->programStateChange = true;
    switch (command) {
    case SwHide:
        o->hide();
        break;
    case SwShowMinimized:
    case SwMinimize:
    case SwShowMinNoActive:
        // Children have no frame and no minimized state, so such commands simply show them.
        if (w->frame)
            o->showMinimized();
        else
            o->show();
        break;
    case SwShowMaximized:
        if (w->frame)
            o->showMaximized();
        else
            o->show();
        break;
    case SwRestore:
        if (w->frame)
            o->showNormal();
        else
            o->show();
        break;
    default:
        o->show();
        break;
    }
    // Top-level windows come to the front and become active, except when hidden or shown by one of
    // the commands that ask for no activation.
    if (w->frame && command != SwHide && command != SwShowNoActivate && command != SwShowNA &&
        command != SwShowMinNoActive) {
        if (QGuiApplication::platformName() != "offscreen") o->raise();
        o->activateWindow();
    }
    if (IsLive(w)) w->programStateChange = saved;
    return was;
}

bool IsWindowVisible(HWnd w) {
    QWidget* o = OuterWidget(w);
    if (!o || o->isHidden()) return false;
    // A child counts as visible when its parents up to the top-level window are shown too. The
    // walk ends there, so a hidden owner does not matter.
    for (HWnd p = w; IsLive(p); p = (p->style & WsChild) ? p->parent : nullptr) {
        QWidget* q = OuterWidget(p);
        if (!q || q->isHidden()) return false;
    }
    return true;
}

bool IsIconic(HWnd w) {
    return IsLive(w) && w->minimized;
}

bool MoveWindow(HWnd w, int x, int y, int width, int height, bool repaint) {
    QWidget* o = OuterWidget(w);
    if (!o) return false;
    width = std::max(0, width);
    height = std::max(0, height);
    if (w->control == ControlType::ComboBox) height = o->sizeHint().height();
    // For a top-level window Qt's move() places the window including its title bar, while
    // setGeometry() would place the area inside it. Hence the two separate calls.
    if (w->frame) {
        o->move(x, y);
        o->resize(std::max(1, width), std::max(1, height));
    } else {
        o->setGeometry(x, y, width, height);
    }
    if (repaint && w->widget) w->widget->update();
    return true;
}

Rect GetClientRect(HWnd w) {
    return IsLive(w) ? ClientRectOf(w) : Rect{};
}

Rect GetWindowRect(HWnd w) {
    QWidget* o = OuterWidget(w);
    if (!o) return {};
    // Right and bottom are exclusive: a widget at (100, 50) of 200 by 80 gives 100, 50, 300, 130.
    // For a top-level window this is the area inside the system's title bar and borders.
    QPoint tl = o->mapToGlobal(QPoint(0, 0));
    return Rect{tl.x(), tl.y(), tl.x() + o->width(), tl.y() + o->height()};
}

Point ClientToScreen(HWnd w, Point p) {
    if (!IsLive(w) || !w->widget) return p;
    QPoint g = w->widget->mapToGlobal(QPoint(p.x, p.y));
    return Point{g.x(), g.y()};
}

Point ScreenToClient(HWnd w, Point p) {
    if (!IsLive(w) || !w->widget) return p;
    QPoint l = w->widget->mapFromGlobal(QPoint(p.x, p.y));
    return Point{l.x(), l.y()};
}

void BringWindowToTop(HWnd w) {
    if (QWidget* o = OuterWidget(w);
        o && (!w->frame || QGuiApplication::platformName() != "offscreen"))
        o->raise();
}

bool EnableWindow(HWnd w, bool enable) {
    QWidget* o = OuterWidget(w);
    if (!o) return false;
    bool wasDisabled = !o->isEnabled();
    // No change means no Enable message. The result tells whether the window was disabled before
    // the call.
    if (wasDisabled == !enable) return wasDisabled;
    // The windows it owns stay as they are, as on the original platform (Qt
    // would disable them with it, child windows being child widgets).
    std::vector<QPointer<QWidget>> owned;
    // Collected before the change, because afterwards nobody could tell which owned windows had
    // been enabled on their own account. The guarded pointers allow for one vanishing in between.
    if (!enable)
        for (QObject* child : o->children())
            if (auto* cw = qobject_cast<QWidget*>(child); cw && cw->isWindow() && cw->isEnabled())
                owned.emplace_back(cw);
    o->setEnabled(enable);
    for (const QPointer<QWidget>& cw : owned)
        if (cw) cw->setEnabled(true);
    SendMessage(w, Msg::Enable, enable, 0);
    return wasDisabled;
}

bool IsWindowEnabled(HWnd w) {
    QWidget* o = OuterWidget(w);
    return o && o->isEnabled();
}

Rect ScreenRect() {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return Rect{0, 0, 1024, 768};
    QRect g = s->geometry();
    // Computed from the width because QRect::right() is one less than the exclusive edge used
    // here: 0 + 1920 is 1920, where right() gives 1919.
    return Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

// --- painting ------------------------------------------------------------------

void InvalidateRect(HWnd w, const Rect* rect, bool erase) {
    // Marks an area for painting and returns; the paint comes later from the event loop, or at
    // once through UpdateWindow. A null rectangle means the whole widget.
    if (!IsLive(w) || !w->widget) return;
    QRect r =
        rect ? QRect(rect->left, rect->top, rect->Width(), rect->Height()) : w->widget->rect();
    if (w->control != ControlType::None) {
        // A control asks its parent for its colours each time it is drawn anew.
        ApplyControlColors(w);
        w->widget->update();
        return;
    }
    w->pending += r;
    // Requests add up: a later call without erase does not withdraw an earlier one with it.
    if (erase) w->eraseNeeded = true;
    w->widget->update(r);
}

void UpdateWindow(HWnd w) {
    if (!IsLive(w) || !w->widget) return;
    if (w->control != ControlType::None) {
        w->widget->repaint();
        return;
    }
    // Paints now if something is pending and the widget can show it. Otherwise the area stays
    // pending until it can.
    if (!w->pending.isEmpty() && w->widget->isVisible() && w->widget->updatesEnabled())
        w->widget->repaint(w->pending);
}

void ScrollWindow(HWnd w, int dx, int dy, const Rect* scroll) {
    // Moves pixels inside the surface and works out what needs fresh painting. Controls scroll
    // through Qt and are left out.
    if (!IsLive(w) || !w->widget || w->control != ControlType::None || (dx == 0 && dy == 0)) return;
    EnsureSurface(w);
    Rect c = ClientRectOf(w);
    Rect area = scroll ? scroll->Intersect(c) : c;
    if (area.IsEmpty()) return;
    QRect r(area.left, area.top, area.Width(), area.Height());
    // The source is copied first, since it overlaps the destination and would be overwritten while
    // being read.
    QImage part = w->surface.copy(r);
    {
        QPainter p(&w->surface);
        p.setClipRect(r);
        p.drawImage(r.topLeft() + QPoint(dx, dy), part);
    }
    // Scrolling rows 0 to 100 up by 10 leaves rows 90 to 100 without source pixels; those are the
    // exposed ones.
    QRegion exposed = QRegion(r) - QRegion(r.translated(dx, dy));
    // what was waiting to be painted moves along with the pixels
    QRegion moved = (w->pending & r).translated(dx, dy) & r;
    // In the same example, pending rows 50 to 60 become 40 to 50, and with the exposed strip the
    // procedure has to paint 40 to 50 and 90 to 100.
    w->pending = (w->pending - r) + moved + exposed;
    if (!exposed.isEmpty()) w->eraseNeeded = true;
    // The other rows already hold correct pixels in the surface. Marking them blit-only lets the
    // update below show them without asking the procedure.
    w->blitOnly += QRegion(r) - w->pending;
    w->widget->update(r);
}

void SetRedraw(HWnd w, bool on) {
    SendMessage(w, Msg::SetRedraw, on ? 1 : 0, 0);
}

void FillWithBrush(HDC dc, const Rect& r, const QBrush& brush) {
    if (!dc) return;
    QPainter& p = dc->Painter();
    // A patterned brush has to start at the device context's own origin to join up with
    // neighbouring fills. The painter's previous origin is put back afterwards.
    Point origin = dc->GetBrushOrg();
    QPoint saved = p.brushOrigin();
    p.setBrushOrigin(origin.x, origin.y);
    p.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), brush);
    p.setBrushOrigin(saved);
}

namespace {
// A window whose class keeps its device context finds the pen, brush, font,
// colours and mapping it left there; the clipping starts afresh each time.
bool HasClassDC(HWnd w) {
    return IsLive(w) && w->cls && (w->cls->style & CsClassDC);
}

void RestoreClassDC(HWnd w, DC* dc) {
    if (HasClassDC(w) && w->classDC) dc->SetState(*w->classDC);
}

void KeepClassDC(HWnd w, DC* dc) {
    if (!HasClassDC(w)) return;
    DCState st = dc->State();
    // A clip belongs to one paint; kept, it would cut off the next one, which may cover another
    // area.
    st.clip.reset();
    w->classDC = st;
}
} // namespace

HDC BeginPaint(HWnd w, PaintStruct& ps) {
    // Resetting the structure first also ends a device context left in it from earlier use.
    ps = PaintStruct{};
    if (!IsLive(w) || !w->widget) return nullptr;
    // Procedures of a control draw on the overlay, not over Qt's own pixels, and have no pending
    // region, so the whole client area is reported.
    if (w->control != ControlType::None) {
        ps.dc = std::make_unique<DC>(&EnsureOverlay(w));
        ps.hdc = ps.dc.get();
        ps.paint = ClientRectOf(w);
        return ps.hdc;
    }
    EnsureSurface(w);
    QRegion region;
    if (w->inPaint) {
        region = w->paintRegion;
        ps.erase = w->paintErase;
        // Cleared once handed out, so a second BeginPaint within the same Paint message does not
        // erase what was just drawn.
        w->paintErase = false;
    } else {
        // Painting outside a paint event: what is marked, shown at once after.
        region = w->pending;
        ps.erase = w->eraseNeeded;
        w->pending = QRegion();
        w->eraseNeeded = false;
        // The pixels are about to be valid in the surface, so the paint event requested by the
        // next line need only show them.
        w->blitOnly += region;
        w->widget->update(region.boundingRect());
    }
    QRect b = region.boundingRect();
    ps.paint = Rect{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    ps.dc = std::make_unique<DC>(&w->surface);
    ps.hdc = ps.dc.get();
    RestoreClassDC(w, ps.dc.get());
    // Applied after the class state was restored, and by intersection, so drawing cannot leave the
    // area being painted.
    ps.dc->Painter().setClipRegion(region, Qt::IntersectClip);
    // Afterwards erase means "still to be done": it is cleared when the procedure erased the
    // background and stays true when it answered 0.
    if (ps.erase)
        ps.erase = SendMessage(w, Msg::EraseBackground, reinterpret_cast<WParam>(ps.hdc), 0) == 0;
    return ps.hdc;
}

void EndPaint(HWnd w, PaintStruct& ps) {
    // The state is read before the device context goes. Destroying it also finishes painting on
    // the image, which must happen before the image is shown.
    if (ps.dc) KeepClassDC(w, ps.dc.get());
    ps.dc.reset();
    ps.hdc = nullptr;
    if (IsLive(w) && w->control != ControlType::None && w->widget) w->widget->update();
}

namespace {
// Owns the device contexts given out by GetDC until ReleaseDC, with the window each was made for.
// Several may be open at a time.
std::unordered_map<HDC, std::pair<HWnd, std::unique_ptr<DC>>>& WindowDCs() {
    static std::unordered_map<HDC, std::pair<HWnd, std::unique_ptr<DC>>> dcs;
    return dcs;
}
QImage& ScratchImage() {
    static QImage image(1, 1, QImage::Format_RGB32);
    return image;
}
} // namespace

HDC GetDC(HWnd w) {
    if (!IsLive(w) || !w->widget) return nullptr;
    std::unique_ptr<DC> dc;
    if (w->control != ControlType::None) {
        dc = std::make_unique<DC>(&EnsureOverlay(w));
    } else if (w->inPaint) {
        // the surface is being painted already; this drawing is not kept
        ScratchImage() = QImage(w->widget->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        dc = std::make_unique<DC>(&ScratchImage());
    } else {
        EnsureSurface(w);
        dc = std::make_unique<DC>(&w->surface);
    }
    RestoreClassDC(w, dc.get());
    HDC h = dc.get();
    WindowDCs()[h] = {w, std::move(dc)};
    return h;
}

void ReleaseDC(HWnd w, HDC dc) {
    auto it = WindowDCs().find(dc);
    if (it == WindowDCs().end()) return;
    // Uses the window recorded by GetDC, so the kept state goes to the right place whatever handle
    // the caller passes.
    KeepClassDC(it->second.first, it->second.second.get());
    it->second.second.reset();
    WindowDCs().erase(it);
    if (IsLive(w) && w->widget) {
        // Drawing may have touched any part, so the whole widget is shown again from the surface.
        // Pending areas are excepted and still go to the procedure.
        if (w->control == ControlType::None) w->blitOnly += QRegion(w->widget->rect()) - w->pending;
        w->widget->update();
    }
}

// --- focus, capture --------------------------------------------------------------

HWnd GetFocus() {
    // Qt's answer comes first. The remembered window fills in when Qt has no focus widget, or one
    // that belongs to no live window of ours.
    if (QWidget* f = QApplication::focusWidget()) {
        if (HWnd w = WindowOf(f)) return KeyWindow(w);
    }
    return IsLive(g_fallbackFocus) ? g_fallbackFocus : nullptr;
}

HWnd SetFocus(HWnd w) {
    HWnd previous = GetFocus();
    if (!w) {
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        g_fallbackFocus = nullptr;
        return previous;
    }
    if (!IsLive(w) || !w->widget) return previous;
    QWidget* target = w->widget;
    if (target->focusProxy()) target = target->focusProxy();
    QWidget* top = target->window();
    if (top && top->isVisible() && !top->isActiveWindow()) top->activateWindow();
    // Set before Qt is asked, so GetFocus names this window even when Qt cannot give it the focus
    // yet.
    g_fallbackFocus = w;
    if (!target->hasFocus()) {
        // Compared below: if the count rises during setFocus, Qt delivered a focus-in and the
        // messages have been sent already.
        const unsigned focusIns = g_focusIns;
        target->setFocus(Qt::OtherFocusReason);
        // (when Qt delivered the change and a procedure moved the focus on at
        // once, that move stands)
        if (!target->hasFocus() && g_focusIns == focusIns && g_lastFocus != w) {
            // the window is not active (hidden or in the background): the
            // procedures still hear of the change, as the program expects
            HWnd old = g_lastFocus && IsLive(g_lastFocus) ? g_lastFocus : nullptr;
            // Updated before the messages, so a procedure that calls SetFocus from inside one of
            // them sees the new state. The loser hears KillFocus first, then the winner SetFocus,
            // as when Qt delivers the change.
            g_lastFocus = w;
            if (old) SendMessage(old, Msg::KillFocus, reinterpret_cast<WParam>(w), 0);
            SendMessage(w, Msg::SetFocus, reinterpret_cast<WParam>(old), 0);
        }
    }
    return previous;
}

HWnd SetCapture(HWnd w) {
    HWnd previous = IsLive(g_capture) ? g_capture : nullptr;
    if (!IsLive(w) || !w->widget) return previous;
    // The old grab is released before the new one is taken, and not at all when the window already
    // has the capture.
    if (previous && previous != w && previous->widget) previous->widget->releaseMouse();
    g_capture = w;
    w->widget->grabMouse();
    return previous;
}

bool ReleaseCapture() {
    // A window that died with the capture has nothing to release; the handle is forgotten either
    // way.
    if (IsLive(g_capture) && g_capture->widget) g_capture->widget->releaseMouse();
    g_capture = nullptr;
    return true;
}

HWnd GetCapture() {
    return IsLive(g_capture) ? g_capture : nullptr;
}

HWnd SetActiveWindow(HWnd w) {
    HWnd previous = GetActiveWindow();
    HWnd top = GetTopLevel(w);
    if (top && top->frame) {
        if (QGuiApplication::platformName() != "offscreen") top->frame->raise();
        top->frame->activateWindow();
    }
    return previous;
}

HWnd GetActiveWindow() {
    QWidget* a = QApplication::activeWindow();
    return a ? WindowOf(a) : nullptr;
}

// --- timers ----------------------------------------------------------------------

bool SetTimer(HWnd w, unsigned id, unsigned ms) {
    if (!IsLive(w)) return false;
    // A reference into the map: a known id finds its timer and is just restarted with the new
    // interval, without a second connection.
    QTimer*& t = w->timers[id];
    if (!t) {
        // The timer belongs to the anchor, not to the window, so DestroyWindow and KillTimer are
        // what end it.
        t = new QTimer(&Anchor());
        QObject::connect(t, &QTimer::timeout, &Anchor(), [w, id] {
            if (IsLive(w)) SendMessage(w, Msg::Timer, id, 0);
        });
    }
    // An interval of 0 would fire on each pass of the event loop, so the shortest is 1
    // millisecond.
    t->start(static_cast<int>(std::max(1u, ms)));
    return true;
}

bool KillTimer(HWnd w, unsigned id) {
    if (!IsLive(w)) return false;
    auto it = w->timers.find(id);
    if (it == w->timers.end()) return false;
    it->second->stop();
    it->second->deleteLater(); // KillTimer is often called from the timer's own message
    w->timers.erase(it);
    return true;
}

// --- scroll bars -------------------------------------------------------------------

namespace {

unsigned CodeOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return SbLineDown;
    case QAbstractSlider::SliderSingleStepSub:
        return SbLineUp;
    case QAbstractSlider::SliderPageStepAdd:
        return SbPageDown;
    case QAbstractSlider::SliderPageStepSub:
        return SbPageUp;
    case QAbstractSlider::SliderToMinimum:
        return SbTop;
    case QAbstractSlider::SliderToMaximum:
        return SbBottom;
    case QAbstractSlider::SliderMove:
        return SbThumbTrack;
    default:
        return SbEndScroll;
    }
}

} // namespace

// Scroll bars report actions and leave moving the thumb to the program.
void ConnectScrollBar(QScrollBar* bar, HWnd target, Msg msg, HWnd control) {
    // Tracking makes Qt report the thumb while it is being dragged, which becomes SbThumbTrack.
    bar->setTracking(true);
    QObject::connect(
        bar, &QAbstractSlider::actionTriggered, bar, [bar, target, msg, control](int action) {
            if (!IsLive(target)) return;
            unsigned code = CodeOf(action);
            // When this signal comes, Qt has already moved the slider position but not yet the
            // value. With value 10 and a step of 1, pos is 11 and value() is still 10.
            int pos = bar->sliderPosition();
            // Putting the position back to 10 cancels Qt's own step. The program moves the bar
            // itself, usually by SetScrollPos from its handler.
            if (code != SbThumbTrack) bar->setSliderPosition(bar->value());
            SendMessage(target, msg, MakeWParam(code, static_cast<unsigned>(pos)),
                        ToLParam(control));
            // A click on an arrow or the trough is complete in itself and ends here. A drag ends
            // when the slider is released.
            if (code != SbThumbTrack && IsLive(target))
                SendMessage(target, msg, MakeWParam(SbEndScroll, 0), ToLParam(control));
        });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar, target, msg, control] {
        if (!IsLive(target)) return;
        int pos = bar->sliderPosition();
        SendMessage(target, msg, MakeWParam(SbThumbPosition, static_cast<unsigned>(pos)),
                    ToLParam(control));
        if (IsLive(target)) SendMessage(target, msg, MakeWParam(SbEndScroll, 0), ToLParam(control));
    });
}

namespace {

QScrollBar* BarOf(HWnd w, int bar, bool create) {
    // Finds a scroll bar by number: SbCtl is the control itself, the other two are bars at a class
    // window's edges, made on first need. Null means there is none, and callers treat that as
    // nothing to do.
    if (!IsLive(w) || !w->widget) return nullptr;
    if (bar == SbCtl)
        return w->control == ControlType::ScrollBar ? static_cast<QScrollBar*>(w->widget.data())
                                                    : nullptr;
    if (bar != SbHorz && bar != SbVert) return nullptr;
    if (w->control != ControlType::None) return nullptr;
    auto& b = w->bars[bar];
    if (!b.bar && create) {
        b.bar = new QScrollBar(bar == SbVert ? Qt::Vertical : Qt::Horizontal, w->widget);
        // A click on a window's bar must leave the keyboard focus with the window.
        b.bar->setFocusPolicy(Qt::NoFocus);
        b.bar->hide();
        ConnectScrollBar(b.bar, w, bar == SbVert ? Msg::VScroll : Msg::HScroll, nullptr);
    }
    return b.bar;
}

void SetBarShown(HWnd w, int bar, bool shown) {
    auto& b = w->bars[bar];
    if (b.shown == shown) return;
    b.shown = shown;
    LayoutBars(w);
    // A bar appearing or going changes the client area, so the procedure is told. It may destroy
    // the window in response, which is why both callers do this last.
    SendSize(w);
}

} // namespace

void SetScrollRange(HWnd w, int bar, int min, int max, bool) {
    if (bar == SbBoth) {
        SetScrollRange(w, SbHorz, min, max);
        SetScrollRange(w, SbVert, min, max);
        return;
    }
    // An empty range is no reason to create a bar, though an existing one still takes the new
    // range and is then hidden.
    QScrollBar* b = BarOf(w, bar, min != max);
    if (!b) return;
    if (max < min) std::swap(min, max);
    // A change made by the program should not come back to it as a scroll signal.
    QSignalBlocker block(b);
    b->setRange(min, max);
    int page = bar == SbCtl ? 0 : w->bars[bar].page;
    // Without a page set by the program, a tenth of the range is used: 0 to 100 pages by 10, and 0
    // to 5 by 1, since the division gives 0.
    b->setPageStep(page > 0 ? page : std::max(1, (max - min) / 10));
    if (bar != SbCtl) SetBarShown(w, bar, min != max);
}

void GetScrollRange(HWnd w, int bar, int* min, int* max) {
    int lo = 0, hi = 0;
    if (QScrollBar* b = BarOf(w, bar, false)) {
        lo = b->minimum();
        hi = b->maximum();
    }
    // Either pointer may be null. A missing bar reads as 0 to 0.
    if (min) *min = lo;
    if (max) *max = hi;
}

int SetScrollPos(HWnd w, int bar, int pos, bool) {
    QScrollBar* b = BarOf(w, bar, false);
    if (!b) return 0;
    int previous = b->value();
    QSignalBlocker block(b);
    // Qt limits the position to the range, so the range has to be set before a position beyond the
    // old one. The return value is the old position.
    b->setValue(pos);
    return previous;
}

int GetScrollPos(HWnd w, int bar) {
    QScrollBar* b = BarOf(w, bar, false);
    return b ? b->value() : 0;
}

void ShowScrollBar(HWnd w, int bar, bool show) {
    if (bar == SbBoth) {
        ShowScrollBar(w, SbHorz, show);
        ShowScrollBar(w, SbVert, show);
        return;
    }
    if (bar == SbCtl) {
        ShowWindow(w, show ? SwShow : SwHide);
        return;
    }
    // Hiding a bar that was not created yet stops here instead of creating it first.
    if (!BarOf(w, bar, show)) return;
    SetBarShown(w, bar, show);
}

void SetScrollPage(HWnd w, int bar, int page) {
    if (QScrollBar* b = BarOf(w, bar, false)) b->setPageStep(std::max(1, page));
    // Kept even while there is no bar, so a page set early is picked up when SetScrollRange
    // creates it.
    if (IsLive(w) && (bar == SbHorz || bar == SbVert)) w->bars[bar].page = page;
}

bool HasScrollBar(HWnd w, int bar) {
    if (!IsLive(w) || (bar != SbHorz && bar != SbVert)) return false;
    return w->bars[bar].shown;
}

void BroadcastWinIniChange(const char* section) {
    // Walks a copy of the list, as a procedure may open or close windows while it reacts; those
    // closed meanwhile are skipped.
    for (HWnd w : LiveTopLevels())
        if (IsLive(w)) SendMessage(w, Msg::WinIniChange, 0, reinterpret_cast<LParam>(section));
}

// --- beep -----------------------------------------------------------------------------

void MessageBeep(unsigned) {
    Beep();
}

} // namespace plat
