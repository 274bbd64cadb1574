#pragma once
// The task entry boxes of a task row ("Daily Task Entry Box", template 1005;
// "Master Task Entry Box", template 1004) and the category and assign set-up
// they open (template 1006).

#include "organizer/schedule/task_lists.h"
#include "organizer/views/task_entry.h"
#include "platform/user/window.h"

namespace qln {

plat::LResult DAILYTASKDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult MASTERTASKDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult CATEGORYDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// Runs the box of the row modally over `owner` (the main window); OK stores
// the details into the row and the names into `names`. Returns 1 after OK, 0
// after Cancel, -1 when the box could not be made. The caller repaints the
// row and, for the list its TaskEntry is in, reloads the entry's title.
int OpenTaskEntryBox(plat::HWnd owner, TaskEntryRow row, TaskNames& names);
int OpenTaskEntryBox(plat::HWnd owner, TaskDay& day, int row, TaskNames& names);
int OpenTaskEntryBox(plat::HWnd owner, MasterTasks& master, int row, TaskNames& names);

// The set-up over `owner`: 1 after OK (the shown list written), 0 after Cancel.
int RunCategorySetup(plat::HWnd owner, TaskNames& names);

} // namespace qln
