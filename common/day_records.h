#pragma once
// The day records of the calendar, call and task year files, byte for byte. A record
// is encoded and decoded field by field at its offsets; the structs below are
// the in-memory form, never written as they lie in memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qln {

// Bytes of the day status (first byte of every day record).
struct DayStatus {
    static constexpr std::uint8_t InUse = 0x01;    // loaded for editing, not yet written back
    static constexpr std::uint8_t HasAlarm = 0x08; // calendar only: some slot has an alarm
};

// Slot-flag bits of a calendar day (one byte per half-hour slot).
struct SlotFlag {
    static constexpr std::uint8_t Use = 0x01;
    static constexpr std::uint8_t EventStart = 0x02;
    static constexpr std::uint8_t EventEnd = 0x04;
    static constexpr std::uint8_t HasAlarm = 0x08;
    static constexpr std::uint8_t Recurring = 0x10;
    static constexpr std::uint8_t HasNote = 0x20;
    static constexpr std::uint8_t Unconfirmed = 0x40;
    static constexpr std::uint8_t TextAttached = 0x80;
};

// Call-flag bits of a call row. At most one of CallPlease, CallRYC, CallWCB.
struct CallFlag {
    static constexpr std::uint8_t Use = 0x01;
    static constexpr std::uint8_t CallWCB = 0x02;
    static constexpr std::uint8_t CallRYC = 0x04;
    static constexpr std::uint8_t CallUrgent = 0x08;
    static constexpr std::uint8_t Recurring = 0x10;
    static constexpr std::uint8_t HasNote = 0x20;
    static constexpr std::uint8_t CallDone = 0x40;
    static constexpr std::uint8_t CallPlease = 0x80;
    static constexpr std::uint8_t StatusMask = CallPlease | CallRYC | CallWCB;
};

// Task-row flags (one byte per row, daily and master lists alike).
struct TaskFlag {
    static constexpr std::uint8_t TaskUsed = 0x01;
    static constexpr std::uint8_t TaskDetails = 0x02; // details entered; `enter` was set then
    static constexpr std::uint8_t Recurring = 0x10;
    static constexpr std::uint8_t TaskHasNote = 0x20;
    static constexpr std::uint8_t TaskDone = 0x40;
};

// Three bytes of a task record: year code, month (255 = no date), day (0 = no date).
struct DateYMD {
    std::uint8_t year = 0;
    std::uint8_t mon = 255;
    std::uint8_t day = 0;

    bool IsNoDate() const { return mon == 255 || day == 0; }
    friend bool operator==(const DateYMD&, const DateYMD&) = default;
};
inline constexpr std::size_t kDateYMDSize = 3;
void EncodeDateYMD(DateYMD date, std::span<std::uint8_t, kDateYMDSize> out);
DateYMD DecodeDateYMD(std::span<const std::uint8_t, kDateYMDSize> in);

// TodoStruct: due (3), enter (3), assign (12), category (1), priority (1), timelen (2).
inline constexpr std::size_t kTodoStructSize = 22;
inline constexpr std::size_t kAssignSize = 12;
struct TodoStruct {
    DateYMD due;
    DateYMD enter;
    std::array<char, kAssignSize> assign{}; // NUL-terminated; empty = none
    std::int8_t category = -1;              // index into the category list; -1 = none
    std::uint8_t priority = 0;              // 0 = none, 1-3
    std::uint16_t timelen = 0;              // stored little-endian; always written 0
};

// An empty task: no dates, no assignee (only its first byte is cleared), no
// category, no priority.
void ResetTodoStruct(TodoStruct& task);
void EncodeTodoStruct(const TodoStruct& task, std::span<std::uint8_t, kTodoStructSize> out);
// Brings the record into range: `assign` terminated within its 12 bytes, a
// month above 11 (other than 255) or a day above 31 read as no date, a
// priority above 3 as none. True when something had to be mended.
bool DecodeTodoStruct(std::span<const std::uint8_t, kTodoStructSize> in, TodoStruct& task);

// The entry list's bytes.
inline constexpr char kEntryEnd = 0x7F;

