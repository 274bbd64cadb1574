/*
 * Keeps the master task list and the two name lists in memory between program start and end, and
 * applies the rules for a task's details. Each file is read whole, checked by its exact size and
 * decoded into TaskLists; saving encodes the lists into a buffer of that size and writes it whole.
 * The stuck flags tie the two together: a load sets them and a save obeys them. Loading must
 * therefore come before saving, or empty lists would replace the files.
 */
#include "organizer/schedule/task_lists.h"

#include "organizer/base/damaged_file.h"
#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/schedule/dates.h"
#include "platform/kernel/file.h"
#include "platform/kernel/message_box.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace qln {
namespace {

std::string_view AsChars(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The file's bytes when it is there and has `size` bytes. A file that is there
// but not sound is set aside; `stuck` tells whether that failed.
std::optional<std::string> ReadFixedFile(const std::string& path, std::size_t size, bool& stuck) {
    // Reset first, so that a missing file counts as not stuck and a later save may create it.
    stuck = false;
    if (!plat::FileExists(path)) return std::nullopt;
    // The limit is one byte above the wanted size, so that a file that is too long does not pass
    // for a sound one.
    if (auto bytes = plat::ReadWholeFile(path, size + 1); bytes && bytes->size() == size)
        return bytes;
    stuck = !SetAsideDamagedFile(path);
    return std::nullopt;
}

// Text of a name list: up to its NUL, at most the whole area.
std::string_view ListText(const std::array<char, kNameListSize>& list) {
    const auto nul = std::find(list.begin(), list.end(), '\0');
    return {list.data(), static_cast<std::size_t>(nul - list.begin())};
}

// Adds a name to a name list unless a name there begins with it (case
// apart) or the list with its TABs and NUL would pass its 200 bytes.
void AddName(std::array<char, kNameListSize>& list, std::string_view name) {
    // An empty name would match the start of any listed item, and in an empty list would leave a
    // bare TAB.
    if (name.empty()) return;
    std::string_view text = ListText(list);
    auto lower = [](char c) {
        // Cast to unsigned char first, because tolower is undefined for negative values other than
        // EOF.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    for (std::size_t at = 0; at < text.size();) {
        std::size_t tab = text.find('\t', at);
        if (tab == std::string_view::npos) tab = text.size();
        const std::string_view item = text.substr(at, tab - at);
        // The match goes one way: "ann" is not added when "Anna" is listed, but "Anna" is added
        // beside "Ann".
        if (item.size() >= name.size() &&
            std::equal(name.begin(), name.end(), item.begin(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            return;
        at = tab + 1;
    }
    // This is the index of the new NUL. With 190 characters in the list, a name of 8 gives 199 and
    // fits, TAB at 198 and NUL at 199; a name of 9 gives 200 and is refused.
    const std::size_t length = text.size() + name.size() + 1;
    if (length >= kNameListSize) return;
    std::memcpy(list.data() + text.size(), name.data(), name.size());
    list[text.size() + name.size()] = '\t';
    list[length] = '\0';
}

// Saved at program end, when nothing else keeps the list: a failed write is told.
bool SaveWhole(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (plat::SaveFileSafely(path, AsChars(bytes))) return true;
    ShowMessage(kIdsListFileNotSaved, path, plat::MbOk | plat::MbIconWarning);
    return false;
}

} // namespace

MasterTasks EmptyMasterTasks() {
    MasterTasks master;
    for (TodoStruct& task : master.tasks)
        ResetTodoStruct(task);
    // The rest of the area stays zero from its initialiser, which ends the text.
    std::fill_n(master.text.begin(), kMasterEmptyEntries, kEntryEnd);
    return master;
}

void EncodeMasterTasks(const MasterTasks& master, std::span<std::uint8_t, kMasterFileSize> out) {
    // Flags fill bytes 0 to 98, the records run from 99 to 2078, 22 bytes for each of the 90, and
    // the text starts at 2079.
    std::copy(master.flags.begin(), master.flags.end(), out.begin());
    for (std::size_t r = 0; r < master.tasks.size(); ++r)
        EncodeTodoStruct(
            master.tasks[r],
            out.subspan(kMasterRecordsOffset + kTodoStructSize * r).first<kTodoStructSize>());
    std::memcpy(out.data() + kMasterTextOffset, master.text.data(), master.text.size());
    // Text that fills the whole area loses its last character to the NUL.
    if (!std::memchr(master.text.data(), '\0', master.text.size())) out[kMasterFileSize - 1] = 0;
}

// Goes on through all the tasks after a repair and collects the result bits, so one bad record
// does not stop the load.
unsigned DecodeMasterTasks(std::span<const std::uint8_t, kMasterFileSize> in, MasterTasks& master) {
    std::copy_n(in.begin(), kMasterFlagsSize, master.flags.begin());
    unsigned repair = 0;
    for (std::size_t r = 0; r < master.tasks.size(); ++r)
        if (DecodeTodoStruct(
                in.subspan(kMasterRecordsOffset + kTodoStructSize * r).first<kTodoStructSize>(),
                master.tasks[r]))
            repair |= TextRepair::Fields;
    std::memcpy(master.text.data(), in.data() + kMasterTextOffset, master.text.size());
    return repair | RepairEntryArea(master.text, kMasterRows);
}

void EncodeTaskNames(const TaskNames& names, std::span<std::uint8_t, kCategoryFileSize> out) {
    std::memcpy(out.data(), names.categories.data(), kNameListSize);
    std::memcpy(out.data() + kNameListSize, names.assignees.data(), kNameListSize);
    // The ends are bytes 199 and 399, and `end + 1 - kNameListSize` gives the list starts 0 and
    // 200.
    for (std::size_t end : {kNameListSize - 1, kCategoryFileSize - 1})
        if (!std::memchr(out.data() + end + 1 - kNameListSize, '\0', kNameListSize)) out[end] = 0;
}

bool DecodeTaskNames(std::span<const std::uint8_t, kCategoryFileSize> in, TaskNames& names) {
    std::memcpy(names.categories.data(), in.data(), kNameListSize);
    std::memcpy(names.assignees.data(), in.data() + kNameListSize, kNameListSize);
    bool mended = false;
    // ListText gives the full 200 only when there is no NUL; the last character is then given up
    // for one.
    for (auto* list : {&names.categories, &names.assignees})
        if (ListText(*list).size() == kNameListSize) {
            list->back() = '\0';
            mended = true;
        }
    return mended;
}

void LoadMasterTasks(TaskLists& lists, const std::string& dataDirectory) {
    // Emptied before reading, so a missing or unsound file leaves an empty list and not the former
    // one.
    lists.master = EmptyMasterTasks();
    const std::string path = dataDirectory + std::string(kMasterTaskFileName);
    if (auto bytes = ReadFixedFile(path, kMasterFileSize, lists.masterStuck))
        DecodeMasterTasks(
            std::span<const std::uint8_t, kMasterFileSize>(
                reinterpret_cast<const std::uint8_t*>(bytes->data()), kMasterFileSize),
            lists.master);
}

void LoadCategories(TaskLists& lists, const std::string& dataDirectory) {
    lists.names = TaskNames{};
    const std::string path = dataDirectory + std::string(kCategoryFileName);
    if (auto bytes = ReadFixedFile(path, kCategoryFileSize, lists.namesStuck))
        DecodeTaskNames(
            std::span<const std::uint8_t, kCategoryFileSize>(
                reinterpret_cast<const std::uint8_t*>(bytes->data()), kCategoryFileSize),
            lists.names);
}

bool SaveMasterTasks(TaskLists& lists, const std::string& dataDirectory) {
    // Comes before the stuck test, so the row editor's text reaches the list in memory even when
    // the file is not written.
    if (lists.commitMasterRow) lists.commitMasterRow();
    if (lists.masterStuck) return false;
    std::array<std::uint8_t, kMasterFileSize> bytes{};
    EncodeMasterTasks(lists.master, bytes);
    return SaveWhole(dataDirectory + std::string(kMasterTaskFileName), bytes);
}

bool SaveCategories(const TaskLists& lists, const std::string& dataDirectory) {
    if (lists.namesStuck) return false;
    std::array<std::uint8_t, kCategoryFileSize> bytes{};
    EncodeTaskNames(lists.names, bytes);
    return SaveWhole(dataDirectory + std::string(kCategoryFileName), bytes);
}

// Year, month and day are compared in turn, and the first that differs decides. A task due on 10
// March is not overdue on the 9th, but is on the 10th.
bool IsOverdue(const TodoStruct& task, plat::TimeValue today) {
    const DateYMD due = task.due;
    if (due.year == 0 || due.day == 0) return false;
    const DateYMD now = DateYMDOf(today);
    if (now.year != due.year) return now.year > due.year;
    if (now.mon != due.mon) return now.mon > due.mon;
    return now.day >= due.day;
}

// A false result means either that no note was given or that it did not fit; the caller can tell
// which from details.note.
bool EnterTaskDetails(std::uint8_t& flags, TodoStruct& task, EntryArea area, std::size_t row,
                      const TaskDetails& details, TaskNames& names, plat::TimeValue today) {
    task.due = details.due;
    // Values outside 0 to 3 are pulled to the nearer end, so 5 becomes 3.
    task.priority = static_cast<std::uint8_t>(std::clamp(details.priority, 0, 3));
    task.category = static_cast<std::int8_t>(details.category < 0 ? -1 : details.category);
    const std::string_view assign =
        std::string_view(details.assign)
            .substr(0, std::min(details.assign.size(), kAssignSize - 1));
    // Cleared first, so that a shorter name leaves nothing of the old one; the cut to kAssignSize
    // - 1 keeps a NUL at the end.
    task.assign.fill('\0');
    std::memcpy(task.assign.data(), assign.data(), assign.size());
    // Given the cut name, so the list holds what the task stores.
    AddName(names.assignees, assign);
    // The flag guards the entry date: later edits of the details keep the first one.
    if (!(flags & TaskFlag::TaskDetails)) {
        task.enter = DateYMDOf(today);
        flags |= TaskFlag::TaskDetails;
    }
    if (details.note.empty()) {
        ClearNote(area, row);
        flags &= static_cast<std::uint8_t>(~TaskFlag::TaskHasNote);
        return false;
    }
    // A line break typed in the note is one blank.
    std::string note;
    for (std::size_t i = 0; i < details.note.size(); ++i) {
        // The CR of a CR LF pair is skipped and its LF gives the blank, so "a\r\nb" becomes "a b".
        // A lone CR or LF gives a blank too.
        if (details.note[i] == '\r' && i + 1 < details.note.size() && details.note[i + 1] == '\n')
            continue;
        note += details.note[i] == '\r' || details.note[i] == '\n' ? ' ' : details.note[i];
    }
    if (SetNote(area, row, note)) {
        flags |= TaskFlag::TaskHasNote;
        return true;
    }
    // Too long for the area: an old note stays, and with it the mark.
    if (EntryNote(area, row).empty()) flags &= static_cast<std::uint8_t>(~TaskFlag::TaskHasNote);
    return false;
}

void ClearTaskRow(std::uint8_t& flags, TodoStruct& task, EntryArea area, std::size_t row) {
    ClearEntry(area, row);
    // With TaskDetails gone as well, the next EnterTaskDetails on this row sets a new entry date.
    flags = 0;
    ResetTodoStruct(task);
}

} // namespace qln
