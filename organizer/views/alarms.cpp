/*
 * Finds today's events whose warning window covers the current minute and stores what was decided
 * about them. CheckAlarms runs the whole path: CollectDueAlarms takes a snapshot of the day from
 * memory or from the year file, the box callback sets marks on the due list, and
 * WriteBackAlarmMarks puts those marks on the day as it stands by then. The snapshot itself is not
 * written back. ApplyMarks does the marking for both the in-memory day and the raw bytes of a file
 * record.
 */
#include "organizer/views/alarms.h"

#include "common/year_files.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"

#include <algorithm>
#include <array>
#include <span>

namespace qln {
namespace {

constexpr int kFirstSlotMinute = 300; // 5:00 AM

// Looks at the first kSlotCount bytes only, since bytes behind them belong to no slot. The span
// must be at least that long.
bool AnyAlarm(std::span<const std::uint8_t> flags) {
    return std::any_of(flags.begin(), flags.begin() + kSlotCount,
                       [](std::uint8_t f) { return (f & SlotFlag::HasAlarm) != 0; });
}

// The marks on the slot flags and lead times of a day, in memory or in a record's bytes.
bool ApplyMarks(std::span<std::uint8_t> flags, std::span<std::uint8_t> leads,
                const std::vector<DueAlarm>& due) {
    bool changed = false;
    for (const DueAlarm& alarm : due) {
        // The slot number indexes both spans, so one outside the day is passed over.
        if (alarm.slot < 0 || alarm.slot >= kSlotCount) continue;
        const auto s = static_cast<std::size_t>(alarm.slot);
        const std::uint8_t flag = flags[s], lead = leads[s];
        // Deleted wins when both marks are set. Snoozing moves the start of the window and not its
        // end: a lead time of 30 becomes 15, and 10 becomes 0 instead of -5.
        if (alarm.marks & AlarmMark::Deleted) {
            leads[s] = 0;
            flags[s] = static_cast<std::uint8_t>(flag & ~SlotFlag::HasAlarm);
        } else if (alarm.marks & AlarmMark::Snoozed) {
            leads[s] = static_cast<std::uint8_t>(std::max(0, lead - kSnoozeMinutes));
        }
        changed = changed || flags[s] != flag || leads[s] != lead;
    }
    return changed;
}

int MinuteOf(plat::TimeValue t) {
    const std::tm tm = LocalTimeOf(t);
    return tm.tm_hour * 60 + tm.tm_min;
}

// The record of the checked day in its file, marked in place: body first, status last.
bool MarkFileRecord(const ScheduleDays& days, const AlarmCheck& check) {
    auto file = YearFile::Open(CalendarFileOf(days, check.key.yearCode), kCalendarDaySize);
    if (!file) return false;
    // The record is read anew instead of taken from the check's copy, so that whatever else the
    // file holds by now is kept.
    std::array<std::uint8_t, kCalendarDaySize> record{};
    if (!file->ReadRecord(check.key.index, record)) return false;
    const std::span<std::uint8_t> flags(record.data() + kDayHeaderOffset, kDayHeaderSize);
    const std::span<std::uint8_t> leads(record.data() + kLeadTimeOffset, kLeadTimeSize);
    // ApplyMarks has to stay the left operand, because AnyAlarm must see the flags after marking.
    // Nothing is written when no slot byte changed and the status bit already agrees with the
    // slots.
    if (!ApplyMarks(flags, leads, check.due) &&
        ((record[0] & DayStatus::HasAlarm) != 0) == AnyAlarm(flags))
        return true;
    // Once the last alarm is deleted the status bit goes too, and CollectDueAlarms then stops at
    // the status byte.
    record[0] = static_cast<std::uint8_t>((record[0] & ~DayStatus::HasAlarm) |
                                          (AnyAlarm(flags) ? DayStatus::HasAlarm : 0));
    return file->WriteRecord(check.key.index, record);
}

} // namespace

int AlarmWindowStart(int slot, int leadTime) {
    return AlarmWindowEnd(slot) - leadTime;
}

// Slot 4 starts at 300 + 30 * 4 = 420, which is 7:00 AM; with a lead time of 15 its window runs
// from 405 to 420.
int AlarmWindowEnd(int slot) {
    return kFirstSlotMinute + 30 * slot;
}

std::vector<DueAlarm> DueAlarms(const CalendarDay& day, int minute) {
    std::vector<DueAlarm> due;
    for (int s = 0; s < kSlotCount && due.size() < kMaxDueAlarms; ++s) {
        const auto i = static_cast<std::size_t>(s);
        if (!(day.dayheader[i] & SlotFlag::HasAlarm)) continue;
        const DueAlarm alarm{AlarmWindowStart(s, day.leadtime[i]), AlarmWindowEnd(s), s, 0};
        // Both ends count, so a lead time of 0 still leaves one minute in which the alarm is due.
        if (alarm.windowStart <= minute && minute <= alarm.windowEnd) due.push_back(alarm);
    }
    return due;
}

std::string AlarmLine(const CalendarDay& day, int slot) {
    return SlotTimeText(slot) + ": " +
           EntryTitle(day.text, static_cast<std::size_t>(slot), kCalendarTextSize);
}

bool ApplyAlarmMarks(CalendarDay& day, const std::vector<DueAlarm>& due) {
    return ApplyMarks(day.dayheader, day.leadtime, due);
}

std::optional<AlarmCheck> CollectDueAlarms(const ScheduleDays& days, plat::TimeValue now,
                                           bool viewShowsToday) {
    AlarmCheck check;
    check.key = DayKeyOf(now);
    check.day = now;
    // The copy in memory is used only while it is editable; in any other state the file is asked,
    // even when the view shows today.
    if (viewShowsToday && days.calendar.key == check.key && days.calendar.state == kDayEditable) {
        check.source = AlarmCheck::Source::Memory;
        check.copy = days.calendar.day;
        if (!(CalendarStatusOf(check.copy) & DayStatus::HasAlarm)) return std::nullopt;
    } else {
        auto file =
            YearFile::Open(CalendarFileOf(days, check.key.yearCode), kCalendarDaySize, false);
        // The status byte is read first, so a day without alarms costs no read of the whole
        // record. A file that fails to open or read gives the same answer as a day with nothing
        // due.
        std::uint8_t status = 0;
        if (!file || !file->ReadStatus(check.key.index, status) ||
            !(status & DayStatus::HasAlarm) ||
            !ReadCalendarRecord(*file, check.key.index, check.copy))
            return std::nullopt;
    }
    check.due = DueAlarms(check.copy, MinuteOf(now));
    if (check.due.empty()) return std::nullopt;
    return check;
}

bool WriteBackAlarmMarks(ScheduleDays& days, const AlarmCheck& check) {
    // The key is compared again because the day in memory may have changed between the collection
    // and the end of the box.
    const bool held = days.calendar.key == check.key && days.calendar.state != kDayNoFile;
    // Only the marked slots' flags and lead times: what was typed meanwhile stays.
    if (held) ApplyAlarmMarks(days.calendar.day, check.due);
    // A copy that is not shown was written back when the view was left, and a
    // save of it (a report's) must not bring a deleted alarm back: both change.
    if (check.source == AlarmCheck::Source::Memory && held) return true;
    // Reached when the check came from the file, or when the day it was taken from is no longer
    // held in memory.
    return MarkFileRecord(days, check);
}

// True means that alarms were due, even when `box` is empty; the marks are then still 0.
bool CheckAlarms(ScheduleDays& days, plat::TimeValue now, bool viewShowsToday,
                 const std::function<void(AlarmCheck&)>& box) {
    std::optional<AlarmCheck> check = CollectDueAlarms(days, now, viewShowsToday);
    if (!check) return false;
    if (box) box(*check);
    WriteBackAlarmMarks(days, *check);
    return true;
}

} // namespace qln
