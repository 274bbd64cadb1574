#pragma once
// Keys as a keyboard types them: through the window system to a top-level
// window, so that Qt offers the shortcut override to the focus widget and then
// delivers the press to whichever widget has the focus by then, as on a real
// display. (QTest's widget overloads hand both to one widget and so hide what
// happens when a procedure moves the focus while it handles the key.)

#include "platform/user/window.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace displaykeys {

// Presses and releases `key` (with `mods`, each pressed first as its own key)
// on the top-level window of `w`, then lets posted work run.
inline void Press(plat::HWnd w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* widget = plat::WidgetOf(w);
    QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
    if (!window) {
        ADD_FAILURE() << "no window on the display to type into";
        return;
    }
    QTest::keyClick(window, key, mods);
    QApplication::processEvents();
    QApplication::processEvents();
}

// The control id of the window that has the focus (0 for a window without one).
inline int FocusId() {
    plat::HWnd f = plat::GetFocus();
    return f ? plat::GetDlgCtrlID(f) : -1;
}

} // namespace displaykeys
