/*
 * Carries one task at a time between rows through a TaskBuffer that the caller owns. CopyTask
 * fills it and refuses while it is full; a successful PasteTask or ClearTaskBuffer empties it, so
 * one copy serves one paste. Checks and questions come before the first change, so a refused
 * command leaves row and buffer as they were.
 */
#include "organizer/views/task_buffer.h"

#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/schedule/dates.h"
#include "organizer/views/task_page.h"
#include "platform/kernel/message_box.h"

namespace qln {
namespace {

// The row index is not checked here, so callers run InRange first.
std::uint8_t& FlagsOf(const TaskTarget& t) {
    return t.rows.flags[static_cast<std::size_t>(t.row)];
}

bool InRange(const TaskTarget& t) {
    return t.row >= 0 && t.row < t.rows.Count();
}

} // namespace

TaskPopupItems TaskPopupItemsFor(const TaskBuffer& buffer) {
    TaskPopupItems items;
    items.cut = items.copy = !buffer.full;
    items.paste = items.clear = buffer.full;
    return items;
}

bool TaskPopupOpens(const TaskBuffer& buffer, const TaskTarget& target) {
    if (!target.shown || !InRange(target)) return false;
    return FlagsOf(target) != 0 || buffer.full;
}

bool CopyTask(TaskBuffer& buffer, const TaskTarget& target) {
    if (buffer.full || !target.shown || !InRange(target)) {
        plat::Beep();
        return false;
    }
    if (!IsFlagSet(FlagsOf(target), TaskFlag::TaskUsed)) return false;
    const auto r = static_cast<std::size_t>(target.row);
    buffer.entry = EntryText(target.rows.text, r);
    buffer.task = target.rows.tasks[r];
    buffer.header = FlagsOf(target);
    buffer.full = true;
    return true;
}

bool DeleteTask(const TaskTarget& target) {
    if (!target.shown || !InRange(target)) {
        plat::Beep();
        return false;
    }
    const auto r = static_cast<std::size_t>(target.row);
    ClearTaskRow(FlagsOf(target), target.rows.tasks[r], target.rows.text, r);
    return true;
}

bool CutTask(TaskBuffer& buffer, const TaskTarget& target) {
    // The short circuit matters: when the copy is refused, the row is not deleted.
    return CopyTask(buffer, target) && DeleteTask(target);
}

bool PasteTask(TaskBuffer& buffer, const TaskTarget& target, std::string_view dateStamp) {
    if (!buffer.full) return false;
    if (!target.shown || !InRange(target)) {
        plat::Beep();
        return false;
    }
    if (IsFlagSet(FlagsOf(target), TaskFlag::TaskUsed) &&
        ShowMessage(kIdsOverwriteTask, {}, plat::MbYesNo | plat::MbIconWarning) != plat::IdYes)
        return false;
    const TaskListSpec& list = SpecOf(target.list);
    const auto r = static_cast<std::size_t>(target.row);
    // The entry being replaced still counts towards the sum. With capacity 830 and 3 spare, area
    // plus buffer may reach 826; 827 is refused. ReplaceEntry stands last because it changes the
    // text, and record and flags follow once it has succeeded.
    if (AreaLength(target.rows.text) + buffer.entry.size() + list.spareText >= list.capacity ||
        !ReplaceEntry(target.rows.text, r, buffer.entry)) {
        ShowMessage(kIdsNotEnoughSpaceFor, dateStamp, plat::MbOk | plat::MbIconWarning);
        return false;
    }
    target.rows.tasks[r] = buffer.task;
    // The mask drops the other copied bits, which is how a checked-off task loses its mark.
    FlagsOf(target) = static_cast<std::uint8_t>(
        TaskFlag::TaskUsed | (buffer.header & (TaskFlag::TaskHasNote | TaskFlag::TaskDetails)));
    buffer = TaskBuffer{};
    return true;
}

bool ClearTaskBuffer(TaskBuffer& buffer) {
    if (!buffer.full) return false;
    if (ShowMessage(kIdsDeleteBufferTask, {}, plat::MbYesNo | plat::MbIconQuestion) != plat::IdYes)
        return false;
    buffer = TaskBuffer{};
    return true;
}

} // namespace qln
