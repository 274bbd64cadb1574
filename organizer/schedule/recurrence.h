#pragma once
// Recurring events, calls and tasks: the rule a definition stores, the item it
// writes, the three lists of definitions ("delevent.qln", "delcall.qln",
// "deltask.qln"), the date walks, and the writing and deleting of calls and
// tasks in the year files. A recurrence is written into the days once, when it
// is defined; deleting one walks the same days again. The walks write only the
// year files: the caller saves the kind's current day before and loads it
// again after (RunRecurrence). The calendar's own insertion and deletion,
// which follow the event slot rules, live with those rules in the views.

#include "common/day_records.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/schedule_days.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

enum class RecurrenceKind { Events, Calls, Tasks };

// The rule of a definition, as the record's last byte holds it.
enum RecurrenceRule : std::uint8_t {
    RuleMonthWeek = 1, // the k-th (and last, as "5th") weekdays of every n-th month
    RuleMonthDay = 2,  // day numbers of every n-th month
    RuleWeekly = 3,
    RuleDaily = 4,
};

// RecurrenceRecord: title (61), slot (2), from (4), to (4), every (2), month
// days (9), their count (1), week flags (5), weekday flags (7), rule (1).
inline constexpr std::size_t kRecurrenceRecordSize = 96;
inline constexpr std::size_t kRecurrenceTitleSize = 61;
inline constexpr std::size_t kRecurrenceMonthDays = 9;
inline constexpr std::size_t kRecurrenceMonthDayMax = 8;
inline constexpr std::size_t kRecurrenceListMax = 0xFFFF;

struct RecurrenceRecord {
    std::array<char, kRecurrenceTitleSize> title{}; // NUL-terminated
    std::uint16_t slot = 0;                         // events: the start slot; else 0
    std::uint32_t from = 0;                         // time values
    std::uint32_t to = 0;
    std::uint16_t every = 1;
    std::array<std::uint8_t, kRecurrenceMonthDays> monthDays{}; // ascending; the rest 0
    std::uint8_t monthDayCount = 0;
    std::array<std::uint8_t, 5> weeks{};    // 1st-5th, 0/1
    std::array<std::uint8_t, 7> weekdays{}; // Sunday-Saturday, 0/1
    std::uint8_t rule = RuleDaily;

    std::string Title() const; // up to its NUL
    // The item's title up to TAB or 0x7F, at most 60 characters.
    void SetTitle(std::string_view text);
};

void EncodeRecurrenceRecord(const RecurrenceRecord& record,
                            std::span<std::uint8_t, kRecurrenceRecordSize> out);
// False when the record is not one a definition can have made (rule 1-4,
// every at least 1, an event slot 0-37, at most 8 month days each 1-31, the
// title terminated within its 61 bytes).
bool DecodeRecurrenceRecord(std::span<const std::uint8_t, kRecurrenceRecordSize> in,
                            RecurrenceRecord& record, RecurrenceKind kind);

// One list in memory, in the order of definition.
struct RecurrenceList {
    std::vector<RecurrenceRecord> records;
    bool stuck = false; // a damaged file that could not be set aside: never saved over
};

struct RecurrenceLists {
    RecurrenceList events, calls, tasks;
    RecurrenceList& Of(RecurrenceKind kind) {
        return kind == RecurrenceKind::Events  ? events
               : kind == RecurrenceKind::Calls ? calls
                                               : tasks;
    }
};

// A list file's bytes: a 16-bit count N and N records, exactly. Nothing when
// the bytes are not such a list.
std::optional<std::vector<RecurrenceRecord>>
ParseRecurrenceList(std::span<const std::uint8_t> bytes, RecurrenceKind kind);
std::string EncodeRecurrenceList(const std::vector<RecurrenceRecord>& records);

// Reads the file (a DOS name or host path). A missing file is an empty list;
// a damaged one is set aside (message 4600, or 4601 and `stuck`) and the list
// starts empty.
RecurrenceList LoadRecurrenceList(const std::string& path, RecurrenceKind kind);
// Written whole through the safe save, created when missing: false when not
// written (message 4603; nothing for a stuck list, which is left in place).
bool SaveRecurrenceList(const RecurrenceList& list, const std::string& path);

// Appends a definition: false, the list unchanged and message 49 shown, when
// it already holds the most a file can count.
bool AppendRecurrence(RecurrenceList& list, const RecurrenceRecord& record);
// Drops the definitions whose from and to both lie in the year of `yearCode`
// (its year file was created anew, so they are no longer in it).
void PruneRecurrences(RecurrenceList& list, int yearCode);

// ---- the date walks ----

struct WalkDate {
    int yearCode = 0;
    int mon = 0; // 0-11
    int day = 0; // 1-31
};

// Visits the days of the record's rule in walk order until `visit` returns
// false. Daily: from, from + every, ... up to to. Weekly: from the week
// (Sunday to Saturday) holding from, the selected weekdays from from onward,
// then every n-th week, up to to. Month-week and month-day: every n-th month
// from the month of from to the month of to; the k-th weekday (the "5th"
// being the last one when it falls on the 29th or later), or each selected
// day number the month has. An every below 1 visits nothing.
void WalkRecurrenceDays(const RecurrenceRecord& record,
                        const std::function<bool(const WalkDate&)>& visit);

// ---- the item a definition writes ----

