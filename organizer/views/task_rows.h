#pragma once
// The rows of the task window's two lists apart from the window: one view
// of a list's header bytes, task records and text area, whichever list it
// is, and what a row edit does to them (a typed title stored, a row cleared
// or checked off, the fourth column's text).

#include "common/day_records.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/task_lists.h"
#include "organizer/views/task_page.h"
#include "platform/kernel/clock.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qln {

struct TaskRows {
    std::span<std::uint8_t> flags; // one header byte per row
    std::span<TodoStruct> tasks;
    EntryArea text;
    int Count() const { return static_cast<int>(flags.size()); }
};
TaskRows DailyRows(TaskDay& day);
TaskRows MasterRows(MasterTasks& master);

// Puts a typed title into a row: 1 stored (TaskUsed set), -1 when it does not
// fit the text area (nothing changed). An empty title clears the row.
int CommitTaskTitle(const TaskRows& rows, int row, std::string_view title);

// Whether a row holds an item: its stored entry has a character other than a
// TAB, or, when the task entry control is on it, the control's text is not empty.
bool TaskRowHasItem(const TaskRows& rows, int row, const std::string* entryText);

// The row the task entry control leaves: emptied when the control's text is
// empty, else marked used. True when it was emptied.
bool LeaveTaskRow(const TaskRows& rows, int row, std::string_view entryText);

// Flips TaskDone; true when the row is now done.
bool ToggleTaskDone(const TaskRows& rows, int row);

// What the fourth column shows.
enum class InfoKey { DueDate = 0, EnterDate = 1, Category = 2, Assign = 3 };
// Month + 1, day and the year modulo 100 without zero padding (3/5/26), empty
// for no date; the category's name (empty for none or past the list); the
// assignee.
std::string InfoColumnText(const TodoStruct& task, InfoKey key, const TaskNames& names);

// The priority digit shown, or empty for none.
std::string PriorityText(const TodoStruct& task);

} // namespace qln
