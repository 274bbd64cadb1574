#pragma once
// The task entry box's logic apart from its dialog: the working values a row
// opens with, the priority toggle, the due date filled in from today when a
// month or a year is chosen, OK's storing of the details; and the state of the
// category and assign set-up with its Add, Change and switch of lists.

#include "common/day_records.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/task_lists.h"
#include "platform/kernel/clock.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

inline constexpr std::size_t kTaskNoteEditMax = 60;
inline constexpr std::size_t kAssignTextMax = 10;
inline constexpr std::size_t kNameItemMax = 99;
inline constexpr std::size_t kSetupNameMax = 12;

// The row a box works on: its flags, its record and its entry in its list's text area.
struct TaskEntryRow {
    bool master = false;
    std::uint8_t* flags = nullptr;
    TodoStruct* task = nullptr;
    EntryArea area; // its size is the list's capacity (830 or 10000)
    std::size_t row = 0;
};
TaskEntryRow DailyTaskRow(TaskDay& day, int row);
TaskEntryRow MasterTaskRow(MasterTasks& master, int row);

// The names of a list: its TAB-separated items, empty ones skipped, each at
// most 99 characters.
std::vector<std::string> NameItems(const std::array<char, kNameListSize>& list);
// Bytes the items take as a list: each with its TAB, and the NUL.
std::size_t NameListBytes(const std::vector<std::string>& items);
// Writes the items back, each followed by a TAB; false, nothing changed, when
// they would not fit the list's 200 bytes.
bool StoreNameItems(std::array<char, kNameListSize>& list, const std::vector<std::string>& items);
// The first item that begins with `text`, case apart; -1 for none or an empty text.
int FirstItemBeginning(const std::vector<std::string>& items, std::string_view text);

// The priority chosen last in any box of this run (0 at start).
int& LastTaskPriority();

// The box's working values.
struct TaskEntryState {
    int dueYear = 0;   // year code, 0 = none
    int dueMon = 255;  // 0-11, 255 = none
    int dueDay = 0;    // 1-31, 0 = none
    int priority = 0;  // 0-3
    int category = -1; // the category item to select, -1 = none
    int assign = -1;   // the assign item to select, -1 = none
    std::string note;
    bool HasDueDate() const { return dueYear != 0 && dueMon != 255 && dueDay != 0; }
};

// What a row opens with: its stored details when it has TaskDetails (only
// those that are valid: a date that is a served date, a priority 0-3, a
// category within the list), else none and the priority chosen last.
TaskEntryState OpenTaskEntry(const TaskEntryRow& row, const TaskNames& names);

// A priority button clicked: the checked one again gives 0, another its number.
int TogglePriority(int current, int clicked);

// A month or a year chosen: the missing parts come from today, the day is cut
// to the month's length.
void ChooseDueMonth(TaskEntryState& state, int mon, plat::TimeValue today);
void ChooseDueYear(TaskEntryState& state, int yearCode, plat::TimeValue today);
// A day picked in the grid, which shows `mon` of `yearCode`.
void PickDueDay(TaskEntryState& state, int day, int mon, int yearCode);

// OK: category, assign (its first 10 characters; a new name goes into the
// assign list when it fits), priority, due date, the enter date the first
// time, the note. Returns whether the note was stored.
bool StoreTaskEntry(TaskEntryRow& row, const TaskEntryState& state, int categorySelection,
                    std::string_view assignText, std::string_view noteText, TaskNames& names,
                    plat::TimeValue today);

// The category and assign set-up.
struct CategorySetup {
    bool assignShown = false; // which list the list box shows
    std::vector<std::string> items;
    int remembered = -1; // the item last selected in the list box
};
enum class SetupAnswer { Done, Beep, AlreadyHave, Nothing };

CategorySetup OpenCategorySetup(const TaskNames& names);
// Writes the shown items back into their list and shows the other list; false
// when that list is shown already.
bool SwitchSetupList(CategorySetup& setup, TaskNames& names, bool toAssign);
// The label over the edit: "Category" or "Assign" from the texts in capitals.
std::string SetupLabel(std::string_view capitals);
void SelectSetupItem(CategorySetup& setup, int index);
// Add: a name no item begins with, when the list still fits its 200 bytes.
SetupAnswer SetupAdd(CategorySetup& setup, std::string_view text);
// Change: the remembered item becomes the text, when the list still fits.
SetupAnswer SetupChange(CategorySetup& setup, std::string_view text);
// OK: the shown items into their list.
void SetupOk(const CategorySetup& setup, TaskNames& names);

} // namespace qln
