/*
 * Moves calendar, call and task days between the year files and their copies in ScheduleDays.
 * Function templates do the work, and a side struct gives them the record size, messages and
 * memory of one kind of day. LoadDay empties the copy, reads the record and, unless quiet, marks
 * it in use; SaveDay writes the copy back under the key the load stored, with a new status byte.
 * ChangeDay edits the copy when the day is in memory and the file otherwise, while ReadDay only
 * looks. LoadDay drops the old copy unsaved, so edits are lost unless the save runs first.
 */
#include "organizer/schedule/schedule_days.h"

#include "common/year_files.h"
#include "common/years.h"
#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "platform/kernel/message_box.h"

#include <algorithm>

namespace qln {
namespace {

void Warn(int id, const std::string& path) {
    ShowMessage(id, path, plat::MbOk | plat::MbIconWarning);
}

// What differs between the calendar and the call side.
struct CalendarSide {
    using Day = CalendarDay;
    static constexpr std::size_t kRecordSize = kCalendarDaySize;
    static constexpr int kMissingId = kIdsCreateCalendarFileFirst;
    // The calendar copy stays editable after a save that finds no file, so the next save tries
    // again.
    static constexpr bool kFailedSaveMeansNoFile = false;
    static CalendarMemory& Memory(ScheduleDays& d) { return d.calendar; }
    static KeptYearFile& Kept(ScheduleDays& d) { return d.calendarFile; }
    static std::string File(const ScheduleDays& d, int code) { return CalendarFileOf(d, code); }
    static Day Empty() { return EmptyCalendarRecord(); }
    // Worked out from the day's content at save time, because the status in memory may still carry
    // the in-use mark from the load.
    static std::uint8_t StatusToWrite(const Day& day) { return CalendarStatusOf(day); }
    static void Commit(ScheduleDays& d) {
        // The window may not have set the callback, and calling an empty std::function throws.
        if (d.commitEventRow) d.commitEventRow();
    }
    static bool Read(const YearFile& f, int i, Day& day, unsigned* r) {
        return ReadCalendarRecord(f, i, day, r);
    }
    static unsigned Decode(std::span<const std::uint8_t, kRecordSize> in, Day& day) {
        return DecodeCalendarDay(in, day);
    }
    static bool Write(YearFile& f, int i, const Day& day) { return WriteCalendarRecord(f, i, day); }
    static void Encode(const Day& day, std::span<std::uint8_t, kRecordSize> out) {
        EncodeCalendarDay(day, out);
    }
};

struct CallSide {
    using Day = CallDay;
    static constexpr std::size_t kRecordSize = kCallDaySize;
    static constexpr int kMissingId = kIdsCreateCallFileFirst;
    static constexpr bool kFailedSaveMeansNoFile = true;
    static CallMemory& Memory(ScheduleDays& d) { return d.calls; }
    static KeptYearFile& Kept(ScheduleDays& d) { return d.callFile; }
    static std::string File(const ScheduleDays& d, int code) { return CallFileOf(d, code); }
    static Day Empty() { return EmptyCallRecord(); }
    static std::uint8_t StatusToWrite(const Day&) { return 0; } // calls carry no summary
    static void Commit(ScheduleDays& d) {
        if (d.commitCallRow) d.commitCallRow();
    }
    static bool Read(const YearFile& f, int i, Day& day, unsigned* r) {
        return ReadCallRecord(f, i, day, r);
    }
    static unsigned Decode(std::span<const std::uint8_t, kRecordSize> in, Day& day) {
        return DecodeCallDay(in, day);
    }
    static bool Write(YearFile& f, int i, const Day& day) { return WriteCallRecord(f, i, day); }
    static void Encode(const Day& day, std::span<std::uint8_t, kRecordSize> out) {
        EncodeCallDay(day, out);
    }
};

struct TaskSide {
    using Day = TaskDay;
    static constexpr std::size_t kRecordSize = kTaskDaySize;
    static constexpr int kMissingId = kIdsCreateTaskFileFirst;
    static constexpr bool kFailedSaveMeansNoFile = true;
    static TaskMemory& Memory(ScheduleDays& d) { return d.tasks; }
    static KeptYearFile& Kept(ScheduleDays& d) { return d.taskFile; }
    static std::string File(const ScheduleDays& d, int code) { return TaskFileOf(d, code); }
    static Day Empty() { return EmptyTaskRecord(); }
    // Writing 0 is also what takes the in-use mark off a saved task record.
    static std::uint8_t StatusToWrite(const Day&) { return 0; }
    static void Commit(ScheduleDays& d) {
        if (d.commitDailyTaskRow) d.commitDailyTaskRow();
    }
    static bool Read(const YearFile& f, int i, Day& day, unsigned* r) {
        return ReadTaskRecord(f, i, day, r);
    }
    static unsigned Decode(std::span<const std::uint8_t, kRecordSize> in, Day& day) {
        return DecodeTaskDay(in, day);
    }
    static bool Write(YearFile& f, int i, const Day& day) { return WriteTaskRecord(f, i, day); }
    static void Encode(const Day& day, std::span<std::uint8_t, kRecordSize> out) {
        EncodeTaskDay(day, out);
    }
};

// The state on entry decides whether the load is quiet. kDayQuietLoad stays as it is whatever the
// result; any other state ends as kDayEditable or kDayNoFile, which SaveDay and ChangeDay then go
// by.
template <class Side> int LoadDay(ScheduleDays& days, plat::TimeValue value) {
    auto& memory = Side::Memory(days);
    const bool quiet = memory.state == kDayQuietLoad;
    const DayKey key = DayKeyOf(value);
    const std::string path = Side::File(days, key.yearCode);
    // Whatever happens below, the copy now stands for this day and holds
    // nothing of the day before.
    memory.key = key;
    memory.day = Side::Empty();

    // Only read and marked: a check just made by the save before it will do.
    KeptYearFile& kept = Side::Kept(days);
    YearFile* file = kept.Use(path, Side::kRecordSize, true, KeptYearFile::Check::UnlessRecent);
    if (!file) {
        if (!quiet) {
            ShowWarning(Side::kMissingId);
            memory.state = kDayNoFile;
        }
        return 0;
    }
    // The record is read whole, then marked in use; the copy is decoded as
    // the file now holds it, mark included.
    std::array<std::uint8_t, Side::kRecordSize> record{};
    // The mark is ORed into byte 0, so the other status bits stay as read. The local record takes
    // the mark only once the file has it, which keeps the two equal.
    auto readAndMark = [&](YearFile& f) {
        if (!f.ReadRecord(key.index, record)) return false;
        if (quiet) return true;
        const auto marked = static_cast<std::uint8_t>(record[0] | DayStatus::InUse);
        if (!f.WriteStatus(key.index, marked)) return false;
        record[0] = marked;
        return true;
    };
    // A file kept from before that fails gets one more try, opened anew.
    if (!readAndMark(*file) && !(kept.WasKept() && (file = kept.Reopen()) && readAndMark(*file))) {
        // A file opened by this very call comes here after one failure; only a kept one is
        // reopened, and the new pointer then replaces the old.
        if (!quiet) {
            Warn(kIdsYearFileDamaged, path);
            // Without this state the emptied copy could still count as editable, and the next save
            // would write it over the record.
            memory.state = kDayNoFile;
        }
        return 0;
    }
    // SaveDay compares against these bytes through HoldsBody. They are the bytes as read, not as
    // repaired, so a day that Decode had to mend differs from them and is written in full.
    kept.Remember(key.index, record);
    const unsigned repair = Side::Decode(record, memory.day);
    if (!quiet) memory.state = kDayEditable;
    if (repair != 0 && !quiet) Warn(kIdsDayRecordRepaired, path);
    return 1;
}

// Gives 1 both for a written day and for a copy that is not editable, so 1 alone does not prove a
// write. A good save leaves key and state alone and can be repeated.
template <class Side> int SaveDay(ScheduleDays& days) {
    auto& memory = Side::Memory(days);
    // A copy that was never loaded is already kDayEditable, but with index -1; the index test
    // keeps it out of the files.
    if (memory.state != kDayEditable || memory.key.index < 0) return 1;
    // Runs before the content test and the encoding, so that text still in the row editor is
    // counted and saved.
    Side::Commit(days);
    const std::string path = Side::File(days, memory.key.yearCode);
    KeptYearFile& kept = Side::Kept(days);
    YearFile* file = kept.Use(path, Side::kRecordSize);
    if (!file) {
        if (HasContent(memory.day)) Warn(kIdsYearFileMissingOnSave, path);
        // From here on saves return 1 at once, and ChangeDay goes to the file instead of the copy,
        // until a load succeeds.
        if (Side::kFailedSaveMeansNoFile) memory.state = kDayNoFile;
        return 0;
    }
    if (!file->Holds(memory.key.index)) {
        Warn(kIdsYearFileDamaged, path);
        return 0;
    }
    std::array<std::uint8_t, Side::kRecordSize> record{};
    Side::Encode(memory.day, record);
    // Set after Encode, so that whatever it put in byte 0 is replaced.
    record[0] = Side::StatusToWrite(memory.day);
    const int index = memory.key.index;
    // An unchanged body is already in the file: only the status byte is written.
    auto write = [&](YearFile& f) {
        return kept.HoldsBody(index, record) ? f.WriteStatus(index, record[0])
                                             : f.WriteRecord(index, record);
    };
    // A file kept from before that fails gets one more try, opened anew.
    if (!write(*file) &&
        !(kept.WasKept() && (file = kept.Reopen()) && file->Holds(index) && write(*file))) {
        Warn(kIdsDayNotWritten, path);
        return 0;
    }
    // A second save of the same unchanged day can then take the short path and write byte 0 alone.
    kept.Remember(index, record);
    return 1;
}

// Runs `change` at most once, on the copy or on the file's record. A change to the copy stays in
// memory until SaveDay; for another day, Changed means that it is already in the file.
template <class Side, class Change>
DayChange ChangeDay(ScheduleDays& days, plat::TimeValue value, const Change& change) {
    const DayKey key = DayKeyOf(value);
    auto& memory = Side::Memory(days);
    // SaveDay skips a copy in kDayNoFile, so a change made there would be lost; the file is tried
    // instead.
    if (key == memory.key && memory.state != kDayNoFile)
        return change(memory.day) ? DayChange::Changed : DayChange::Unchanged;

    auto file = YearFile::Open(Side::File(days, key.yearCode), Side::kRecordSize);
    if (!file) return DayChange::NoFile;
    std::uint8_t status = 0;
    if (!file->ReadStatus(key.index, status)) return DayChange::Failed;
    if (status & DayStatus::InUse) return DayChange::InUse;
    // Marked before the record is read, so that whoever checks the mark finds the day taken during
    // the whole change.
    if (!file->WriteStatus(key.index, status | DayStatus::InUse)) return DayChange::Failed;
    typename Side::Day day;
    if (!Side::Read(*file, key.index, day, nullptr)) {
        // Puts back the status read at first, which had no InUse bit.
        file->WriteStatus(key.index, status);
        return DayChange::Failed;
    }
    if (!change(day)) {
        file->WriteStatus(key.index, status);
        return DayChange::Unchanged;
    }
    // The status read with the record includes the mark set above; it gives way to the value a
    // save would write.
    day.status = Side::StatusToWrite(day);
    return Side::Write(*file, key.index, day) ? DayChange::Changed : DayChange::Failed;
}

// Goes to the file even for the day in memory, so edits not yet saved do not appear in `out`.
template <class Side>
bool ReadDay(const ScheduleDays& days, plat::TimeValue value, typename Side::Day& out) {
    const DayKey key = DayKeyOf(value);
    auto file = YearFile::Open(Side::File(days, key.yearCode), Side::kRecordSize, false);
    return file && Side::Read(*file, key.index, out, nullptr);
}

// An area without text is a run of kEntryEnd up to the NUL, so the first other character settles
// it. Bytes behind the NUL do not count.
template <std::size_t N> bool HasText(const std::array<char, N>& text) {
    for (char c : text) {
        if (c == '\0') return false;
        if (c != kEntryEnd) return true;
    }
    return false;
}

bool AnyNonZero(std::span<const std::uint8_t> bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
}

// Tested while the row is still signed: cast to size_t, -1 would become a huge index.
bool IsCallRow(int row) {
    return row >= 0 && row < kCallRows;
}

} // namespace

// Uses local time, so the key changes at local midnight. 1 March 2024 has tm_year 124, tm_mon 2
// and tm_mday 1: the year code is 124, counted from 1900, and the month passed on counts from 0.
DayKey DayKeyOf(plat::TimeValue day) {
    const std::tm tm = LocalTimeOf(day);
    return {tm.tm_year, DayIndexOf(tm.tm_year, tm.tm_mon, tm.tm_mday)};
}

std::string CalendarFileOf(const ScheduleDays& days, int yearCode) {
    return YearFileName(days.dataDirectory, kCalendarPrefix, yearCode);
}

std::string CallFileOf(const ScheduleDays& days, int yearCode) {
    return YearFileName(days.dataDirectory, kCallPrefix, yearCode);
}

std::string TaskFileOf(const ScheduleDays& days, int yearCode) {
    return YearFileName(days.dataDirectory, kTaskPrefix, yearCode);
}

int LoadCalendarDay(ScheduleDays& days, plat::TimeValue day) {
    return LoadDay<CalendarSide>(days, day);
}
int LoadCallDay(ScheduleDays& days, plat::TimeValue day) {
    return LoadDay<CallSide>(days, day);
}
int LoadTaskDay(ScheduleDays& days, plat::TimeValue day) {
    return LoadDay<TaskSide>(days, day);
}
int SaveCalendarDay(ScheduleDays& days) {
    return SaveDay<CalendarSide>(days);
}
int SaveCallDay(ScheduleDays& days) {
    return SaveDay<CallSide>(days);
}
int SaveTaskDay(ScheduleDays& days) {
    return SaveDay<TaskSide>(days);
}

bool ReadCalendarDay(const ScheduleDays& days, plat::TimeValue day, CalendarDay& out) {
    return ReadDay<CalendarSide>(days, day, out);
}

bool ReadCallDay(const ScheduleDays& days, plat::TimeValue day, CallDay& out) {
    return ReadDay<CallSide>(days, day, out);
}

bool ReadTaskDay(const ScheduleDays& days, plat::TimeValue day, TaskDay& out) {
    return ReadDay<TaskSide>(days, day, out);
}

// Key and state stay, so the next save of an editable copy writes the empty day over its record.
void EmptyCalendarDay(ScheduleDays& days) {
    days.calendar.day = EmptyCalendarRecord();
}

// The status byte is left out: an in-use mark alone is not content.
bool HasContent(const CalendarDay& day) {
    return AnyNonZero(day.dayheader) || AnyNonZero(day.leadtime) || HasText(day.text);
}

bool HasContent(const CallDay& day) {
    return AnyNonZero(day.callheader) || HasText(day.text);
}

bool HasContent(const TaskDay& day) {
    return AnyNonZero(day.dayheader) || HasText(day.text);
}

// With first 3 and count 2, slot 3 gets EventStart, slot 4 Use and slot 5 EventEnd. Flags are ORed
// in, so an event starting at slot 5 adds its EventStart beside that EventEnd. Since first + count
// may equal kSlotCount, dayheader must have a byte beyond the last slot.
bool MarkEventSlots(CalendarDay& day, int first, int count) {
    if (first < 0 || count < 1 || first + count > kSlotCount) return false;
    auto flags = [&](int slot) -> std::uint8_t& {
        return day.dayheader[static_cast<std::size_t>(slot)];
    };
    if (count == 1) {
        flags(first) |= SlotFlag::Use;
        return true;
    }
    flags(first) |= SlotFlag::EventStart;
    for (int s = first + 1; s < first + count; ++s)
        flags(s) |= SlotFlag::Use;
    flags(first + count) |= SlotFlag::EventEnd; // byte 38 for an event ending at midnight
    return true;
}

void ClearCallRow(CallDay& day, int row) {
    if (!IsCallRow(row)) return;
    ClearEntry(day.text, static_cast<std::size_t>(row));
    day.callheader[static_cast<std::size_t>(row)] = 0;
}

// XOR flips the one bit, so a second call restores the row.
void ToggleCallDone(CallDay& day, int row) {
    if (IsCallRow(row)) day.callheader[static_cast<std::size_t>(row)] ^= CallFlag::CallDone;
}

void SetCallStatus(CallDay& day, int row, std::uint8_t status) {
    if (!IsCallRow(row)) return;
    // Other values are ignored, since the OR below could carry bits from outside StatusMask into
    // the row.
    if (status != 0 && status != CallFlag::CallPlease && status != CallFlag::CallRYC &&
        status != CallFlag::CallWCB)
        return;
    auto& flags = day.callheader[static_cast<std::size_t>(row)];
    // The old status is masked out before the new one goes in; with status 0 the row is left
    // without one.
    flags = static_cast<std::uint8_t>((flags & ~CallFlag::StatusMask) | status);
}

// `change` must hold a function. It is called before this returns and not kept, so it may capture
// locals by reference.
DayChange ChangeCalendarDay(ScheduleDays& days, plat::TimeValue day,
                            const std::function<bool(CalendarDay&)>& change) {
    return ChangeDay<CalendarSide>(days, day, change);
}

DayChange ChangeCallDay(ScheduleDays& days, plat::TimeValue day,
                        const std::function<bool(CallDay&)>& change) {
    return ChangeDay<CallSide>(days, day, change);
}

DayChange ChangeTaskDay(ScheduleDays& days, plat::TimeValue day,
                        const std::function<bool(TaskDay&)>& change) {
    return ChangeDay<TaskSide>(days, day, change);
}

} // namespace qln
