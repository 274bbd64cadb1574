// The state of the modifier keys.
#include "platform/user/keys.h"

#include <QGuiApplication>

namespace plat {

// Reads Qt's stored modifier set, not the keyboard itself; a code other than the three modifiers,
// such as KeyTab, gives false.
bool IsKeyHeld(unsigned key) {
    const Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
    switch (key) {
    case KeyShift:
        return m & Qt::ShiftModifier;
    case KeyControl:
        return m & Qt::ControlModifier;
    case KeyAlt:
        return m & Qt::AltModifier;
    default:
        return false;
    }
}

} // namespace plat
