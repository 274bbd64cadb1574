#pragma once
// Alarms of today's events: the warning windows, the alarms due at a minute,
// the check the calendar window's timer makes, and the snooze and delete
// marks written back to the day that was checked.

#include "common/day_records.h"
#include "organizer/schedule/schedule_days.h"
#include "platform/kernel/clock.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qln {

inline constexpr std::size_t kMaxDueAlarms = 50;
inline constexpr int kSnoozeMinutes = 15;

// Marks the alarm box puts on a due alarm.
struct AlarmMark {
    static constexpr std::uint8_t Deleted = 0x01;
    static constexpr std::uint8_t Snoozed = 0x02;
};

struct DueAlarm {
    int windowStart = 0; // minutes after midnight
    int windowEnd = 0;
    int slot = 0;
    std::uint8_t marks = 0;
};

// The slot's start (5:00 AM = minute 300) and its lead time before it, both included.
int AlarmWindowStart(int slot, int leadTime);
int AlarmWindowEnd(int slot);

// The alarms of the day's 38 slots whose window holds `minute`, in slot order
// (at most 50).
std::vector<DueAlarm> DueAlarms(const CalendarDay& day, int minute);

// A line of the alarm box: the slot's time, ": " and the title.
std::string AlarmLine(const CalendarDay& day, int slot);

// Puts the marks on the flags and lead times of their slots: deleted takes
// the alarm and its lead time away; snoozed lowers the lead time by 15 (not
// below 0). True when a byte changed.
bool ApplyAlarmMarks(CalendarDay& day, const std::vector<DueAlarm>& due);

// One check of today's alarms.
struct AlarmCheck {
    enum class Source { Memory, File };
    Source source = Source::File;
    DayKey key;              // the day that was checked
    plat::TimeValue day = 0; // a time on that day
    CalendarDay copy;        // the day as it was read
    std::vector<DueAlarm> due;
};

// The alarms due now: from the in-memory day when `viewShowsToday` and the
// copy holds today, else from today's year file when its status byte has
// HasAlarm. Nothing when none is due or the file cannot be read.
std::optional<AlarmCheck> CollectDueAlarms(const ScheduleDays& days, plat::TimeValue now,
                                           bool viewShowsToday);

// Applies the marks of a finished check to the checked day as it is now: to
// the in-memory copy while it holds that day, and in place to the year file
// (body first, status byte last, whatever its in-use mark says) unless the
// check came from the copy that still holds it. False when the file write failed.
bool WriteBackAlarmMarks(ScheduleDays& days, const AlarmCheck& check);

// CheckAlarms: collects, runs `box` over the due alarms (it sets their
// marks), writes the marks back. Returns whether a box was shown.
bool CheckAlarms(ScheduleDays& days, plat::TimeValue now, bool viewShowsToday,
                 const std::function<void(AlarmCheck&)>& box);

} // namespace qln
