#pragma once
// The day records of the calendar and call year files, byte for byte. A record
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

// The records of a newly created day: no flags, 70 (calendar) or 30 (calls)
// empty entries, the NUL, zero bytes after it.
CalendarDay EmptyCalendarRecord();
CallDay EmptyCallRecord();

// What loading had to mend in a record's text area (bits; 0 = sound).
struct TextRepair {
    static constexpr unsigned Terminated = 0x01; // no NUL inside the area: one was put in
    static constexpr unsigned Closed = 0x02;     // text after the last entry end: ended as an entry
    static constexpr unsigned Padded = 0x04;     // fewer entries than rows: empty ones appended
    static constexpr unsigned Cut = 0x08;        // bytes dropped to make room for the above
};

// Makes `area` a sound entry list of at least `rows` entries that ends with a
// NUL inside the area, leaving at most area.size() - 1 bytes before the NUL.
// Never reads or writes outside the area. Returns the TextRepair bits.
unsigned RepairEntryArea(std::span<char> area, int rows);

// Status byte a calendar day is written with: HasAlarm when one of its slots has one.
std::uint8_t CalendarStatusOf(const CalendarDay& day);

void EncodeCalendarDay(const CalendarDay& day, std::span<std::uint8_t, kCalendarDaySize> out);
void EncodeCallDay(const CallDay& day, std::span<std::uint8_t, kCallDaySize> out);

// Decoders validate the text area (RepairEntryArea over the slots or call
// rows) and return the repair bits; the record is usable in every case.
unsigned DecodeCalendarDay(std::span<const std::uint8_t, kCalendarDaySize> in, CalendarDay& day);
unsigned DecodeCallDay(std::span<const std::uint8_t, kCallDaySize> in, CallDay& day);

} // namespace qln
