#pragma once
// The window procedures of the organizer's window classes. The shell owns
// the main window's; each view's procedure belongs to the subsystem that
// draws the view (placeholder_procs.cpp holds the ones still to come;
// CALENDARWNDPROC, TODOWNDPROC, ICONWNDPROC and ALARMPAINTWNDPROC are the
// views' own, in calendar_window.h, task_window.h, icon_strip_window.h and
// alarm_box.h, REPORTWNDPROC the
// reports', in report_window.h).

#include "platform/user/window.h"

namespace qln {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

LResult CARDFILEWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp);
LResult PINWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp);
LResult DAYSELECTWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp);
LResult BAR1WNDPROC(HWnd w, Msg msg, WParam wp, LParam lp);
LResult FONTSAMPLEWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp);
LResult FONTSELECTWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp);
LResult COMPLETEWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp);

// The subclass procedure of CardEdit (the card stack window's).
LResult CARDWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp);

} // namespace qln
