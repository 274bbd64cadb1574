/*
 * Turns a stored repeat rule into dates and applies a change to each of those days in the year
 * files. WalkRecurrenceDays produces the dates, WalkDays opens the year file for each date and
 * does the read, change and write, and the call and task functions supply the change.
 * RunRecurrence brackets a walk with the save and reload hooks, so the day in memory and the file
 * agree. Definitions are kept in a RecurrenceList, which changes in memory only until
 * SaveRecurrenceList writes it. A deletion finds its rows again by the title in the record and the
 * Recurring flag, not by a stored row number.
 */
#include "organizer/schedule/recurrence.h"

#include "common/year_files.h"
#include "common/years.h"
#include "organizer/base/damaged_file.h"
#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/intl.h"
#include "platform/kernel/file.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace qln {
namespace {

constexpr std::size_t kListCountSize = 2;
constexpr std::size_t kItemTitleMax = 100;
constexpr std::size_t kAssignMax = 10;
constexpr unsigned kError = plat::MbOk | plat::MbIconStop;

// The low byte goes first whatever the host's byte order: 0x1234 is stored as 34 12. Get16 and
// Get32 read the same order back, and neither side needs an aligned address, which matters because
// the record has fields at odd offsets such as 61 and 63.
void Put16(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint16_t Get16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
std::uint32_t Get32(const std::uint8_t* at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | at[i];
    return v;
}

// The result is local time, so the day a stored value stands for depends on the time zone in force
// when it is read.
std::tm BrokenDown(std::uint32_t stored) {
    return LocalTimeOf(TimeFromFile(stored));
}

// Whole months since January 1900 of a year code and month.
int MonthNumber(int yearCode, int mon) {
    // Counting months in one number lets a step cross a year end without special cases. November
    // of year code 123 is 123 * 12 + 10 = 1486; three months on is 1489, which divides back into
    // year code 124, month 1 (February).
    return yearCode * 12 + mon;
}

// Steps from the first day by the interval and stops after the last day. Day numbers are compared
// rather than time values, so the time of day held in from and to cannot add or drop the final
// day. When to lies before from, nothing is visited.
void WalkDaily(const RecurrenceRecord& r, const std::function<bool(const WalkDate&)>& visit) {
    const std::tm last = BrokenDown(r.to);
    const std::int64_t end = DayNumberOf(last.tm_year, last.tm_mon, last.tm_mday);
    for (TimeValue t = TimeFromFile(r.from);; t = AddDays(t, r.every)) {
        const std::tm d = LocalTimeOf(t);
        if (DayNumberOf(d.tm_year, d.tm_mon, d.tm_mday) > end) return;
        if (!visit({d.tm_year, d.tm_mon, d.tm_mday})) return;
    }
}

// Steps whole weeks counted from the Sunday on or before from, so the interval applies to calendar
// weeks and not to seven-day spans from the start date. With from on a Wednesday, Monday selected
// and every 2, the Monday of the first week is skipped as too early, and the first visit is 12
// days after from.
void WalkWeekly(const RecurrenceRecord& r, const std::function<bool(const WalkDate&)>& visit) {
    const std::tm first = BrokenDown(r.from), last = BrokenDown(r.to);
    const std::int64_t start = DayNumberOf(first.tm_year, first.tm_mon, first.tm_mday);
    const std::int64_t end = DayNumberOf(last.tm_year, last.tm_mon, last.tm_mday);
    TimeValue sunday = AddDays(TimeFromFile(r.from), -first.tm_wday);
    for (;; sunday = AddDays(sunday, 7 * r.every)) {
        for (int w = 0; w < 7; ++w) {
            const std::tm d = LocalTimeOf(AddDays(sunday, w));
            const std::int64_t n = DayNumberOf(d.tm_year, d.tm_mon, d.tm_mday);
            // This test comes before the weekday test, so the loop ends even when no weekday is
            // selected.
            if (n > end) return;
            if (n < start || !r.weekdays[static_cast<std::size_t>(w)]) continue;
            if (!visit({d.tm_year, d.tm_mon, d.tm_mday})) return;
        }
    }
}

// Handles both monthly rules, and only the months of from and to count, not their days. Under the
// week rule the dates of a month come weekday by weekday, so all the chosen Sundays precede the
// chosen Mondays and the order inside a month need not be by date. The months themselves still
// ascend.
void WalkMonthly(const RecurrenceRecord& r, const std::function<bool(const WalkDate&)>& visit) {
    const std::tm first = BrokenDown(r.from), last = BrokenDown(r.to);
    const int end = MonthNumber(last.tm_year, last.tm_mon);
    for (int m = MonthNumber(first.tm_year, first.tm_mon); m <= end; m += r.every) {
        const int year = m / 12, mon = m % 12;
        const int length = DaysInMonth(mon, year);
        if (r.rule == RuleMonthDay) {
            // The count is bounded here as well, since a record built in memory has not been
            // through the checks of DecodeRecurrenceRecord.
            for (std::size_t i = 0; i < r.monthDayCount && i < kRecurrenceMonthDayMax; ++i) {
                const int day = r.monthDays[i];
                if (day > length) break; // the days are ascending
                if (!visit({year, mon, day})) return;
            }
            continue;
        }
        for (int w = 0; w < 7; ++w) {
            if (!r.weekdays[static_cast<std::size_t>(w)]) continue;
            for (int k = 1; k <= 4; ++k) {
                if (!r.weeks[static_cast<std::size_t>(k - 1)]) continue;
                if (!visit({year, mon, NthWeekdayOfMonth(year, mon, k, w)})) return;
            }
            // "5th" is the last such weekday when it is a fifth one.
            const int fifth = NthWeekdayOfMonth(year, mon, 4, w) + 7;
            // The fourth such weekday falls on the 22nd to 28th, so adding 7 gives the 29th to
            // 35th, and the month's length decides whether it exists. A fourth Friday on the 23rd
            // gives the 30th; one on the 25th gives 32 and is skipped. The fifth is never a day
            // the loop above has already visited.
            if (r.weeks[4] && fifth <= length && !visit({year, mon, fifth})) return;
        }
    }
}

std::string ShortText(std::string_view text, std::size_t max) {
    return std::string(text.substr(0, std::min(text.size(), max)));
}

// What differs between the year files a walk writes.
struct CalendarFile {
    using Day = CalendarDay;
    static constexpr std::size_t kSize = kCalendarDaySize;
    static constexpr int kMissingId = kIdsCreateCalendarFileGo;
    static std::string Path(const ScheduleDays& d, int code) { return CalendarFileOf(d, code); }
    static bool Read(const YearFile& f, int i, Day& day) { return ReadCalendarRecord(f, i, day); }
    // The status passed in is ignored here, because a calendar day's status is derived from the
    // changed record.
    static bool Write(YearFile& f, int i, Day& day, std::uint8_t) {
        // A day given an alarm is one the alarm scan must look at.
        day.status = CalendarStatusOf(day);
        return WriteCalendarRecord(f, i, day);
    }
};
struct CallFile {
    using Day = CallDay;
    static constexpr std::size_t kSize = kCallDaySize;
    static constexpr int kMissingId = kIdsCreateCallFileFirst;
    static std::string Path(const ScheduleDays& d, int code) { return CallFileOf(d, code); }
    static bool Read(const YearFile& f, int i, Day& day) { return ReadCallRecord(f, i, day); }
    // Puts back the status byte that WalkDays read before the change, so adding or deleting a row
    // leaves the day's status as it was. TaskFile does the same.
    static bool Write(YearFile& f, int i, Day& day, std::uint8_t status) {
        day.status = status;
        return WriteCallRecord(f, i, day);
    }
};
struct TaskFile {
    using Day = TaskDay;
    static constexpr std::size_t kSize = kTaskDaySize;
    static constexpr int kMissingId = kIdsCreateTaskFileFirst;
    static std::string Path(const ScheduleDays& d, int code) { return TaskFileOf(d, code); }
    static bool Read(const YearFile& f, int i, Day& day) { return ReadTaskRecord(f, i, day); }
    static bool Write(YearFile& f, int i, Day& day, std::uint8_t status) {
        day.status = status;
        return WriteTaskRecord(f, i, day);
    }
};

// The shared walk behind the three public ones; Side supplies the record type, size, path, message
// and read and write calls. The result 1 means the walk was started, not that a day was changed:
// skipped days, refused changes and an early end at a missing year file all still give 1.
template <class Side>
int WalkDays(const ScheduleDays& days, const RecurrenceRecord& record,
             const std::function<bool()>& opened,
             const std::function<bool(typename Side::Day&, const WalkDate&)>& change) {
    const int firstYear = BrokenDown(record.from).tm_year;
    std::optional<YearFile> file;
    if (IsServedYear(YearOfCode(firstYear)))
        file = YearFile::Open(Side::Path(days, firstYear), Side::kSize);
    if (!file) {
        ShowWarning(Side::kMissingId);
        return 0;
    }
    // This runs only after the first file has opened, so a definition is not added to the list
    // when there is no year file to write it into.
    if (opened && !opened()) return 0;
    int openYear = firstYear;
    // Returning true from this lambda means "go on to the next date", also for a day that was
    // skipped; false ends the whole walk.
    WalkRecurrenceDays(record, [&](const WalkDate& date) {
        // The walks produce years in ascending order, so a file that has been left is not needed
        // again. If opening the next one fails, file is empty, but the walk ends at once and it is
        // not used afterwards.
        if (date.yearCode != openYear) {
            // A year without its file ends the walk.
            if (!IsServedYear(YearOfCode(date.yearCode))) return false;
            file = YearFile::Open(Side::Path(days, date.yearCode), Side::kSize);
            if (!file) return false;
            openYear = date.yearCode;
        }
        const int index = DayIndexOf(date.yearCode, date.mon, date.day);
        std::uint8_t status = 0;
        // The status is checked before the record is read, so a day that is in use, or whose
        // status cannot be read, is passed over and the walk continues.
        if (!file->ReadStatus(index, status) || (status & DayStatus::InUse)) return true;
        typename Side::Day day;
        if (!Side::Read(*file, index, day)) return true;
        // The change works on a local copy. A change that returns false therefore leaves nothing
        // of itself in the file.
        if (change(day, date)) Side::Write(*file, index, day, status);
        return true;
    });
    return 1;
}

// Checks the room before the text area is touched. The comparison is strict and keeps 2 bytes
// spare: with a capacity of 100 and 80 bytes used, an item of 17 bytes fits (99) and one of 18
// does not.
bool HasRoom(std::size_t areaLength, std::size_t itemBytes, std::size_t capacity,
             std::string_view dateStamp) {
    if (areaLength + itemBytes + 2 < capacity) return true;
    ShowMessage(kIdsNotEnoughSpaceFor, dateStamp, kError);
    return false;
}

// Returns false in every case, so an insertion can show the message and refuse in one statement.
bool ListFull(std::string_view dateStamp) {
    plat::MessageBoxRequest box;
    box.text = plat::LoadString(kIdsListIsFull);
    box.caption = std::string(dateStamp);
    box.style = plat::MbOk | plat::MbIconWarning;
    box.stringId = kIdsListIsFull;
    plat::MessageBox(box);
    return false;
}

// Both the flag and the title must match, so a row typed by hand with the same title is not taken
// for a recurring one. Of several matches the lowest row wins; -1 means none.
int MatchingRow(std::span<const std::uint8_t> flags, std::uint8_t recurring, ConstEntryArea text,
                std::string_view recordTitle, int rows) {
    for (int r = 0; r < rows; ++r) {
        const auto row = static_cast<std::size_t>(r);
        if (IsFlagSet(flags[row], recurring) &&
            TitleMatches(EntryTitle(text, row, kItemTitleMax), recordTitle))
            return r;
    }
    return -1;
}

std::string DateStamp(const WalkDate& date, const IntlSettings& intl) {
    return FormatDateStamp(TimeOfWalkDate(date), intl);
}

} // namespace

// ---- the record ----

std::string RecurrenceRecord::Title() const {
    const auto nul = std::find(title.begin(), title.end(), '\0');
    return {title.begin(), nul};
}

// The cut at TAB or 0x7F leaves out the note and the entry end, as those characters separate them
// in a day's text. Filling with NULs first clears the rest of a longer earlier title and leaves
// the new one terminated.
void RecurrenceRecord::SetTitle(std::string_view text) {
    text = text.substr(0, std::min(text.find_first_of("\t\x7f"), text.size()));
    text = text.substr(0, std::min(text.size(), kRowTitleMax));
    title.fill('\0');
    std::copy(text.begin(), text.end(), title.begin());
}

// Writes fields at fixed offsets, each starting where the one before ends: the slot at 61 is
// followed by from at 63, to at 67, every at 71 and so on up to the rule in byte 95.
// DecodeRecurrenceRecord must use the same offsets, so change the two together.
void EncodeRecurrenceRecord(const RecurrenceRecord& r,
                            std::span<std::uint8_t, kRecurrenceRecordSize> out) {
    std::fill(out.begin(), out.end(), 0);
    // The title as held (bytes after its NUL included, as a file had them).
    std::memcpy(out.data(), r.title.data(), kRecurrenceTitleSize);
    // A title filling all 61 bytes loses its last character here; without the NUL,
    // DecodeRecurrenceRecord would refuse the record and with it the whole list.
    if (!std::memchr(r.title.data(), '\0', kRecurrenceTitleSize)) out[kRecurrenceTitleSize - 1] = 0;
    Put16(&out[61], r.slot);
    Put32(&out[63], r.from);
    Put32(&out[67], r.to);
    Put16(&out[71], r.every);
    std::copy(r.monthDays.begin(), r.monthDays.end(), out.begin() + 73);
    out[82] = r.monthDayCount;
    std::copy(r.weeks.begin(), r.weeks.end(), out.begin() + 83);
    std::copy(r.weekdays.begin(), r.weekdays.end(), out.begin() + 88);
    out[95] = r.rule;
}

// Fills the record first and checks it afterwards, so after a false result its contents may be
// partly or wholly the refused values and must not be used.
bool DecodeRecurrenceRecord(std::span<const std::uint8_t, kRecurrenceRecordSize> in,
                            RecurrenceRecord& r, RecurrenceKind kind) {
    if (!std::memchr(in.data(), '\0', kRecurrenceTitleSize)) return false;
    std::memcpy(r.title.data(), in.data(), kRecurrenceTitleSize);
    r.slot = Get16(&in[61]);
    r.from = Get32(&in[63]);
    r.to = Get32(&in[67]);
    r.every = Get16(&in[71]);
    // All nine day bytes are copied although the count may be at most 8; the ninth is carried
    // along so that writing the record again gives the same byte.
    std::copy(in.begin() + 73, in.begin() + 82, r.monthDays.begin());
    r.monthDayCount = in[82];
    std::copy(in.begin() + 83, in.begin() + 88, r.weeks.begin());
    std::copy(in.begin() + 88, in.begin() + 95, r.weekdays.begin());
    r.rule = in[95];
    if (r.rule < RuleMonthWeek || r.rule > RuleDaily || r.every < 1) return false;
    // Only events are held to the slot range; for calls and tasks the field is kept but not
    // checked.
    if (kind == RecurrenceKind::Events && r.slot >= kSlotCount) return false;
    if (r.monthDayCount > kRecurrenceMonthDayMax) return false;
    for (std::size_t i = 0; i < r.monthDayCount; ++i)
        if (r.monthDays[i] < 1 || r.monthDays[i] > 31) return false;
    return true;
}

// ---- the lists ----

std::optional<std::vector<RecurrenceRecord>>
ParseRecurrenceList(std::span<const std::uint8_t> bytes, RecurrenceKind kind) {
    if (bytes.size() < kListCountSize) return std::nullopt;
    const std::size_t count = Get16(bytes.data());
    // The size must match exactly, neither short nor with bytes left over: a count of 2 needs 2 +
    // 2 * 96 = 194 bytes. Checking before the vector is made also means a wrong count cannot cause
    // a large allocation that the file does not back.
    if (bytes.size() != kListCountSize + count * kRecurrenceRecordSize) return std::nullopt;
    std::vector<RecurrenceRecord> records(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto in = bytes.subspan(kListCountSize + i * kRecurrenceRecordSize)
                      .first<kRecurrenceRecordSize>();
        // One refused record rejects the whole list; no partial list is returned.
        if (!DecodeRecurrenceRecord(in, records[i], kind)) return std::nullopt;
    }
    return records;
}

std::string EncodeRecurrenceList(const std::vector<RecurrenceRecord>& records) {
    // The cap keeps the count within its 16 bits; a larger one would wrap and no longer agree with
    // the length of the file.
    const std::size_t count = std::min(records.size(), kRecurrenceListMax);
    std::string out(kListCountSize + count * kRecurrenceRecordSize, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(out.data());
    Put16(bytes, static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i)
        EncodeRecurrenceRecord(records[i], std::span<std::uint8_t, kRecurrenceRecordSize>(
                                               bytes + kListCountSize + i * kRecurrenceRecordSize,
                                               kRecurrenceRecordSize));
    return out;
}

// The caller gets a usable list in every case. A file that cannot be read takes the same path as
// one that does not parse.
RecurrenceList LoadRecurrenceList(const std::string& path, RecurrenceKind kind) {
    RecurrenceList list;
    if (!plat::FileExists(path)) return list;
    constexpr std::size_t kLargest = kListCountSize + kRecurrenceListMax * kRecurrenceRecordSize;
    if (auto bytes = plat::ReadWholeFile(path, kLargest)) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
        if (auto records = ParseRecurrenceList({data, bytes->size()}, kind)) {
            list.records = std::move(*records);
            return list;
        }
    }
    // When the damaged file is still in place, the list is marked so that SaveRecurrenceList does
    // not overwrite it. The empty list can still be added to in memory, but those additions are
    // not saved.
    list.stuck = !SetAsideDamagedFile(path);
    return list;
}

bool SaveRecurrenceList(const RecurrenceList& list, const std::string& path) {
    if (list.stuck) return false;
    if (plat::SaveFileSafely(path, EncodeRecurrenceList(list.records))) return true;
    ShowMessage(kIdsListFileNotSaved, path, plat::MbOk | plat::MbIconWarning);
    return false;
}

bool AppendRecurrence(RecurrenceList& list, const RecurrenceRecord& record) {
    if (list.records.size() >= kRecurrenceListMax) {
        ShowMessage(kIdsNotEnoughMemory, {}, plat::MbOk | plat::MbIconWarning);
        return false;
    }
    list.records.push_back(record);
    return true;
}

// A recurrence that reaches into another year is kept, because its rows in that other year's file
// can still be there to delete.
void PruneRecurrences(RecurrenceList& list, int yearCode) {
    std::erase_if(list.records, [&](const RecurrenceRecord& r) {
        return BrokenDown(r.from).tm_year == yearCode && BrokenDown(r.to).tm_year == yearCode;
    });
}

// ---- the walks ----

void WalkRecurrenceDays(const RecurrenceRecord& record,
                        const std::function<bool(const WalkDate&)>& visit) {
    // The three walks rely on this check: with an interval of 0 none of their loops would advance.
    if (record.every < 1) return;
    switch (record.rule) {
    case RuleDaily:
        WalkDaily(record, visit);
        break;
    case RuleWeekly:
        WalkWeekly(record, visit);
        break;
    case RuleMonthWeek:
    case RuleMonthDay:
        WalkMonthly(record, visit);
        break;
    default:
        break;
    }
}

// ---- the item ----

std::string RecurrenceItem::Entry() const {
    return note.empty() ? title : title + '\t' + note;
}

// The entry's text goes into the first slot only, but each slot has an entry of its own with an
// end byte. "Meeting", TAB and "Room 4" make 14 bytes, so over three slots the item takes 14 + 3 =
// 17.
std::size_t RecurrenceItem::TextBytes() const {
    return Entry().size() + static_cast<std::size_t>(std::max(slotCount, 1));
}

namespace {

RecurrenceItem BaseItem(std::string_view title, std::string_view note) {
    RecurrenceItem item;
    // The text is cut to length before cleaning, so the limit applies to what was typed.
    item.title = CleanTitle(ShortText(title, kItemTitleMax));
    item.note = CleanNote(ShortText(note, kNoteMax));
    return item;
}

} // namespace

RecurrenceItem MakeEventItem(std::string_view title, std::string_view note, int slotCount,
                             bool alarm) {
    RecurrenceItem item = BaseItem(title, note);
    item.slotCount = std::max(slotCount, 1);
    item.flags = SlotFlag::Recurring | SlotFlag::Use;
    // A single-slot event does not get this flag; it marks the first slot of an event that spans
    // several.
    if (item.slotCount > 1) item.flags |= SlotFlag::EventStart;
    if (alarm) item.flags |= SlotFlag::HasAlarm;
    if (!item.note.empty()) item.flags |= SlotFlag::HasNote;
    return item;
}

RecurrenceItem MakeCallItem(std::string_view title, std::string_view note, bool urgent) {
    RecurrenceItem item = BaseItem(title, note);
    item.flags = CallFlag::CallPlease | CallFlag::Recurring;
    if (urgent) item.flags |= CallFlag::CallUrgent;
    if (!item.note.empty()) item.flags |= CallFlag::HasNote;
    return item;
}

RecurrenceItem MakeTaskItem(std::string_view title, std::string_view note, int priority,
                            int category, std::string_view assign, plat::TimeValue today) {
    RecurrenceItem item = BaseItem(title, note);
    item.flags = TaskFlag::Recurring | TaskFlag::TaskDetails | TaskFlag::TaskUsed;
    if (!item.note.empty()) item.flags |= TaskFlag::TaskHasNote;
    ResetTodoStruct(item.task);
    item.task.enter = DateYMDOf(today);
    // The field is a signed byte, so anything outside 0-127 becomes -1 rather than wrapping: 200
    // would otherwise turn into a different, negative number.
    item.task.category = static_cast<std::int8_t>(category >= 0 && category < 128 ? category : -1);
    const std::string who = ShortText(assign, kAssignMax);
    item.task.assign.fill('\0');
    std::copy(who.begin(), who.end(), item.task.assign.begin());
    // A priority other than 1, 2 or 3 is stored as 0.
    item.task.priority = static_cast<std::uint8_t>(priority >= 1 && priority <= 3 ? priority : 0);
    item.task.timelen = 0;
    return item;
}

// A prefix is compared because the record keeps at most 60 characters while a row's title may have
// 100; an equality test would never find the rows of a longer title. The empty title is refused
// first, since it is a prefix of every row and would match them all.
bool TitleMatches(std::string_view rowTitle, std::string_view recordTitle) {
    return !recordTitle.empty() && rowTitle.substr(0, recordTitle.size()) == recordTitle;
}

// ---- what the definition dialogs read ----

int ParseEvery(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "3 days" and an overflowing value both give 0. A minus sign
    // is accepted, so "-3" gives -3, and callers have to refuse values below 1 themselves.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return 0;
    return value;
}

// The record is filled only after all checks pass, so a refusal leaves it as it was. The same
// month in both fields is accepted, as its last day is not before its first.
bool ReadMonthRange(std::string_view fromText, std::string_view toText, std::string_view everyText,
                    plat::TimeValue today, RecurrenceRecord& record) {
    const TimeValue from = ParseMonth(fromText, today, 1);
    if (from == 0) return false;
    const TimeValue to = ParseMonth(toText, today, 2);
    if (to == 0) return false;
    const int every = ParseEvery(everyText);
    // The upper bound is what the record's 16-bit interval can hold.
    if (to < from || every < 1 || every > 0xFFFF) {
        plat::Beep();
        return false;
    }
    record.from = TimeToFile(from);
    record.to = TimeToFile(to);
    record.every = static_cast<std::uint16_t>(every);
    return true;
}

bool ReadDateRange(std::string_view fromText, std::string_view toText, std::string_view everyText,
                   RecurrenceRecord& record) {
    const TimeValue from = ParseDate(fromText);
    if (from == 0) return false;
    const TimeValue to = ParseDate(toText);
    if (to == 0) return false;
    const int every = ParseEvery(everyText);
    // Comparing the time values alone would accept two different times on one day, so the day is
    // tested as well.
    if (to <= from || IsSameDay(from, to) || every < 1 || every >= 16) {
        plat::Beep();
        return false;
    }
    record.from = TimeToFile(from);
    record.to = TimeToFile(to);
    record.every = static_cast<std::uint16_t>(every);
    return true;
}

// For example 9:10 and 9:30 both give 9:30, and 9:31 gives 10:00. Only the hour is clamped, after
// the rounding, and the minutes stay: 3:10 becomes 5:30 and 23:40, rounded to 24:00, becomes
// 22:00.
EventTime DefaultEventTime(plat::TimeValue now) {
    const std::tm tm = LocalTimeOf(now);
    EventTime time{tm.tm_hour, 30};
    if (tm.tm_min > 30) time = {tm.tm_hour + 1, 0};
    time.hour = std::clamp(time.hour, kEventFirstHour, kEventLastHour);
    return time;
}

std::string EventTimeText(EventTime time) {
    return "< " + std::to_string(time.hour) + ":" + (time.minute < 10 ? "0" : "") +
           std::to_string(time.minute) + " >";
}

// Each hour has two slots, so 9:30 is (9 - 5) * 2 + 1 = 9. There is no range check here: an hour
// before 5 gives a negative slot, so the time should already be within the limits DefaultEventTime
// keeps.
int SlotOfEventTime(EventTime time) {
    return (time.hour - kEventFirstHour) * 2 + (time.minute >= 30 ? 1 : 0);
}

// ---- per day ----

plat::TimeValue TimeOfWalkDate(const WalkDate& date) {
    // Noon stays on the same date even if a daylight saving change shifts the value by an hour,
    // which midnight would not.
    return MakeTime(date.yearCode, date.mon, date.day, 12);
}

// The row's flags are written last, after the text has gone in, so a refused insertion does not
// leave a row marked as used without its text. A refusal concerns this day only: the walk goes on,
// and each later day that is full shows its own message.
bool InsertRecurringCall(CallDay& day, const RecurrenceItem& item, std::string_view dateStamp) {
    const int row = FirstFreeRow(std::span<const std::uint8_t>(day.callheader).first(kCallRows));
    if (row < 0) return ListFull(dateStamp);
    if (!HasRoom(AreaLength(day.text), item.TextBytes(), kCallTextSize, dateStamp)) return false;
    if (!ReplaceEntry(day.text, static_cast<std::size_t>(row), item.Entry())) {
        ShowMessage(kIdsNotEnoughSpaceFor, dateStamp, kError);
        return false;
    }
    day.callheader[static_cast<std::size_t>(row)] = item.flags;
    return true;
}

bool InsertRecurringTask(TaskDay& day, const RecurrenceItem& item, std::string_view dateStamp) {
    const int row = FirstFreeRow(std::span<const std::uint8_t>(day.dayheader).first(kTaskRows));
    if (row < 0) return ListFull(dateStamp);
    if (!HasRoom(AreaLength(day.text), item.TextBytes(), kTaskTextSize, dateStamp)) return false;
    if (!ReplaceEntry(day.text, static_cast<std::size_t>(row), item.Entry())) {
        ShowMessage(kIdsNotEnoughSpaceFor, dateStamp, kError);
        return false;
    }
    day.dayheader[static_cast<std::size_t>(row)] = item.flags;
    // The task data goes in together with the flags, as the row's text, header and task entry
    // share one index.
    day.tasks[static_cast<std::size_t>(row)] = item.task;
    return true;
}

// Clears one row at most, so if the same recurrence was defined twice, one deletion leaves the
// other's row in the day.
bool DeleteRecurringCall(CallDay& day, std::string_view recordTitle) {
    const int row =
        MatchingRow(day.callheader, CallFlag::Recurring, day.text, recordTitle, kCallRows);
    if (row < 0) return false;
    ClearCallRow(day, row);
    return true;
}

bool DeleteRecurringTask(TaskDay& day, std::string_view recordTitle) {
    const int row =
        MatchingRow(day.dayheader, TaskFlag::Recurring, day.text, recordTitle, kTaskRows);
    if (row < 0) return false;
    const auto r = static_cast<std::size_t>(row);
    ClearTaskRow(day.dayheader[r], day.tasks[r], day.text, r);
    return true;
}

int WalkCalendarDays(const ScheduleDays& days, const RecurrenceRecord& record,
                     const std::function<bool()>& opened, const CalendarChange& change) {
    return WalkDays<CalendarFile>(days, record, opened, change);
}

int WalkCallDays(const ScheduleDays& days, const RecurrenceRecord& record,
                 const std::function<bool()>& opened, const CallChange& change) {
    return WalkDays<CallFile>(days, record, opened, change);
}

int WalkTaskDays(const ScheduleDays& days, const RecurrenceRecord& record,
                 const std::function<bool()>& opened, const TaskChange& change) {
    return WalkDays<TaskFile>(days, record, opened, change);
}

// Either hook may be empty. The reload runs even when the walk returns 0, so the current day is
// loaded again after a failed start too.
int RunRecurrence(const RecurrenceHooks& hooks, const std::function<int()>& walk) {
    if (hooks.saveCurrentDay) hooks.saveCurrentDay();
    const int result = walk();
    if (hooks.reloadCurrentDay) hooks.reloadCurrentDay();
    return result;
}

// The record is appended by the opened callback, so a full list stops the operation before any day
// is written. The record passed in must not be an element of the list itself: appending can move
// the elements while the walk is still reading it.
int WriteRecurringCalls(ScheduleDays& days, RecurrenceList& list, const RecurrenceRecord& record,
                        const RecurrenceItem& item, const RecurrenceHooks& hooks) {
    const IntlSettings intl = LoadIntlSettings();
    return RunRecurrence(hooks, [&] {
        return WalkCallDays(
            days, record, [&] { return AppendRecurrence(list, record); },
            [&](CallDay& day, const WalkDate& date) {
                return InsertRecurringCall(day, item, DateStamp(date, intl));
            });
    });
}

int WriteRecurringTasks(ScheduleDays& days, RecurrenceList& list, const RecurrenceRecord& record,
                        const RecurrenceItem& item, const RecurrenceHooks& hooks) {
    const IntlSettings intl = LoadIntlSettings();
    return RunRecurrence(hooks, [&] {
        return WalkTaskDays(
            days, record, [&] { return AppendRecurrence(list, record); },
            [&](TaskDay& day, const WalkDate& date) {
                return InsertRecurringTask(day, item, DateStamp(date, intl));
            });
    });
}

// No opened callback is needed, as the list is not touched here; taking the definition out of it
// is left to the caller.
int DeleteRecurringCalls(ScheduleDays& days, const RecurrenceRecord& record,
                         const RecurrenceHooks& hooks) {
    const std::string title = record.Title();
    return RunRecurrence(hooks, [&] {
        return WalkCallDays(days, record, {}, [&](CallDay& day, const WalkDate&) {
            return DeleteRecurringCall(day, title);
        });
    });
}

int DeleteRecurringTasks(ScheduleDays& days, const RecurrenceRecord& record,
                         const RecurrenceHooks& hooks) {
    const std::string title = record.Title();
    return RunRecurrence(hooks, [&] {
        return WalkTaskDays(days, record, {}, [&](TaskDay& day, const WalkDate&) {
            return DeleteRecurringTask(day, title);
        });
    });
}

} // namespace qln
