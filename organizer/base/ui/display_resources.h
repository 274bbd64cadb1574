#pragma once
// The brushes, fonts, cursors, accelerators and measures made at start-up
// for the display and shared by every window of the program: the main window's and
// the views' backgrounds and fills, the normal, struck-out and bold fonts.
// One instance, filled by the shell at start-up, kept to the end.

#include "organizer/base/layout.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"

#include <QBrush>
#include <QFont>

namespace qln {

struct DisplayResources {
    QBrush mainBackground, calendarBackground, fillA, calendarFill, lightYellow, lightCyan,
        taskBackground, taskFill;
    bool colour = true;
    QFont normalFont, strikeFont, boldFont;
    int normalFontHeight = 0;
    plat::HCursor arrow = nullptr, hourglass = nullptr;
    plat::HCursor cursors[7] = {}; // the program's cursors 1-4, 17, 18, 19
    plat::HIcon icon = nullptr;
    plat::HAccel accel = nullptr;
    DisplayMetrics metrics; // of the system font and the window frame
};

DisplayResources& Display();

} // namespace qln