// CalendarDay: status, dayheader (99), leadtime (50), text (1350).
inline constexpr std::size_t kCalendarDaySize = 1500;
inline constexpr std::size_t kDayHeaderOffset = 1;
inline constexpr std::size_t kDayHeaderSize = 99;
inline constexpr std::size_t kLeadTimeOffset = 100;
inline constexpr std::size_t kLeadTimeSize = 50;
inline constexpr std::size_t kCalendarTextOffset = 150;
inline constexpr std::size_t kCalendarTextSize = 1350;
inline constexpr int kSlotCount = 38; // slot 0 = 5:00 AM ... slot 37 = 11:30 PM
inline constexpr int kCalendarEmptyEntries = 70;

// CallDay: status, callheader (49), text (950).
inline constexpr std::size_t kCallDaySize = 1000;
inline constexpr std::size_t kCallHeaderOffset = 1;
inline constexpr std::size_t kCallHeaderSize = 49;
inline constexpr std::size_t kCallTextOffset = 50;
inline constexpr std::size_t kCallTextSize = 950;
inline constexpr int kCallRows = 20;
inline constexpr int kCallEmptyEntries = 30;

// TaskDay: status, dayheader (29: 20 row flags, 9 reserved), tasks (20 x 22), text (830).
inline constexpr std::size_t kTaskDaySize = 1300;
inline constexpr std::size_t kTaskHeaderOffset = 1;
inline constexpr std::size_t kTaskHeaderSize = 29;
inline constexpr std::size_t kTaskRecordsOffset = 30;
inline constexpr std::size_t kTaskTextOffset = 470;
inline constexpr std::size_t kTaskTextSize = 830;
inline constexpr int kTaskRows = 20;
inline constexpr int kTaskEmptyEntries = 70;

struct CalendarDay {
    std::uint8_t status = 0;
    std::array<std::uint8_t, kDayHeaderSize> dayheader{};
    std::array<std::uint8_t, kLeadTimeSize> leadtime{};
    std::array<char, kCalendarTextSize> text{}; // EntryList, NUL-terminated
};

struct CallDay {
    std::uint8_t status = 0;
    std::array<std::uint8_t, kCallHeaderSize> callheader{};
    std::array<char, kCallTextSize> text{}; // EntryList, NUL-terminated
};

struct TaskDay {
    std::uint8_t status = 0;
    std::array<std::uint8_t, kTaskHeaderSize> dayheader{};
    std::array<TodoStruct, kTaskRows> tasks{};
    std::array<char, kTaskTextSize> text{}; // EntryList, NUL-terminated
};

// The records of a newly created day: no flags, 70 (calendar, tasks) or 30
// (calls) empty entries, the NUL, zero bytes after it; 20 reset tasks.
CalendarDay EmptyCalendarRecord();
CallDay EmptyCallRecord();
TaskDay EmptyTaskRecord();

// What loading had to mend in a record's text area (bits; 0 = sound).
struct TextRepair {
    static constexpr unsigned Terminated = 0x01; // no NUL inside the area: one was put in
    static constexpr unsigned Closed = 0x02;     // text after the last entry end: ended as an entry
    static constexpr unsigned Padded = 0x04;     // fewer entries than rows: empty ones appended
    static constexpr unsigned Cut = 0x08;        // bytes dropped to make room for the above
    static constexpr unsigned Fields = 0x10;     // task records brought into range
};

// Makes `area` a sound entry list of at least `rows` entries that ends with a
// NUL inside the area, leaving at most area.size() - 1 bytes before the NUL.
// Never reads or writes outside the area. Returns the TextRepair bits.
unsigned RepairEntryArea(std::span<char> area, int rows);

// Status byte a calendar day is written with: HasAlarm when one of its slots has one.
std::uint8_t CalendarStatusOf(const CalendarDay& day);

void EncodeCalendarDay(const CalendarDay& day, std::span<std::uint8_t, kCalendarDaySize> out);
void EncodeCallDay(const CallDay& day, std::span<std::uint8_t, kCallDaySize> out);
void EncodeTaskDay(const TaskDay& day, std::span<std::uint8_t, kTaskDaySize> out);

// Decoders validate the text area (RepairEntryArea over the slots or call
// rows) and return the repair bits; the record is usable in every case.
unsigned DecodeCalendarDay(std::span<const std::uint8_t, kCalendarDaySize> in, CalendarDay& day);
unsigned DecodeCallDay(std::span<const std::uint8_t, kCallDaySize> in, CallDay& day);
// Also brings every TodoStruct into range (TextRepair::Fields when one was mended).
unsigned DecodeTaskDay(std::span<const std::uint8_t, kTaskDaySize> in, TaskDay& day);

} // namespace qln
