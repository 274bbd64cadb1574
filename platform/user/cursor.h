#pragma once
// Cursors (standard ones and the program's own from cursors/<n>.png, with an
// optional cursors/<n>.hot holding "x y" of the hot spot), icons
// (icons/<n>.png), and the caret of windows that draw their own text.

#include "platform/user/window.h"

#include <QCursor>
#include <QPixmap>

namespace plat {

enum class StandardCursor { Arrow, IBeam, Wait, Cross, UpArrow, SizeWE, SizeNS, SizeAll, No };

struct Cursor {
    QCursor cursor;
};
struct Icon {
    QPixmap pixmap;
};

HCursor LoadCursor(StandardCursor which);
// The program's cursor `id`; nullptr when the resource is missing or unreadable.
HCursor LoadCursorResource(int id);
// The program's cursor, or the standard one when it is missing.
HCursor LoadCursorOr(int id, StandardCursor fallback);
// Shows the cursor; returns the previous one. The hourglass holds over every
// window until another cursor is set.
HCursor SetCursor(HCursor cursor);
QCursor CursorOf(HCursor cursor);

// The program's icon `id`; nullptr when missing.
HIcon LoadIcon(int id);
QPixmap IconPixmapOf(HIcon icon);
// Draws an icon with its top left at a logical point of the DC; false when
// there is no icon.
bool DrawIcon(HDC dc, int x, int y, HIcon icon);

// The caret: one for the program, shown in the window that created it.
bool CreateCaret(HWnd w, int width, int height);
bool DestroyCaret();
bool SetCaretPos(int x, int y);
Point GetCaretPos();
bool ShowCaret(HWnd w);
bool HideCaret(HWnd w);
// For tests: whether the caret is there and shown (ignoring the blink).
bool CaretShown();

} // namespace plat
