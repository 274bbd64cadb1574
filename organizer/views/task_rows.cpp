/*
 * Applies the task window's edits to one list's rows and turns a task record into the texts of its
 * columns. DailyRows and MasterRows wrap the caller's day or master list in a TaskRows of spans,
 * so one set of functions serves both lists and writes straight into those records, which must
 * outlive the view. Row numbers index the spans directly and must lie in 0 ... Count() - 1.
 */
#include "organizer/views/task_rows.h"

#include <algorithm>

namespace qln {

TaskRows DailyRows(TaskDay& day) {
    return {std::span(day.dayheader).first(kTaskRows), day.tasks, day.text};
}

TaskRows MasterRows(MasterTasks& master) {
    return {std::span(master.flags).first(kMasterRows), master.tasks, master.text};
}

namespace {

void ClearRow(const TaskRows& rows, int row) {
    const auto r = static_cast<std::size_t>(row);
    ClearTaskRow(rows.flags[r], rows.tasks[r], rows.text, r);
}

} // namespace

int CommitTaskTitle(const TaskRows& rows, int row, std::string_view title) {
    if (title.empty()) {
        ClearRow(rows, row);
        return 1;
    }
    const auto r = static_cast<std::size_t>(row);
    // The text goes first: when it does not fit, the return leaves the header byte as it was.
    if (ReplaceTitle(rows.text, r, title) < 0) return -1;
    rows.flags[r] |= TaskFlag::TaskUsed;
    return 1;
}

bool TaskRowHasItem(const TaskRows& rows, int row, const std::string* entryText) {
    // The control's text may not be stored yet, so it decides without a look at the stored entry.
    if (entryText) return !entryText->empty();
    const std::string entry = EntryText(rows.text, static_cast<std::size_t>(row));
    return std::any_of(entry.begin(), entry.end(), [](char c) { return c != '\t'; });
}

// For a text that is not empty only the header byte changes; storing the text is CommitTaskTitle's
// work.
bool LeaveTaskRow(const TaskRows& rows, int row, std::string_view entryText) {
    if (entryText.empty()) {
        ClearRow(rows, row);
        return true;
    }
    rows.flags[static_cast<std::size_t>(row)] |= TaskFlag::TaskUsed;
    return false;
}

bool ToggleTaskDone(const TaskRows& rows, int row) {
    std::uint8_t& flags = rows.flags[static_cast<std::size_t>(row)];
    flags ^= TaskFlag::TaskDone;
    return (flags & TaskFlag::TaskDone) != 0;
}

namespace {

std::string DateText(DateYMD date) {
    if (date.year == 0 || date.IsNoDate()) return {};
    return std::to_string(date.mon + 1) + "/" + std::to_string(date.day) + "/" +
           std::to_string(date.year % 100);
}

// Item `index` of a list of names each followed by a TAB, ended by a NUL.
std::string NameAt(const std::array<char, kNameListSize>& list, int index) {
    if (index < 0) return {};
    const auto nul = std::find(list.begin(), list.end(), '\0');
    const std::string_view text(list.data(), static_cast<std::size_t>(nul - list.begin()));
    std::size_t at = 0;
    for (int i = 0; i < index; ++i) {
        // With "Home", TAB, "Work", TAB, index 1 skips one TAB to offset 5 and gives "Work"; index
        // 2 reaches offset 10, the end, and gives nothing.
        const std::size_t tab = text.find('\t', at);
        if (tab == std::string_view::npos) return {};
        at = tab + 1;
    }
    if (at >= text.size()) return {};
    return std::string(text.substr(at, text.find('\t', at) - at));
}

} // namespace

std::string InfoColumnText(const TodoStruct& task, InfoKey key, const TaskNames& names) {
    switch (key) {
    case InfoKey::DueDate:
        return DateText(task.due);
    case InfoKey::EnterDate:
        return DateText(task.enter);
    case InfoKey::Category:
        return NameAt(names.categories, task.category);
    case InfoKey::Assign:
        break;
    }
    // A name that fills the whole field has no NUL; the search then stops at the field's end.
    const auto nul = std::find(task.assign.begin(), task.assign.end(), '\0');
    return std::string(task.assign.begin(), nul);
}

std::string PriorityText(const TodoStruct& task) {
    if (task.priority < 1 || task.priority > 3) return {};
    return std::to_string(task.priority);
}

} // namespace qln
