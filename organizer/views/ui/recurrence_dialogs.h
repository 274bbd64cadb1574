#pragma once
// The dialogs that define recurring events, calls and tasks (commands
// 342-344, 350-355) and the one that deletes a definition (360-362, template
// 1029). They sit with the day selector they use; the rules, the walks and the
// lists are the schedule's (organizer/schedule/recurrence.h), the calendar's
// insertion the views' (recurring_events.h).

#include "organizer/schedule/recurrence.h"
#include "organizer/schedule/task_lists.h"
#include "platform/user/window.h"

namespace qln {

// The definition dialogs: one procedure for templates 64-68 and 1013-1022,
// which fills and reads whichever of the shared fields a template holds.
plat::LResult RECURRENCEDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
// Template 1029.
plat::LResult DELETERECURRENCEDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp,
                                      plat::LParam lp);

// What the commands work on: the year files, the three lists and the task
// names, and the hooks of each kind's current day.
struct RecurrenceCommandContext {
    ScheduleDays* days = nullptr;
    RecurrenceLists* lists = nullptr;
    RecurrenceHooks calendarHooks; // events and calls: the calendar window's day
    RecurrenceHooks taskHooks;     // tasks: the task windows' day
};

// Runs command 342-344, 350-355 or 360-362: the dialog chain, then the walk.
// Returns the walk's result, or 0 when a dialog was cancelled.
int RunRecurrenceCommand(plat::HWnd owner, unsigned command, RecurrenceCommandContext& context);

} // namespace qln