struct RecurrenceItem {
    std::string title; // cleaned, at most 100 characters
    std::string note;  // cleaned, at most 120; empty: none
    std::uint8_t flags = 0;
    int slotCount = 1; // events: the number of slots
    TodoStruct task{}; // tasks
    // The whole first entry: title, then TAB and note when there is one.
    std::string Entry() const;
    // The bytes the item's entries take in a text area, each ended by 0x7F.
    std::size_t TextBytes() const;
};

// The items of the three kinds; the texts go through the entry-list cleaning.
RecurrenceItem MakeEventItem(std::string_view title, std::string_view note, int slotCount,
                             bool alarm);
RecurrenceItem MakeCallItem(std::string_view title, std::string_view note, bool urgent);
RecurrenceItem MakeTaskItem(std::string_view title, std::string_view note, int priority,
                            int category, std::string_view assign, plat::TimeValue today);

// Whether a row's title begins with a definition's title; an empty one
// matches nothing.
bool TitleMatches(std::string_view rowTitle, std::string_view recordTitle);

// ---- what the definition dialogs read ----

// The interval typed or chosen: its number, 0 when it is none.
int ParseEvery(std::string_view text);
// Monthly: both months parse through ParseMonth (its message otherwise), the
// from-month's first and the to-month's last day; to not before from; every
// at least 1 (a beep otherwise). Fills from, to and every: false when refused.
bool ReadMonthRange(std::string_view fromText, std::string_view toText, std::string_view everyText,
                    plat::TimeValue today, RecurrenceRecord& record);
// Weekly and daily: both dates parse through ParseDate, to after from and not
// the same day, every 1-15 (a beep otherwise).
bool ReadDateRange(std::string_view fromText, std::string_view toText, std::string_view everyText,
                   RecurrenceRecord& record);

// The event time the dialogs open with: the next half hour after `now`
// (minutes up to 30 give hh:30, else the next hour at :00), its hour kept in 5-22.
struct EventTime {
    int hour = 5;
    int minute = 0;
};
inline constexpr int kEventFirstHour = 5, kEventLastHour = 22;
inline constexpr int kEventLengthMax = 360;
EventTime DefaultEventTime(plat::TimeValue now);
// "< 9:30 >".
std::string EventTimeText(EventTime time);
// The start slot of an event time (slot 0 = 5:00).
int SlotOfEventTime(EventTime time);

// ---- per day ----

// The time value of a walked day (its noon), for the messages that name it.
plat::TimeValue TimeOfWalkDate(const WalkDate& date);

// Inserts into the first free row: false after message 793 "The List is
// FULL!" (captioned `dateStamp`) or 1046, nothing changed.
bool InsertRecurringCall(CallDay& day, const RecurrenceItem& item, std::string_view dateStamp);
bool InsertRecurringTask(TaskDay& day, const RecurrenceItem& item, std::string_view dateStamp);
// Clears the first row marked Recurring whose title matches: false when none.
bool DeleteRecurringCall(CallDay& day, std::string_view recordTitle);
bool DeleteRecurringTask(TaskDay& day, std::string_view recordTitle);

// Walks the record's days through the kind's year files, changing each day
// not marked in use (a change returning false leaves the day as it was). The
// first year file missing: the kind's message (129, 837 or 839), nothing
// written, 0. A later year without a file ends the walk silently. `opened`
// runs once the first file is open, before any day is written; when it
// returns false nothing is written and the result is 0. Returns 1 otherwise.
using CalendarChange = std::function<bool(CalendarDay&, const WalkDate&)>;
using CallChange = std::function<bool(CallDay&, const WalkDate&)>;
using TaskChange = std::function<bool(TaskDay&, const WalkDate&)>;
int WalkCalendarDays(const ScheduleDays& days, const RecurrenceRecord& record,
                     const std::function<bool()>& opened, const CalendarChange& change);
int WalkCallDays(const ScheduleDays& days, const RecurrenceRecord& record,
                 const std::function<bool()>& opened, const CallChange& change);
int WalkTaskDays(const ScheduleDays& days, const RecurrenceRecord& record,
                 const std::function<bool()>& opened, const TaskChange& change);

// The kind's current day written before a walk and read again (and redrawn) after.
struct RecurrenceHooks {
    std::function<void()> saveCurrentDay;
    std::function<void()> reloadCurrentDay;
};
// Runs `walk` between the hooks; returns its result.
int RunRecurrence(const RecurrenceHooks& hooks, const std::function<int()>& walk);

// A new call or task definition: the record appended to `list` once the first
// year file is open, then the item written into every walked day.
int WriteRecurringCalls(ScheduleDays& days, RecurrenceList& list, const RecurrenceRecord& record,
                        const RecurrenceItem& item, const RecurrenceHooks& hooks);
int WriteRecurringTasks(ScheduleDays& days, RecurrenceList& list, const RecurrenceRecord& record,
                        const RecurrenceItem& item, const RecurrenceHooks& hooks);
// A deleted definition's rows taken out of every walked day.
int DeleteRecurringCalls(ScheduleDays& days, const RecurrenceRecord& record,
                         const RecurrenceHooks& hooks);
int DeleteRecurringTasks(ScheduleDays& days, const RecurrenceRecord& record,
                         const RecurrenceHooks& hooks);

} // namespace qln
