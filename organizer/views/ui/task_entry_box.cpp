/*
 * Takes an owner, a list and a row and leaves all three untouched.
 */
#include "organizer/views/ui/task_entry_box.h"

namespace qln {

void OpenTaskEntryBox(plat::HWnd owner, TaskList list, int row) {
    (void)owner;
    (void)list;
    (void)row;
}

} // namespace qln
