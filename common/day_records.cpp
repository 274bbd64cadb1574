/*
 * Converts calendar, call and task day records between structs in memory and byte records of fixed
 * size and layout. The encoders put each field at its offset; the decoders read the fields back
 * and then pass the text area to RepairEntryArea. A text area is a run of entries, each closed by
 * kEntryEnd, with a NUL after the last and at least one entry per row. The functions for empty
 * records build areas of the same form, and the decoders return bits that tell what had to be
 * mended.
 */
#include "common/day_records.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qln {
namespace {

// The zero fill supplies the NUL behind the last end mark, so entries must be smaller than N.
template <std::size_t N> void FillEmptyEntries(std::array<char, N>& text, int entries) {
    text.fill(0);
    std::fill_n(text.begin(), entries, kEntryEnd);
}

// Copies a text area into the record; an area that lost its NUL is written
// with one in its last byte so that no stored record runs past its end.
template <std::size_t N>
void PutText(const std::array<char, N>& text, std::span<std::uint8_t> out) {
    std::memcpy(out.data(), text.data(), N);
    // Mends the written copy alone; the caller's area is const and stays as it was. The last
    // character gives way to the NUL.
    if (!std::memchr(text.data(), '\0', N)) out[N - 1] = 0;
}

// The copy may lack a NUL until RepairEntryArea has run over it, so the decoders call that
// straight afterwards.
template <std::size_t N> void GetText(std::span<const std::uint8_t> in, std::array<char, N>& text) {
    std::memcpy(text.data(), in.data(), N);
}

template <std::size_t N>
void PutBytes(const std::array<std::uint8_t, N>& field, std::span<std::uint8_t> out) {
    std::copy(field.begin(), field.end(), out.begin());
}

template <std::size_t N>
void GetBytes(std::span<const std::uint8_t> in, std::array<std::uint8_t, N>& field) {
    std::copy_n(in.begin(), N, field.begin());
}

} // namespace

void EncodeDateYMD(DateYMD date, std::span<std::uint8_t, kDateYMDSize> out) {
    out[0] = date.year;
    out[1] = date.mon;
    out[2] = date.day;
}

DateYMD DecodeDateYMD(std::span<const std::uint8_t, kDateYMDSize> in) {
    return DateYMD{in[0], in[1], in[2]};
}

void ResetTodoStruct(TodoStruct& task) {
    task.due = DateYMD{};
    task.enter = DateYMD{};
    // A NUL in front is enough to make the text empty; the bytes behind it are not cleared.
    task.assign[0] = '\0';
    task.category = -1;
    task.priority = 0;
    task.timelen = 0;
}

// Fixed layout: due at byte 0, enter at 3, assign from 6, category at 18, priority at 19 and
// timelen at 20 and 21.
void EncodeTodoStruct(const TodoStruct& task, std::span<std::uint8_t, kTodoStructSize> out) {
    EncodeDateYMD(task.due, out.subspan<0, kDateYMDSize>());
    EncodeDateYMD(task.enter, out.subspan<3, kDateYMDSize>());
    std::memcpy(out.data() + 6, task.assign.data(), kAssignSize);
    if (!std::memchr(task.assign.data(), '\0', kAssignSize)) out[6 + kAssignSize - 1] = 0;
    // The category is signed: -1 is stored as 255, and decoding casts it back to -1.
    out[18] = static_cast<std::uint8_t>(task.category);
    out[19] = task.priority;
    out[20] = 0; // timelen: no reader uses it, every writer stores 0
    out[21] = 0;
}

