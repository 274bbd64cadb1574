#pragma once
// Key codes of key-down messages and accelerators. Letters and digits are their
// upper-case ASCII codes; the rest follow the original platform's numbering so
// that recorded key codes keep their meaning.

namespace plat {

enum Key : unsigned {
    KeyBack = 0x08,
    KeyTab = 0x09,
    KeyReturn = 0x0D,
    KeyShift = 0x10,
    KeyControl = 0x11,
    KeyAlt = 0x12,
    KeyEscape = 0x1B,
    KeySpace = 0x20,
    KeyPageUp = 0x21,
    KeyPageDown = 0x22,
    KeyEnd = 0x23,
    KeyHome = 0x24,
    KeyLeft = 0x25,
    KeyUp = 0x26,
    KeyRight = 0x27,
    KeyDown = 0x28,
    KeyInsert = 0x2D,
    KeyDelete = 0x2E,
    Key0 = 0x30,
    KeyA = 0x41,
    KeyF1 = 0x70, // F1 + n - 1 up to F24
};

// Whether a modifier key (KeyShift, KeyControl, KeyAlt) is held down now, as
// the last key or mouse event reported it.
bool IsKeyHeld(unsigned key);

} // namespace plat
