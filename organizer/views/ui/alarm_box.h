#pragma once
// The "Alarm" box (template 1024) over the alarms due now, and the control
// class "ALARMPAINT" that sweeps the word "Alarm" across it with a beep a step.

#include "organizer/schedule/schedule_days.h"
#include "organizer/views/alarms.h"
#include "platform/user/window.h"

#include <functional>

namespace qln {

plat::LResult ALARMDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult ALARMPAINTWNDPROC(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// Runs the box modally over the main window, marking the alarms snoozed or
// deleted; timer `timerId` of `calendar` is stopped while it is open and
// started again with 60000 ms when it closes.
void RunAlarmBox(plat::HWnd calendar, unsigned timerId, AlarmCheck& check);

// The calendar window's timer tick: CheckAlarms with the box; `redrawIcons`
// runs after marks were written while the view shows today.
void AlarmTimerTick(plat::HWnd calendar, unsigned timerId, ScheduleDays& days, bool viewShowsToday,
                    const std::function<void()>& redrawIcons);

} // namespace qln
