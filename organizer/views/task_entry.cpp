/*
 * Turns a stored task row into the entry box's working values and back, and edits the two name
 * lists behind it. OpenTaskEntry fills a TaskEntryState, the Choose and Pick functions adjust its
 * due date, and StoreTaskEntry hands the result to EnterTaskDetails. The set-up works on a copy of
 * one list's items, which reaches TaskNames through SetupOk, either directly or when
 * SwitchSetupList changes lists.
 */
#include "organizer/views/task_entry.h"

#include "common/years.h"
#include "organizer/schedule/dates.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace qln {
namespace {

bool BeginsWith(std::string_view item, std::string_view text) {
    return item.size() >= text.size() &&
           std::equal(text.begin(), text.end(), item.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// A stored due date that names a day of a served year.
bool IsShowableDate(DateYMD due) {
    return due.year != 0 && due.mon <= 11 && due.day >= 1 && IsServedYear(YearOfCode(due.year)) &&
           due.day <= DaysInMonth(due.mon, due.year);
}

// Does nothing until both month and year are known, since the length depends on both. Months count
// from 0, so day 31 with dueMon 3 (April) becomes 30. The earlier day is not remembered when a
// longer month is chosen later.
void CutDay(TaskEntryState& state) {
    if (state.dueMon <= 11 && state.dueYear != 0)
        state.dueDay = std::min(state.dueDay, DaysInMonth(state.dueMon, state.dueYear));
}

} // namespace

TaskEntryRow DailyTaskRow(TaskDay& day, int row) {
    const auto r = static_cast<std::size_t>(row);
    return {false, &day.dayheader[r], &day.tasks[r], day.text, r};
}

TaskEntryRow MasterTaskRow(MasterTasks& master, int row) {
    const auto r = static_cast<std::size_t>(row);
    return {true, &master.flags[r], &master.tasks[r], master.text, r};
}

std::vector<std::string> NameItems(const std::array<char, kNameListSize>& list) {
    // Without a NUL the search ends at the array's end, so a completely filled list is still read
    // within bounds.
    const auto nul = std::find(list.begin(), list.end(), '\0');
    const std::string_view text(list.data(), static_cast<std::size_t>(nul - list.begin()));
    std::vector<std::string> items;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t tab = text.find('\t', at);
        if (tab == std::string_view::npos) tab = text.size();
        // Two TABs in a row give no item: "Work", TAB, TAB, "Home" yields two items, with indexes
        // 0 and 1. Stored category numbers are checked against this count.
        if (tab > at) items.emplace_back(text.substr(at, std::min(tab - at, kNameItemMax)));
        at = tab + 1;
    }
    return items;
}

std::size_t NameListBytes(const std::vector<std::string>& items) {
    // The 1 is for the closing NUL, so "Home" and "Work" take 1 + 5 + 5 = 11 bytes.
    std::size_t bytes = 1;
    for (const std::string& item : items)
        bytes += item.size() + 1;
    return bytes;
}

bool StoreNameItems(std::array<char, kNameListSize>& list, const std::vector<std::string>& items) {
    // The size is tested before the array is touched. Since the count includes the NUL, at least
    // one zero from the fill remains after the last TAB.
    if (NameListBytes(items) > kNameListSize) return false;
    list.fill('\0');
    std::size_t at = 0;
    for (const std::string& item : items) {
        std::memcpy(list.data() + at, item.data(), item.size());
        at += item.size();
        list[at++] = '\t';
    }
    return true;
}

int FirstItemBeginning(const std::vector<std::string>& items, std::string_view text) {
    // An empty text would otherwise match the first item, as any string begins with it.
    if (text.empty()) return -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (BeginsWith(items[i], text)) return static_cast<int>(i);
    return -1;
}

// The static lives as long as the program, and the reference lets a caller read and set it.
int& LastTaskPriority() {
    static int priority = 0;
    return priority;
}

TaskEntryState OpenTaskEntry(const TaskEntryRow& row, const TaskNames& names) {
    TaskEntryState state;
    const std::uint8_t flags = *row.flags;
    const TodoStruct& task = *row.task;
    // Without this flag the record's date, category and assign fields are ignored, whatever they
    // hold.
    if (flags & TaskFlag::TaskDetails) {
        if (IsShowableDate(task.due)) {
            state.dueYear = task.due.year;
            state.dueMon = task.due.mon;
            state.dueDay = task.due.day;
        }
        state.priority = task.priority <= 3 ? task.priority : 0;
        const int categories = static_cast<int>(NameItems(names.categories).size());
        // A category number beyond the present list leaves the selection at -1.
        if (task.category >= 0 && task.category < categories) state.category = task.category;
        const auto end = std::find(task.assign.begin(), task.assign.end(), '\0');
        // Matching by beginning lets a name stored with its first 10 characters still find a
        // longer item in the list.
        state.assign = FirstItemBeginning(
            NameItems(names.assignees),
            std::string_view(task.assign.data(),
                             static_cast<std::size_t>(end - task.assign.begin())));
    } else {
        state.priority = LastTaskPriority();
    }
    if (flags & TaskFlag::TaskHasNote) state.note = EntryNote(row.area, row.row);
    return state;
}

int TogglePriority(int current, int clicked) {
    return current == clicked ? 0 : clicked;
}

// The gaps are filled before CutDay, which needs a year and a day to work on. Choosing February
// (1) on the 31st with no day set gives 28 or 29, depending on the year.
void ChooseDueMonth(TaskEntryState& state, int mon, plat::TimeValue today) {
    const DateYMD now = DateYMDOf(today);
    state.dueMon = mon;
    if (state.dueYear == 0) state.dueYear = now.year;
    if (state.dueDay == 0) state.dueDay = now.day;
    CutDay(state);
}

// Keeps a day and month already chosen; 29 February moved to a common year becomes the 28th.
void ChooseDueYear(TaskEntryState& state, int yearCode, plat::TimeValue today) {
    const DateYMD now = DateYMDOf(today);
    state.dueYear = yearCode;
    if (state.dueMon == 255) state.dueMon = now.mon;
    if (state.dueDay == 0) state.dueDay = now.day;
    CutDay(state);
}

// The grid's month and year fill gaps but do not replace parts already chosen, so the day is cut
// to the length of the state's own month.
void PickDueDay(TaskEntryState& state, int day, int mon, int yearCode) {
    if (day <= 0) return;
    if (state.dueMon == 255) state.dueMon = mon;
    if (state.dueYear == 0) state.dueYear = yearCode;
    state.dueDay = day;
    CutDay(state);
}

bool StoreTaskEntry(TaskEntryRow& row, const TaskEntryState& state, int categorySelection,
                    std::string_view assignText, std::string_view noteText, TaskNames& names,
                    plat::TimeValue today) {
    TaskDetails details;
    // A date with a part missing is not passed on; details.due then keeps its initial value.
    if (state.HasDueDate())
        details.due = {static_cast<std::uint8_t>(state.dueYear),
                       static_cast<std::uint8_t>(state.dueMon),
                       static_cast<std::uint8_t>(state.dueDay)};
    details.priority = state.priority;
    // Category and assign come from the caller's arguments, not from the indexes the state was
    // opened with.
    details.category = categorySelection;
    details.assign = std::string(assignText.substr(0, kAssignTextMax));
    details.note = std::string(noteText);
    return EnterTaskDetails(*row.flags, *row.task, row.area, row.row, details, names, today);
}

CategorySetup OpenCategorySetup(const TaskNames& names) {
    CategorySetup setup;
    setup.items = NameItems(names.categories);
    return setup;
}

bool SwitchSetupList(CategorySetup& setup, TaskNames& names, bool toAssign) {
    if (setup.assignShown == toAssign) return false;
    // Must run before assignShown changes, because SetupOk picks its target list by that flag;
    // afterwards the items would overwrite the other list.
    SetupOk(setup, names);
    setup.assignShown = toAssign;
    setup.items = NameItems(toAssign ? names.assignees : names.categories);
    // The old index referred to the items just replaced.
    setup.remembered = -1;
    return true;
}

std::string SetupLabel(std::string_view capitals) {
    std::string label(capitals);
    for (std::size_t i = 0; i < label.size(); ++i) {
        // The cast keeps characters above 127 from reaching toupper and tolower as negative
        // values, which those functions do not accept.
        const auto c = static_cast<unsigned char>(label[i]);
        label[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return label;
}

void SelectSetupItem(CategorySetup& setup, int index) {
    // An index outside the items, such as -1, leaves the earlier selection remembered.
    if (index >= 0 && static_cast<std::size_t>(index) < setup.items.size())
        setup.remembered = index;
}

SetupAnswer SetupAdd(CategorySetup& setup, std::string_view text) {
    if (text.empty()) return SetupAnswer::Nothing;
    std::vector<std::string> grown = setup.items;
    grown.emplace_back(text);
    // Size is tested first, on a copy, so a name that would not fit beeps even when it is already
    // listed.
    if (NameListBytes(grown) > kNameListSize) return SetupAnswer::Beep;
    // The test runs one way: with "Work" listed, "Wor" is refused but "Workshop" is accepted.
    if (FirstItemBeginning(setup.items, text) >= 0) return SetupAnswer::AlreadyHave;
    setup.items = std::move(grown);
    return SetupAnswer::Done;
}

SetupAnswer SetupChange(CategorySetup& setup, std::string_view text) {
    if (text.empty() || setup.remembered < 0 ||
        static_cast<std::size_t>(setup.remembered) >= setup.items.size())
        return SetupAnswer::Beep;
    // The change is tried on a copy, so a text that makes the list too long leaves the shown items
    // alone.
    std::vector<std::string> changed = setup.items;
    changed[static_cast<std::size_t>(setup.remembered)] = std::string(text);
    if (NameListBytes(changed) > kNameListSize) return SetupAnswer::Beep;
    setup.items = std::move(changed);
    return SetupAnswer::Done;
}

void SetupOk(const CategorySetup& setup, TaskNames& names) {
    StoreNameItems(setup.assignShown ? names.assignees : names.categories, setup.items);
}

} // namespace qln
