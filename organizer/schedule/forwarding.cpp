/*
 * Moves unfinished call or task rows from one day's record to another's inside the year files. One
 * template does the work for both kinds, and a struct per kind supplies the file name, row count,
 * flag bytes and record access. Both records are marked in use, unfinished rows are paired with
 * free ones, texts are copied while there is room, and then the flags follow and the target is
 * written before the source. The outer functions choose the kind and the source day, and the
 * automatic run repeats the move for three days.
 */
#include "organizer/schedule/forwarding.h"

#include "common/year_files.h"
#include "common/years.h"
#include "organizer/base/messages.h"
#include "organizer/base/settings.h"
#include "organizer/base/string_ids.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace qln {
namespace {

// Supplies what Forward needs to know about calls. Its members must keep the same names and
// signatures as those of TaskRows, since the template uses either one.
struct CallRows {
    using Day = CallDay;
    static constexpr std::size_t kRecordSize = kCallDaySize;
    static constexpr int kRows = kCallRows;
    static constexpr std::uint8_t kDone = CallFlag::CallDone;
    static constexpr int kMissingId = kIdsCreateCallFileFirst;
    static std::string File(const ScheduleDays& d, int code) { return CallFileOf(d, code); }
    static std::uint8_t& Flags(Day& day, int row) {
        return day.callheader[static_cast<std::size_t>(row)];
    }
    // Does nothing because a call row moves as its flag byte and its text alone; Forward still
    // calls it for both kinds.
    static void MoveRecord(Day&, int, Day&, int) {}
    static bool Read(const YearFile& f, int i, Day& day) { return ReadCallRecord(f, i, day); }
    static bool Write(YearFile& f, int i, const Day& day) { return WriteCallRecord(f, i, day); }
};

struct TaskRows {
    using Day = TaskDay;
    static constexpr std::size_t kRecordSize = kTaskDaySize;
    static constexpr int kRows = kTaskRows;
    static constexpr std::uint8_t kDone = TaskFlag::TaskDone;
    static constexpr int kMissingId = kIdsCreateTaskFileFirst;
    static std::string File(const ScheduleDays& d, int code) { return TaskFileOf(d, code); }
    static std::uint8_t& Flags(Day& day, int row) {
        return day.dayheader[static_cast<std::size_t>(row)];
    }
    // A task row also has a struct beside its flag and text. The source's struct is reset after
    // the copy, so the emptied row keeps no data of the task that left.
    static void MoveRecord(Day& from, int fromRow, Day& to, int toRow) {
        to.tasks[static_cast<std::size_t>(toRow)] = from.tasks[static_cast<std::size_t>(fromRow)];
        ResetTodoStruct(from.tasks[static_cast<std::size_t>(fromRow)]);
    }
    static bool Read(const YearFile& f, int i, Day& day) { return ReadTaskRecord(f, i, day); }
    static bool Write(YearFile& f, int i, const Day& day) { return WriteTaskRecord(f, i, day); }
};

void TellMissing(int id) {
    ShowMessage(id, {}, plat::MbOk | plat::MbIconStop);
}

// A record marked in use for the move, with the status byte it had.
template <class K> struct MarkedDay {
    YearFile* file = nullptr;
    int index = -1;
    std::uint8_t status = 0;
    typename K::Day day;

    // False, with nothing left marked, when it is in use or cannot be read.
    bool Mark(YearFile& f, int i) {
        // The status read here is kept unchanged in `status`, so that PutBack can restore it
        // exactly, other bits included.
        if (!f.ReadStatus(i, status) || (status & DayStatus::InUse)) return false;
        if (!f.WriteStatus(i, static_cast<std::uint8_t>(status | DayStatus::InUse))) return false;
        file = &f;
        index = i;
        if (K::Read(f, i, day)) return true;
        PutBack();
        return false;
    }
    void PutBack() {
        if (file) file->WriteStatus(index, status);
        // Forgetting the file makes a second PutBack do nothing.
        file = nullptr;
    }
    bool Write() {
        // The record goes out with status 0, not with the saved byte, and Forward calls no PutBack
        // after a write that succeeded.
        day.status = 0;
        return K::Write(*file, index, day);
    }
};

// Works in two passes over pairs of rows: the first copies texts and finds how many pairs fit, the
// second moves flags and clears the source. Up to the writes only the status bytes in the files
// have changed, so an early stop just has to put those back. A source with nothing to move still
// returns 1, which lets AutoForward go on past it.
template <class K>
int Forward(ScheduleDays& days, plat::TimeValue source, plat::TimeValue target,
            bool tellMissingTarget) {
    const DayKey from = DayKeyOf(source);
    const DayKey to = DayKeyOf(target);
    if (from == to) return 0;
    auto sourceFile = YearFile::Open(K::File(days, from.yearCode), K::kRecordSize);
    if (!sourceFile) {
        TellMissing(K::kMissingId);
        return 0;
    }
    std::optional<YearFile> otherFile;
    if (to.yearCode != from.yearCode) {
        otherFile = YearFile::Open(K::File(days, to.yearCode), K::kRecordSize);
        if (!otherFile) {
            if (tellMissingTarget) TellMissing(K::kMissingId);
            return 0;
        }
    }
    // Days of the same year share one open file. The marks below keep pointers to these file
    // objects, which must therefore outlive them.
    YearFile& targetFile = otherFile ? *otherFile : *sourceFile;

    MarkedDay<K> src;
    MarkedDay<K> dst;
    if (!src.Mark(*sourceFile, from.index)) return 0;
    if (!dst.Mark(targetFile, to.index)) {
        src.PutBack();
        return 0;
    }
    std::vector<int> moving;
    std::vector<int> receiving;
    for (int r = 0; r < K::kRows; ++r) {
        const std::uint8_t flags = K::Flags(src.day, r);
        // A flag byte of 0 means a free row, so a row moves when its byte is nonzero and the done
        // bit is clear.
        if (flags != 0 && !(flags & K::kDone)) moving.push_back(r);
        if (K::Flags(dst.day, r) == 0) receiving.push_back(r);
    }
    if (!moving.empty() && receiving.empty()) {
        dst.PutBack();
        src.PutBack();
        return 0;
    }
    std::size_t n = std::min(moving.size(), receiving.size());
    const std::size_t limit = dst.day.text.size() - 1;
    for (std::size_t i = 0; i < n; ++i) {
        const auto row = static_cast<std::size_t>(moving[i]);
        // The margin of 4 is stricter than ReplaceEntry's own check. In a 100-byte area the limit
        // is 99: with 80 bytes in use, an entry of 15 passes (80 + 15 + 4 = 99) and one of 16 is
        // refused.
        if (EntryLength(src.day.text, row) + AreaLength(dst.day.text) + 4 > limit ||
            !ReplaceEntry(dst.day.text, static_cast<std::size_t>(receiving[i]),
                          EntryText(src.day.text, row))) {
            // The first row that does not fit ends the move, even if a later one is shorter.
            // Cutting n to i keeps the second pass to the pairs whose text was copied.
            n = i;
            break;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const int s = moving[i];
        const int t = receiving[i];
        K::Flags(dst.day, t) = K::Flags(src.day, s);
        K::Flags(src.day, s) = 0;
        // ClearEntry leaves the entry's end mark in place, so the row numbers still waiting in
        // `moving` stay valid.
        ClearEntry(src.day.text, static_cast<std::size_t>(s));
        K::MoveRecord(src.day, s, dst.day, t);
    }
    // The rows are first written where they go: a failed write leaves them
    // on the source day, never on neither.
    if (!dst.Write()) {
        dst.PutBack();
        src.PutBack();
        return 0;
    }
    return src.Write() ? 1 : 0;
}

} // namespace

int ForwardCalls(ScheduleDays& days, plat::TimeValue source, plat::TimeValue target,
                 bool tellMissingTarget) {
    return Forward<CallRows>(days, source, target, tellMissingTarget);
}

int ForwardTasks(ScheduleDays& days, plat::TimeValue source, plat::TimeValue target,
                 bool tellMissingTarget) {
    return Forward<TaskRows>(days, source, target, tellMissingTarget);
}

int ForwardDay(ScheduleDays& days, ForwardKind kind, plat::TimeValue source, plat::TimeValue target,
               bool tellMissingTarget) {
    return kind == ForwardKind::Calls ? ForwardCalls(days, source, target, tellMissingTarget)
                                      : ForwardTasks(days, source, target, tellMissingTarget);
}

int AutoForward(ScheduleDays& days, ForwardKind kind, plat::TimeValue today) {
    // A reference, so the assignments below change the day held in `days` itself.
    plat::TimeValue& current = kind == ForwardKind::Calls ? days.currentDay : days.taskDay;
    int moved = 0;
    // The oldest day goes first and gets the first choice of free rows: for a today of the 10th
    // the sources are the 7th, 8th and 9th.
    for (int back = 3; back >= 1; --back) {
        current = AddDays(today, -back);
        if (ForwardDay(days, kind, current, today, false) != 1) break;
        ++moved;
    }
    // Reached after an early break too, so the current day is never left on a source day.
    current = today;
    return moved;
}

std::string ForwardDialogCaption(std::string_view templateCaption, ForwardKind kind) {
    return std::string(templateCaption) +
           plat::LoadString(kind == ForwardKind::Calls ? kIdsCallWord : kIdsCaptionTask);
}

int DayCutToMonth(int yearCode, int mon, int day) {
    // Day 31 with mon 3 (April) becomes 30, and a day below 1 becomes 1.
    return std::clamp(day, 1, DaysInMonth(mon, yearCode));
}

bool StoreAutoForwardSetting(ForwardKind kind, bool on) {
    return WriteSetting(kind == ForwardKind::Calls ? keys::AutoCallForward : keys::AutoTaskForward,
                        on ? "1" : "0");
}

int ForwardCurrentDay(ScheduleDays& days, ForwardKind kind, plat::TimeValue target,
                      const ForwardHooks& hooks) {
    // Forward reads the record from the file, so edits held in memory must be saved before it
    // runs.
    if (hooks.saveCurrentDay) hooks.saveCurrentDay();
    const plat::TimeValue source = kind == ForwardKind::Calls ? days.currentDay : days.taskDay;
    const int result = ForwardDay(days, kind, source, target);
    // Runs whatever the result was, so a refused move reloads the day as well.
    if (hooks.reloadCurrentDay) hooks.reloadCurrentDay();
    return result;
}

} // namespace qln
