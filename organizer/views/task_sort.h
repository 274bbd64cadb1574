#pragma once
// Sorting a task list by one of its five keys: the occupied rows moved
// together (header byte, record, whole entry with its note) into the first
// rows in the key's order, equal rows keeping theirs.

#include "common/day_records.h"
#include "organizer/schedule/task_lists.h"

#include <optional>

namespace qln {

enum class TaskSortKey { DueDate = 1, EnterDate = 2, Category = 3, Assign = 4, Priority = 5 };

// The key of commands 363-366 and 372 (the master list) or 367-370 and 373
// (the daily list); `master` says which list.
std::optional<TaskSortKey> SortKeyOfCommand(unsigned command, bool* master = nullptr);

// a before b when the result is <= 0: dates by year code, then month x 31 +
// day; categories as signed bytes (none first); assignees without regard to
// case; priorities as unsigned bytes (none first).
int CompareTasks(const TodoStruct& a, const TodoStruct& b, TaskSortKey key);

// The text area is rebuilt from the moved entries, then empty entries while
// they fit (the text at most capacity - 2 bytes) up to 29 (daily) or 99
// (master), and never fewer than the list's 20 or 90 rows. All header bytes
// are cleared first, the list's records reset.
void SortDailyTasks(TaskDay& day, TaskSortKey key);
void SortMasterTasks(MasterTasks& master, TaskSortKey key);

} // namespace qln
