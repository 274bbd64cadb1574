/*
 * Loads cursors and icons from built-in shapes or embedded files, applies the current cursor
 * through Qt, and simulates a single blinking text caret with a small child widget. Loaded cursors
 * and icons live in function-local maps that are not erased from here, so the handles given out
 * are pointers to map entries that stay valid as more are added. Cursor state is the current
 * handle plus a flag for an active wait override. Caret state is one global struct; creating a
 * caret replaces the previous one, and it stays hidden until ShowCaret brings its hide count to
 * zero.
 */
#include "platform/user/cursor.h"

#include "platform/kernel/resource_registry.h"
#include "platform/kernel/string_table.h"
#include "platform/user/window_impl.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>

#include <map>
#include <sstream>

namespace plat {
namespace {

// Gives nullopt both when the file is absent and when Qt cannot decode it, so callers handle one
// failure case.
std::optional<QPixmap> ResourcePixmap(const std::string& name) {
    auto bytes = FindEmbeddedFile(ResourceSet(), name);
    if (!bytes) return std::nullopt;
    QPixmap p;
    if (!p.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                        static_cast<uint>(bytes->size())))
        return std::nullopt;
    return p;
}

HCursor g_current = nullptr;
// True while this code has an override cursor pushed on Qt's stack; it keeps pushes and restores
// paired one to one.
bool g_override = false;

} // namespace

HCursor LoadCursor(StandardCursor which) {
    static std::map<StandardCursor, Cursor> cursors;
    auto it = cursors.find(which);
    if (it != cursors.end()) return &it->second;
    // Values the switch does not list keep this arrow shape.
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (which) {
    case StandardCursor::Arrow:
        shape = Qt::ArrowCursor;
        break;
    case StandardCursor::IBeam:
        shape = Qt::IBeamCursor;
        break;
    case StandardCursor::Wait:
        shape = Qt::WaitCursor;
        break;
    case StandardCursor::Cross:
        shape = Qt::CrossCursor;
        break;
    case StandardCursor::UpArrow:
        shape = Qt::UpArrowCursor;
        break;
    case StandardCursor::SizeWE:
        shape = Qt::SizeHorCursor;
        break;
    case StandardCursor::SizeNS:
        shape = Qt::SizeVerCursor;
        break;
    case StandardCursor::SizeAll:
        shape = Qt::SizeAllCursor;
        break;
    case StandardCursor::No:
        shape = Qt::ForbiddenCursor;
        break;
    }
    return &cursors.emplace(which, Cursor{QCursor(shape)}).first->second;
}

HCursor LoadCursorResource(int id) {
    static std::map<std::pair<std::string, int>, Cursor> cursors;
    // The resource set is part of the key, so the same id can name different images in different
    // sets.
    auto key = std::make_pair(ResourceSet(), id);
    if (auto it = cursors.find(key); it != cursors.end()) return &it->second;
    auto pixmap = ResourcePixmap("cursors/" + std::to_string(id) + ".png");
    // Failures are not cached, so a later call with the same id searches again.
    if (!pixmap) return nullptr;
    // The hotspot defaults to the image centre. An optional .hot file holds two integers, x then
    // y, used only if both lie inside the image: for a 32x32 image, "4 3" is accepted, while "40
    // 3" is dropped whole and leaves 16,16.
    int x = pixmap->width() / 2, y = pixmap->height() / 2;
    if (auto hot = FindEmbeddedFile(ResourceSet(), "cursors/" + std::to_string(id) + ".hot")) {
        std::istringstream in{std::string(*hot)};
        int hx = 0, hy = 0;
        if (in >> hx >> hy && hx >= 0 && hy >= 0 && hx < pixmap->width() && hy < pixmap->height()) {
            x = hx;
            y = hy;
        }
    }
    return &cursors.emplace(key, Cursor{QCursor(*pixmap, x, y)}).first->second;
}

HCursor LoadCursorOr(int id, StandardCursor fallback) {
    HCursor c = LoadCursorResource(id);
    return c ? c : LoadCursor(fallback);
}

QCursor CursorOf(HCursor cursor) {
    return cursor ? cursor->cursor : QCursor(Qt::ArrowCursor);
}

// Returns the previous handle so a caller can put it back later. A wait cursor is applied
// application-wide as an override and leaves the widgets' own cursors alone; any other value, null
// included, first lifts that override and then sets the cursor on one window's widget.
HCursor SetCursor(HCursor cursor) {
    HCursor previous = g_current;
    g_current = cursor;
    bool wait = cursor && cursor->cursor.shape() == Qt::WaitCursor;
    if (wait) {
        // Repeated wait calls must not push again, because a single restore undoes only one push.
        if (!g_override) QApplication::setOverrideCursor(cursor->cursor);
        g_override = true;
        return previous;
    }
    if (g_override) {
        QApplication::restoreOverrideCursor();
        g_override = false;
    }
    HWnd w = CursorWindow();
    // With no cursor window reported, the window under the pointer is used instead.
    if (!w)
        if (QWidget* under = QApplication::widgetAt(QCursor::pos())) w = WindowOf(under);
    if (w && w->widget) w->widget->setCursor(CursorOf(cursor));
    return previous;
}

