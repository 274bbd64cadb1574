#pragma once
// The icon strip (class "ICON"): the clock, the view buttons and the Run and
// Dial buttons down the main window's right edge. Its timer redraws the clock
// every minute and starts the day change at midnight through a hook the
// shell sets, since the change reaches every view.

#include "platform/user/window.h"

#include <functional>

namespace qln {

plat::LResult ICONWNDPROC(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// What the day change does; called at most once per date from timer 2.
void SetDayChangeHook(std::function<void()> dayChange);

} // namespace qln