// Returns true when a field was out of range and had to be replaced; the task is filled in either
// case.
bool DecodeTodoStruct(std::span<const std::uint8_t, kTodoStructSize> in, TodoStruct& task) {
    bool mended = false;
    auto date = [&](DateYMD d) {
        // Months count from 0 to 11, and 255 is let through as well. A date that fails loses all
        // three parts, not just the bad one.
        if ((d.mon > 11 && d.mon != 255) || d.day > 31) {
            mended = true;
            return DateYMD{};
        }
        return d;
    };
    task.due = date(DecodeDateYMD(in.subspan<0, kDateYMDSize>()));
    task.enter = date(DecodeDateYMD(in.subspan<3, kDateYMDSize>()));
    std::memcpy(task.assign.data(), in.data() + 6, kAssignSize);
    if (!std::memchr(task.assign.data(), '\0', kAssignSize)) {
        task.assign[kAssignSize - 1] = '\0';
        mended = true;
    }
    task.category = static_cast<std::int8_t>(in[18]);
    task.priority = in[19];
    if (task.priority > 3) {
        task.priority = 0;
        mended = true;
    }
    // Low byte first: 0x2C followed by 0x01 reads as 300.
    task.timelen = static_cast<std::uint16_t>(in[20] | (in[21] << 8));
    return mended;
}

CalendarDay EmptyCalendarRecord() {
    CalendarDay day;
    FillEmptyEntries(day.text, kCalendarEmptyEntries);
    return day;
}

CallDay EmptyCallRecord() {
    CallDay day;
    FillEmptyEntries(day.text, kCallEmptyEntries);
    return day;
}

TaskDay EmptyTaskRecord() {
    TaskDay day;
    for (TodoStruct& task : day.tasks)
        ResetTodoStruct(task);
    FillEmptyEntries(day.text, kTaskEmptyEntries);
    return day;
}

// Mends the area in place and returns TextRepair bits, or 0 if nothing was changed. The area must
// be larger than rows, or the end marks and the NUL would not fit.
unsigned RepairEntryArea(std::span<char> area, int rows) {
    if (area.empty()) return 0;
    const std::size_t limit = area.size() - 1; // bytes allowed before the NUL
    const auto nul = std::find(area.begin(), area.end(), '\0');
    const std::size_t length = static_cast<std::size_t>(nul - area.begin());
    unsigned repair = nul == area.end() ? TextRepair::Terminated : 0;

    // A sound area, as loading nearly always finds one, is only looked at:
    // ended, closed, with entries for every row, and short enough that no
    // byte could be cut (the room a byte needs never exceeds length + 1 + rows).
    if (repair == 0 && (length == 0 || area[length - 1] == kEntryEnd) &&
        length + 1 + static_cast<std::size_t>(std::max(rows, 0)) <= limit &&
        std::count(area.begin(), nul, kEntryEnd) >= rows)
        return 0;

    // The text is rebuilt in a buffer of its own, so the area is written just when a repair turns
    // out to be needed.
    std::vector<char> out;
    out.reserve(area.size());
    int entries = 0;
    auto stillOwed = [&](int ended) { return static_cast<std::size_t>(std::max(0, rows - ended)); };
    for (std::size_t i = 0; i < length; ++i) {
        const char b = area[i];
        // Room for this byte, for ending the entry it belongs to, and for the
        // empty entries the rows still need.
        const std::size_t need = b == kEntryEnd ? out.size() + 1 + stillOwed(entries + 1)
                                                : out.size() + 2 + stillOwed(entries + 1);
        if (need > limit) {
            repair |= TextRepair::Cut;
            // Everything from the first byte without room is dropped, later entries included.
            break;
        }
        out.push_back(b);
        if (b == kEntryEnd) ++entries;
    }
    // Closes an entry that the cut or the text's own end left open. The loop kept a byte free for
    // this mark.
    if (!out.empty() && out.back() != kEntryEnd) {
        out.push_back(kEntryEnd);
        ++entries;
        repair |= TextRepair::Closed;
    }
    if (entries < rows) {
        out.insert(out.end(), static_cast<std::size_t>(rows - entries), kEntryEnd);
        repair |= TextRepair::Padded;
    }
    // Reached with 0 by a sound area too full for the quick test above.
    if (repair == 0) return 0;
    std::copy(out.begin(), out.end(), area.begin());
    // The size is at most limit, so the NUL falls inside the area. Old bytes behind it are left
    // alone.
    area[out.size()] = '\0';
    return repair;
}

