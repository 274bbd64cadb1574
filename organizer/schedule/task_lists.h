#pragma once
// The lists of the task windows that belong to no day: the master task list
// (MASTERTK.QLN) and the category and assignee names (CATEASSI.QLN), and the
// rules for a task's details shared by the daily and master lists. Neither
// file has a header; a file of another size is damaged.

#include "common/day_records.h"
#include "organizer/schedule/entry_list.h"
#include "platform/kernel/clock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace qln {

inline constexpr std::string_view kMasterTaskFileName = "MASTERTK.QLN";
inline constexpr std::string_view kCategoryFileName = "CATEASSI.QLN";

// MASTERTK.QLN: row flags (99: 90 rows, 9 reserved), 90 TodoStruct, text (10000).
inline constexpr int kMasterRows = 90;
inline constexpr std::size_t kMasterFlagsSize = 99;
inline constexpr std::size_t kMasterRecordsOffset = 99;
inline constexpr std::size_t kMasterTextOffset = 2079;
inline constexpr std::size_t kMasterFileSize = 12079;
inline constexpr int kMasterEmptyEntries = 95;

// CATEASSI.QLN: the category list, then the assignee list; each is text in
// which every name is followed by a TAB, ended by a NUL.
inline constexpr std::size_t kNameListSize = 200;
inline constexpr std::size_t kCategoryFileSize = 400;

struct MasterTasks {
    std::array<std::uint8_t, kMasterFlagsSize> flags{};
    std::array<TodoStruct, kMasterRows> tasks{};
    std::array<char, kMasterTaskAreaCapacity> text{}; // EntryList, NUL-terminated
};
MasterTasks EmptyMasterTasks(); // no flags, 90 reset tasks, 95 empty entries

struct TaskNames {
    std::array<char, kNameListSize> categories{};
    std::array<char, kNameListSize> assignees{};
};

void EncodeMasterTasks(const MasterTasks& master, std::span<std::uint8_t, kMasterFileSize> out);
// Brings every task into range and repairs the text to 90 entries; TextRepair bits.
unsigned DecodeMasterTasks(std::span<const std::uint8_t, kMasterFileSize> in, MasterTasks& master);
void EncodeTaskNames(const TaskNames& names, std::span<std::uint8_t, kCategoryFileSize> out);
// Each list is terminated within its 200 bytes; true when one had to be.
bool DecodeTaskNames(std::span<const std::uint8_t, kCategoryFileSize> in, TaskNames& names);

// The lists in memory, with what their files allow.
struct TaskLists {
    MasterTasks master = EmptyMasterTasks();
    TaskNames names;
    // A damaged file that could not be set aside: it is never saved over.
    bool masterStuck = false;
    bool namesStuck = false;
    // Puts the row editor's text into the master list when it sits there; set by the window.
    std::function<void()> commitMasterRow;
};

// Read at start-up from the data directory (ending in a separator, or empty).
// A missing file leaves the empty lists; a file of the wrong size or one that
// cannot be read is set aside (message 4600, or 4601) and the empty lists used.
void LoadMasterTasks(TaskLists& lists, const std::string& dataDirectory);
void LoadCategories(TaskLists& lists, const std::string& dataDirectory);
// Written whole through the safe save, creating the file; false when not
// written (message 4603, or nothing for a file left in place at load).
bool SaveMasterTasks(TaskLists& lists, const std::string& dataDirectory);
bool SaveCategories(const TaskLists& lists, const std::string& dataDirectory);

// Overdue on its due day and every later day; a task without a due date never.
bool IsOverdue(const TodoStruct& task, plat::TimeValue today);

// What the task entry dialogs give a row.
struct TaskDetails {
    DateYMD due;
    int priority = 0;  // 0 = none, 1-3
    int category = -1; // index into the category list; -1 = none
    std::string assign;
    std::string note; // empty: no note
};

// Sets a row's details: due date, priority, category and assignee (a name
// that no listed name begins with is added to the assignee list when it
// fits); the first time also `enter` (today) and TaskDetails. The note is
// stored in entry `row` of `area`, a line break as one blank: an empty one
// removes the note; one that does not fit leaves the old note, if any.
// Returns whether the note was stored.
bool EnterTaskDetails(std::uint8_t& flags, TodoStruct& task, EntryArea area, std::size_t row,
                      const TaskDetails& details, TaskNames& names, plat::TimeValue today);

// A row whose text was erased: entry emptied (note included), flags 0, record reset.
void ClearTaskRow(std::uint8_t& flags, TodoStruct& task, EntryArea area, std::size_t row);

} // namespace qln
