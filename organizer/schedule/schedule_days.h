#pragma once
// The calendar window's current day: the in-memory copies of its calendar and
// call records, and the task windows' own current day with its task record,
// loaded from and saved to the year files. Each copy remembers
// the day it belongs to and is only ever written back to that day's record.

#include "common/day_records.h"
#include "common/year_files.h"
#include "organizer/schedule/task_lists.h"
#include "platform/kernel/clock.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qln {

// Calendar and call state byte.
inline constexpr std::uint8_t kDayEditable = 0; // loaded from its file
inline constexpr std::uint8_t kDayNoFile = 2;   // the year file could not be opened
inline constexpr std::uint8_t kDayQuietLoad =
    99; // first load of the window: no messages, no in-use mark

// Which record of which year file a copy belongs to.
struct DayKey {
    int yearCode = -1;
    int index = -1;
    bool operator==(const DayKey&) const = default;
};
DayKey DayKeyOf(plat::TimeValue day);

struct CalendarMemory {
    CalendarDay day = EmptyCalendarRecord(); // its status byte is not used in memory
    std::uint8_t state = kDayEditable;
    DayKey key;
};

struct CallMemory {
    CallDay day = EmptyCallRecord();
    std::uint8_t state = kDayEditable;
    DayKey key;
};

struct TaskMemory {
    TaskDay day = EmptyTaskRecord();
    std::uint8_t state = kDayEditable;
    DayKey key;
};

struct ScheduleDays {
    std::string dataDirectory; // ends in a separator (or is empty: the current directory)
    plat::TimeValue currentDay = 0;
    CalendarMemory calendar;
    CallMemory calls;
    plat::TimeValue taskDay = 0; // the task windows' current day
    TaskMemory tasks;
    TaskLists taskLists; // master list and category names
    // Put the row editor's text into the day when it sits on that side; set by the window.
    std::function<void()> commitEventRow;
    std::function<void()> commitCallRow;
    std::function<void()> commitDailyTaskRow;
    // The year files the copies were loaded from, kept open while their days are used.
    KeptYearFile calendarFile;
    KeptYearFile callFile;
    KeptYearFile taskFile;
};

std::string CalendarFileOf(const ScheduleDays& days, int yearCode);
std::string CallFileOf(const ScheduleDays& days, int yearCode);
std::string TaskFileOf(const ScheduleDays& days, int yearCode);

// Loads the day's record into memory: 1 when read. A missing year file gives
// message 838 / 837 / 839 and state 2 (no message when the state is quiet);
// the copy is emptied and belongs to `day` in every case.
int LoadCalendarDay(ScheduleDays& days, plat::TimeValue day);
int LoadCallDay(ScheduleDays& days, plat::TimeValue day);
int LoadTaskDay(ScheduleDays& days, plat::TimeValue day);

// Writes the copy back to the day it belongs to when the state is editable:
// 1 when written (or nothing to do), 0 when it could not be. A missing year
// file is reported when the day holds anything typed.
int SaveCalendarDay(ScheduleDays& days);
int SaveCallDay(ScheduleDays& days);
int SaveTaskDay(ScheduleDays& days);

// A day's record as it lies in its year file, for readers that only look
// (reports, printing, the glance views): nothing is written, no in-use mark.
// False when the file or the record is not there; a damaged text area is
// mended in the copy returned.
bool ReadCalendarDay(const ScheduleDays& days, plat::TimeValue day, CalendarDay& out);
bool ReadCallDay(const ScheduleDays& days, plat::TimeValue day, CallDay& out);
bool ReadTaskDay(const ScheduleDays& days, plat::TimeValue day, TaskDay& out);

// Empties the in-memory calendar day (no flags, no lead times, 70 empty entries).
void EmptyCalendarDay(ScheduleDays& days);

// Whether a day holds anything: a flag, a lead time or some text.
bool HasContent(const CalendarDay& day);
bool HasContent(const CallDay& day);
bool HasContent(const TaskDay& day);

// Marks an event from `first` lasting `count` slots: one slot gets Use; longer
// ones EventStart, Use on the slots after the first and EventEnd on the slot
// after the last (byte 38 for an event ending at midnight). False, nothing
// changed, when it does not fit the day.
bool MarkEventSlots(CalendarDay& day, int first, int count);

// A call row whose text was erased: entry emptied (note included), flags 0.
void ClearCallRow(CallDay& day, int row);
// Toggles CallDone and nothing else.
void ToggleCallDone(CallDay& day, int row);
// Sets one of CallPlease, CallRYC, CallWCB (or none with 0), clearing the others.
void SetCallStatus(CallDay& day, int row, std::uint8_t status);

// Changing a day from elsewhere (recurrences, forwarding, call logging). The
// day in memory is changed in memory; any other day in its file: left alone
// when marked in use, otherwise marked, read, changed and written back. The
// change returns false when it has nothing to write.
enum class DayChange { Changed, Unchanged, InUse, NoFile, Failed };
DayChange ChangeCalendarDay(ScheduleDays& days, plat::TimeValue day,
                            const std::function<bool(CalendarDay&)>& change);
DayChange ChangeCallDay(ScheduleDays& days, plat::TimeValue day,
                        const std::function<bool(CallDay&)>& change);
DayChange ChangeTaskDay(ScheduleDays& days, plat::TimeValue day,
                        const std::function<bool(TaskDay&)>& change);

} // namespace qln
