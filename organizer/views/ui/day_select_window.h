#pragma once
// The window class "DAYSELECT": the month grid inside dialogs. Its date
// state and the multi-day list live in DaySelectGlobals() (day_select.h).

#include "platform/user/window.h"

namespace qln {

// Paints the grid and turns left clicks into days; a single-day pick goes to
// the parent as a command message: wParam the control id, lParam the day.
plat::LResult DAYSELECTWNDPROC(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// Registers the class (string 1130) with its light gray background.
bool RegisterDaySelectClass();

} // namespace qln
