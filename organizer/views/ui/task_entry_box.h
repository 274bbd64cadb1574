#pragma once
// The task entry box of a task row: due date, priority, category, assignee
// and note (template 1005 for a daily row, 1004 for a master row).

#include "organizer/views/task_page.h"
#include "platform/user/window.h"

namespace qln {

// Modal, owned by `owner`. Until the box is built it shows nothing and the
// row stays as it is.
void OpenTaskEntryBox(plat::HWnd owner, TaskList list, int row);

} // namespace qln
