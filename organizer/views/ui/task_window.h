#pragma once
// The task view's window (class "TODO"): the day page of the current task
// day, its daily task list on the left and the master task list on the
// right, typed into through one edit control, TaskEntry (730), that moves
// from row to row.

#include "organizer/base/menu_context.h"
#include "organizer/views/task_page.h"
#include "organizer/views/task_rows.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/clock.h"
#include "platform/user/window.h"

#include <array>
#include <optional>

namespace qln {

plat::LResult TODOWNDPROC(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// What the shell asks of the window.
// Entering the view: today, or the day carried over by another view.
void EnterTask(std::optional<plat::TimeValue> carried);
// Leaving it (or the program ending in it): TaskEntry's text committed and
// the task day written back.
void SaveTaskWindowDay();
// The task day read again from its file (the files changed under it: a
// recurrence, a forward), TaskEntry back on the first daily row.
void ReloadTaskWindowDay();
// The task view's own commands from the menu: 393-396 and 385 on
// TaskEntry's row, the sorts 363-370, 372 and 373. False for any other.
bool TaskViewCommand(unsigned command);
void FillTaskMenuContext(MenuContext& context);
// The "Predefined Tasks" list read again from its file.
void RefillPredefinedTasks();

// One list painted (its rows from the first visible one while their boxes fit).
void RedrawDailyList(plat::DC& dc);
void RedrawMasterList(plat::DC& dc);
// TaskEntry on the first row of the daily list, scrolled to its top, showing
// that row (after a change of day).
void ResetTaskEntry();

// Where the window's rows lie and where TaskEntry sits.
struct TaskWindowView {
    TaskGeometry geometry;
    TaskLayout layout;
    std::array<InfoKey, kTaskLists> infoKeys{};
    plat::HWnd entry = nullptr;
};
TaskWindowView CurrentTaskView();

} // namespace qln
