#pragma once
// The task window's one-item clipboard apart from the window: a whole task
// (entry with its note, record and header byte) copied, cut, deleted, pasted
// into either list and cleared, with the pop-up menu's item states.

#include "organizer/views/task_rows.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qln {

struct TaskBuffer {
    bool full = false;
    std::string entry; // title, TAB and note
    TodoStruct task{};
    std::uint8_t header = 0;
};

// A row as the clipboard commands see it: its list, its index, and whether it
// lies within the list's visible rows and slot count (the others only beep).
struct TaskTarget {
    TaskRows rows;
    TaskList list = TaskList::Daily;
    int row = 0;
    bool shown = true;
};

struct TaskPopupItems {
    bool cut = false, copy = false, paste = false, remove = true, clear = false;
};
TaskPopupItems TaskPopupItemsFor(const TaskBuffer& buffer);
// The pop-up opens on a shown row whose header byte is not 0, or while the
// buffer is full.
bool TaskPopupOpens(const TaskBuffer& buffer, const TaskTarget& target);

// Copy (394): a beep when the buffer is full or the row is not shown; a row
// with TaskUsed goes into the buffer. True when it did.
bool CopyTask(TaskBuffer& buffer, const TaskTarget& target);
// Delete (396): the row emptied (header 0, record reset, entry cleared); a
// row not shown only beeps. True when it was emptied.
bool DeleteTask(const TaskTarget& target);
// Cut (393): Copy, then Delete. True when the row was taken.
bool CutTask(TaskBuffer& buffer, const TaskTarget& target);
// Paste (395): a row not shown beeps; a used row asks 759 (No: nothing);
// text area + buffer + 3 (daily) or 10 (master) must stay below the list's
// capacity, else 1046 with `dateStamp`. The row then holds the buffer's
// entry and record, marked TaskUsed with the copied TaskHasNote and
// TaskDetails (a checked-off task comes unchecked), and the buffer is empty.
bool PasteTask(TaskBuffer& buffer, const TaskTarget& target, std::string_view dateStamp);
// Clear buffer (385): while full, 886 asks; Yes empties it. True when emptied.
bool ClearTaskBuffer(TaskBuffer& buffer);

} // namespace qln