// Works the status out from the slot flags; one slot with an alarm is enough. EncodeCalendarDay
// writes day.status as it stands, so a caller that changes alarms has to store this result first.
std::uint8_t CalendarStatusOf(const CalendarDay& day) {
    for (int s = 0; s < kSlotCount; ++s)
        if (day.dayheader[static_cast<std::size_t>(s)] & SlotFlag::HasAlarm)
            return DayStatus::HasAlarm;
    return 0;
}

void EncodeCalendarDay(const CalendarDay& day, std::span<std::uint8_t, kCalendarDaySize> out) {
    out[0] = day.status;
    PutBytes(day.dayheader, out.subspan(kDayHeaderOffset, kDayHeaderSize));
    PutBytes(day.leadtime, out.subspan(kLeadTimeOffset, kLeadTimeSize));
    PutText(day.text, out.subspan(kCalendarTextOffset, kCalendarTextSize));
}

void EncodeCallDay(const CallDay& day, std::span<std::uint8_t, kCallDaySize> out) {
    out[0] = day.status;
    PutBytes(day.callheader, out.subspan(kCallHeaderOffset, kCallHeaderSize));
    PutText(day.text, out.subspan(kCallTextOffset, kCallTextSize));
}

void EncodeTaskDay(const TaskDay& day, std::span<std::uint8_t, kTaskDaySize> out) {
    out[0] = day.status;
    PutBytes(day.dayheader, out.subspan(kTaskHeaderOffset, kTaskHeaderSize));
    // Task r starts r times kTodoStructSize behind the first. The call to first gives the span the
    // fixed length that EncodeTodoStruct takes.
    for (std::size_t r = 0; r < day.tasks.size(); ++r)
        EncodeTodoStruct(
            day.tasks[r],
            out.subspan(kTaskRecordsOffset + kTodoStructSize * r).first<kTodoStructSize>());
    PutText(day.text, out.subspan(kTaskTextOffset, kTaskTextSize));
}

unsigned DecodeCalendarDay(std::span<const std::uint8_t, kCalendarDaySize> in, CalendarDay& day) {
    day.status = in[0];
    GetBytes(in.subspan(kDayHeaderOffset, kDayHeaderSize), day.dayheader);
    GetBytes(in.subspan(kLeadTimeOffset, kLeadTimeSize), day.leadtime);
    GetText(in.subspan(kCalendarTextOffset, kCalendarTextSize), day.text);
    // Must follow GetText, as it works on the copy in day.text; the bytes passed in are not
    // altered.
    return RepairEntryArea(day.text, kSlotCount);
}

unsigned DecodeCallDay(std::span<const std::uint8_t, kCallDaySize> in, CallDay& day) {
    day.status = in[0];
    GetBytes(in.subspan(kCallHeaderOffset, kCallHeaderSize), day.callheader);
    GetText(in.subspan(kCallTextOffset, kCallTextSize), day.text);
    return RepairEntryArea(day.text, kCallRows);
}

unsigned DecodeTaskDay(std::span<const std::uint8_t, kTaskDaySize> in, TaskDay& day) {
    day.status = in[0];
    GetBytes(in.subspan(kTaskHeaderOffset, kTaskHeaderSize), day.dayheader);
    unsigned repair = 0;
    // One bit stands for the whole list: it is set once, however many tasks had a field replaced.
    for (std::size_t r = 0; r < day.tasks.size(); ++r)
        if (DecodeTodoStruct(
                in.subspan(kTaskRecordsOffset + kTodoStructSize * r).first<kTodoStructSize>(),
                day.tasks[r]))
            repair |= TextRepair::Fields;
    GetText(in.subspan(kTaskTextOffset, kTaskTextSize), day.text);
    // Joins the task bit with those of the text area, so 0 means the record was taken over as
    // found.
    return repair | RepairEntryArea(day.text, kTaskRows);
}

} // namespace qln