HIcon LoadIcon(int id) {
    static std::map<std::pair<std::string, int>, Icon> icons;
    auto key = std::make_pair(ResourceSet(), id);
    if (auto it = icons.find(key); it != icons.end()) return &it->second;
    auto pixmap = ResourcePixmap("icons/" + std::to_string(id) + ".png");
    if (!pixmap) return nullptr;
    return &icons.emplace(key, Icon{*pixmap}).first->second;
}

QPixmap IconPixmapOf(HIcon icon) {
    return icon ? icon->pixmap : QPixmap();
}

bool DrawIcon(HDC dc, int x, int y, HIcon icon) {
    if (!dc || !icon || icon->pixmap.isNull()) return false;
    // Only the position is converted from logical to device units; no target size is passed for
    // the pixmap.
    Point at = dc->LPtoDP(Point{x, y});
    dc->Painter().drawPixmap(at.x, at.y, icon->pixmap);
    return true;
}

// --- caret --------------------------------------------------------------------

namespace {

struct Caret {
    HWnd window = nullptr;
    QWidget* box = nullptr;
    QTimer* blink = nullptr;
    // Shown at zero or below. Two HideCaret calls on a visible caret raise this to 2, so two
    // ShowCaret calls are needed to bring it back.
    int hidden = 1; // created hidden; ShowCaret counts down
    Point pos;
};
Caret g_caret;

// Applies position and hide count to the widget. Restarting the timer on each call keeps a caret
// that has just moved solid for a full interval before it blinks.
void UpdateCaret() {
    if (!g_caret.box) return;
    bool show = g_caret.hidden <= 0;
    g_caret.box->move(g_caret.pos.x, g_caret.pos.y);
    g_caret.box->setVisible(show);
    if (show)
        g_caret.blink->start();
    else
        g_caret.blink->stop();
}

} // namespace

bool CreateCaret(HWnd w, int width, int height) {
    // Runs before the window is checked, so a failed call still removes the old caret.
    DestroyCaret();
    QWidget* widget = WidgetOf(w);
    if (!widget) return false;
    g_caret.window = w;
    g_caret.box = new QWidget(widget);
    // Lets mouse clicks on the caret reach the widget beneath it.
    g_caret.box->setAttribute(Qt::WA_TransparentForMouseEvents);
    g_caret.box->setAutoFillBackground(true);
    QPalette p = g_caret.box->palette();
    p.setColor(QPalette::Window, Qt::black);
    g_caret.box->setPalette(p);
    g_caret.box->resize(std::max(1, width), std::max(1, height));
    // Parented to the box, so deleting the box also ends the timer.
    g_caret.blink = new QTimer(g_caret.box);
    // The flash time covers a full on and off cycle, so each toggle takes half: 1000 ms gives 500
    // ms. The floor is 100 ms.
    g_caret.blink->setInterval(std::max(100, QApplication::cursorFlashTime() / 2));
    QObject::connect(g_caret.blink, &QTimer::timeout, g_caret.box,
                     [] { g_caret.box->setVisible(!g_caret.box->isVisible()); });
    g_caret.hidden = 1;
    g_caret.pos = {};
    UpdateCaret();
    return true;
}

bool DestroyCaret() {
    if (!g_caret.box) return false;
    // The box is a child of the window's widget and Qt deletes children with their parent, so it
    // is deleted here only while the window still exists. The state is reset in both cases.
    if (IsWindow(g_caret.window)) delete g_caret.box;
    g_caret = Caret{};
    return true;
}

bool SetCaretPos(int x, int y) {
    if (!g_caret.box || !IsWindow(g_caret.window)) return false;
    g_caret.pos = {x, y};
    UpdateCaret();
    return true;
}

Point GetCaretPos() {
    return g_caret.pos;
}

// A null window means whichever window owns the caret; a different window is refused.
bool ShowCaret(HWnd w) {
    if (!g_caret.box || !IsWindow(g_caret.window) || (w && w != g_caret.window)) return false;
    // The count stops at zero, so extra calls do not build up credit against a later HideCaret.
    if (g_caret.hidden > 0) --g_caret.hidden;
    UpdateCaret();
    return true;
}

bool HideCaret(HWnd w) {
    if (!g_caret.box || !IsWindow(g_caret.window) || (w && w != g_caret.window)) return false;
    ++g_caret.hidden;
    UpdateCaret();
    return true;
}

// Reports the hide count, not the blink phase, so it stays true while the box is momentarily
// invisible between blinks.
bool CaretShown() {
    return g_caret.box && IsWindow(g_caret.window) && g_caret.hidden <= 0;
}

} // namespace plat
