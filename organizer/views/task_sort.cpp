/*
 * Sorts a task list by rebuilding it: SortList copies each row with a non-zero header byte out as
 * a SortedRow, orders the copies by CompareTasks, then writes text area, header bytes and records
 * anew from the first row. The copying must come before the clearing, since both work on the same
 * storage. SortDailyTasks and SortMasterTasks differ only in the arrays and sizes they pass, and
 * SortKeyOfCommand turns a command number into the key and the list.
 */
#include "organizer/views/task_sort.h"

#include "organizer/base/commands.h"
#include "organizer/base/text.h"
#include "organizer/schedule/entry_list.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace qln {
namespace {

constexpr std::size_t kDailyEntryMarks = 29;
constexpr std::size_t kMasterEntryMarks = 99;

int CompareDates(const DateYMD& a, const DateYMD& b) {
    if (a.year != b.year) return static_cast<int>(a.year) - static_cast<int>(b.year);
    // Months count from 0, so 28 February gives 1 x 31 + 28 = 59 and 1 March 2 x 31 + 1 = 63; with
    // days of 1 to 31 no two dates of a year share a value.
    return (a.mon * 31 + a.day) - (b.mon * 31 + b.day);
}

std::string_view AssignOf(const TodoStruct& t) {
    // strnlen stops at the field's size, for a name that fills it without a NUL.
    return {t.assign.data(), strnlen(t.assign.data(), t.assign.size())};
}

struct SortedRow {
    std::uint8_t header;
    TodoStruct task;
    std::string entry;
};

void SortList(std::span<std::uint8_t> flags, std::span<TodoStruct> tasks, std::span<char> text,
              std::size_t rows, std::size_t entryMarks, TaskSortKey key) {
    std::vector<SortedRow> sorted;
    // A row whose header byte is 0 is left out, and text still in its entry is dropped with it.
    for (std::size_t r = 0; r < rows; ++r)
        if (flags[r] != 0) sorted.push_back({flags[r], tasks[r], EntryText(text, r)});
    // Passes over neighbouring pairs until none swaps: equal rows keep their order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < sorted.size(); ++i)
            if (CompareTasks(sorted[i].task, sorted[i + 1].task, key) > 0) {
                // Only a result above 0 swaps; if equal neighbours swapped too, they would change
                // places in each pass and the loop would not end.
                std::swap(sorted[i], sorted[i + 1]);
                swapped = true;
            }
    }
    std::string area;
    for (const SortedRow& row : sorted)
        area += row.entry + kEntryEnd;
    // Stored entries are kept whole; empty ones are added while the text stays
    // within capacity - 2, but always up to one a row.
    for (std::size_t n = sorted.size(); n < entryMarks; ++n) {
        // For a daily list with 3 items, n = 3 to 19 are added without a test; from n = 20 to 28
        // each one needs room.
        if (n >= rows && area.size() + 1 > text.size() - 2) break;
        area += kEntryEnd;
    }
    std::fill(text.begin(), text.end(), '\0');
    // At most size - 1 bytes are copied, so the last byte stays the NUL written by the fill.
    std::memcpy(text.data(), area.data(), std::min(area.size(), text.size() - 1));
    std::fill(flags.begin(), flags.end(), std::uint8_t{0});
    for (std::size_t r = 0; r < rows; ++r)
        ResetTodoStruct(tasks[r]);
    for (std::size_t n = 0; n < sorted.size(); ++n) {
        flags[n] = sorted[n].header;
        tasks[n] = sorted[n].task;
    }
}

} // namespace

std::optional<TaskSortKey> SortKeyOfCommand(unsigned command, bool* master) {
    struct Entry {
        unsigned command;
        TaskSortKey key;
        bool master;
    };
    static constexpr Entry kTable[] = {
        {CmdSortMasterByDue, TaskSortKey::DueDate, true},
        {CmdSortMasterByEnter, TaskSortKey::EnterDate, true},
        {CmdSortMasterByCategory, TaskSortKey::Category, true},
        {CmdSortMasterByAssign, TaskSortKey::Assign, true},
        {CmdSortMasterByPriority, TaskSortKey::Priority, true},
        {CmdSortDailyByDue, TaskSortKey::DueDate, false},
        {CmdSortDailyByEnter, TaskSortKey::EnterDate, false},
        {CmdSortDailyByCategory, TaskSortKey::Category, false},
        {CmdSortDailyByAssign, TaskSortKey::Assign, false},
        {CmdSortDailyByPriority, TaskSortKey::Priority, false},
    };
    for (const Entry& e : kTable)
        if (e.command == command) {
            // `master` is written only when the command is found; otherwise the caller's value
            // stays.
            if (master) *master = e.master;
            return e.key;
        }
    return std::nullopt;
}

int CompareTasks(const TodoStruct& a, const TodoStruct& b, TaskSortKey key) {
    switch (key) {
    case TaskSortKey::DueDate:
        return CompareDates(a.due, b.due);
    case TaskSortKey::EnterDate:
        return CompareDates(a.enter, b.enter);
    case TaskSortKey::Category:
        return static_cast<int>(a.category) - static_cast<int>(b.category);
    case TaskSortKey::Assign:
        return CompareNoCaseN(AssignOf(a), AssignOf(b), kAssignSize);
    case TaskSortKey::Priority:
        return static_cast<int>(a.priority) - static_cast<int>(b.priority);
    }
    return 0;
}

void SortDailyTasks(TaskDay& day, TaskSortKey key) {
    SortList(day.dayheader, day.tasks, day.text, kTaskRows, kDailyEntryMarks, key);
}

void SortMasterTasks(MasterTasks& master, TaskSortKey key) {
    SortList(master.flags, master.tasks, master.text, kMasterRows, kMasterEntryMarks, key);
}

} // namespace qln
