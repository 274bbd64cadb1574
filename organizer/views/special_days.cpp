/*
 * Keeps special days and conferences in lists, finds those that fall on a date or in a range, and
 * converts them to and from tagged list files. Lookups compare integer keys made from month and
 * day, or from year, month and day. Loading goes from ReadListFile through DecodeRecords into the
 * list and sets protectFile when a damaged file could not be moved aside; the save functions then
 * refuse to write. Records have a fixed size on disk, so encoder and decoder must agree on byte
 * positions.
 */
#include "organizer/views/special_days.h"

#include "organizer/base/data_directory.h"
#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/views/list_file.h"
#include "platform/kernel/message_box.h"

#include <algorithm>
#include <cstring>

namespace qln {
namespace {

std::string FixedText(std::span<const std::uint8_t> field) {
    // The field ends with a NUL; a field without one keeps all but its last byte.
    std::size_t length = 0;
    // Stopping one byte early keeps the text shorter than the field: 31 non-zero bytes give 30
    // characters.
    while (length + 1 < field.size() && field[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(field.data()), length);
}

// Zeroing the field first ends the text and leaves no stale bytes after it. The field needs at
// least one byte, or its size minus 1 would wrap.
void PutFixedText(std::string_view text, std::span<std::uint8_t> field) {
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    std::size_t length = std::min(text.size(), field.size() - 1);
    if (length > 0) std::memcpy(field.data(), text.data(), length);
}

} // namespace

// ---- Special days -------------------------------------------------------

int SpecialDayValue(const SpecialDay& record, int yearCode, int dateMonth) {
    // An every-month record takes the month of the date asked about; the others ignore dateMonth.
    int month = record.IsEveryMonth() ? dateMonth : record.month;
    // -1 matches no date, as real dates start at 1 for 1 January.
    if (month < 0 || month > 11) return -1;
    int day = record.IsNthWeekday()
                  ? NthWeekdayOfMonth(yearCode, month, record.week, record.weekday)
                  : record.day;
    // A factor of 31 keeps the days apart and in order: 31 January is 31 and 1 February is 32.
    return month * 31 + day;
}

// Puts dated records in order of their day in yearCode and every-month records at the end. A
// record goes behind others of equal value, so the earlier one still wins a lookup. Weekday rules
// fall on other days in other years, so their place is worked out for the given year.
std::size_t InsertSpecialDay(SpecialDayList& list, const SpecialDay& record, int yearCode) {
    auto& records = list.records;
    std::size_t at = records.size();
    if (!record.IsEveryMonth()) {
        int value = SpecialDayValue(record, yearCode, record.month);
        at = 0;
        while (at < records.size() && !records[at].IsEveryMonth() &&
               SpecialDayValue(records[at], yearCode, records[at].month) <= value)
            ++at;
    }
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(at), record);
    return at;
}

void RemoveSpecialDay(SpecialDayList& list, std::size_t index) {
    if (index < list.records.size())
        list.records.erase(list.records.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string SpecialDayName(const SpecialDayList& list, TimeValue t) {
    std::tm tm = LocalTimeOf(t);
    int wanted = tm.tm_mon * 31 + tm.tm_mday;
    // Dated records take precedence over the every-month ones.
    for (int pass = 0; pass < 2; ++pass) {
        for (const SpecialDay& record : list.records) {
            // Pass 0 takes the dated records and pass 1 the every-month ones; within a pass the
            // first match in list order wins.
            if (record.IsEveryMonth() != (pass == 1)) continue;
            if (SpecialDayValue(record, tm.tm_year, tm.tm_mon) == wanted) return record.name;
        }
    }
    return {};
}

void EncodeSpecialDay(const SpecialDay& record, std::span<std::uint8_t, kSpecialDaySize> out) {
    PutFixedText(record.name, out.subspan(0, kSpecialDayNameField));
    out[31] = record.month;
    out[32] = record.day;
    out[33] = record.week;
    out[34] = record.weekday;
    out[35] = record.chosenMonth;
}

SpecialDay DecodeSpecialDay(std::span<const std::uint8_t, kSpecialDaySize> in) {
    SpecialDay record;
    record.name = FixedText(in.subspan(0, kSpecialDayNameField));
    record.month = in[31];
    record.day = in[32];
    record.week = in[33];
    record.weekday = in[34];
    record.chosenMonth = in[35];
    return record;
}

// ---- Conferences --------------------------------------------------------

int DateKey(DateYMD date) {
    // Sorts like the date but is no count of days: 30 April and 1 May differ by 2. For year 124, 5
    // March is (124 * 12 + 2) * 31 + 5 = 46195.
    return (date.year * 12 + date.mon) * 31 + date.day;
}

bool ConferenceCovers(const Conference& conference, DateYMD date) {
    int key = DateKey(date);
    return DateKey(conference.start) <= key && key <= DateKey(conference.end);
}

std::size_t InsertConference(ConferenceList& list, const Conference& record) {
    auto& records = list.records;
    int key = DateKey(record.start);
    std::size_t at = 0;
    // Ordered by start date; a new record goes behind those with the same start.
    while (at < records.size() && DateKey(records[at].start) <= key)
        ++at;
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(at), record);
    return at;
}

void RemoveConference(ConferenceList& list, std::size_t index) {
    if (index < list.records.size())
        list.records.erase(list.records.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string ConferenceText(const ConferenceList& list, TimeValue t) {
    DateYMD date = DateYMDOf(t);
    // Where conferences overlap, the one earliest in the list gives the text.
    for (const Conference& conference : list.records)
        if (ConferenceCovers(conference, date)) return conference.text;
    return {};
}

std::vector<ConferenceSpan> ConferencesInRange(const ConferenceList& list, TimeValue first,
                                               int days) {
    std::vector<ConferenceSpan> spans;
    if (days <= 0) return spans;
    DateYMD from = DateYMDOf(first);
    // The first day is counted, so 7 days from 10 May end on 16 May.
    DateYMD to = DateYMDOf(AddDays(first, days - 1));
    int fromKey = DateKey(from), toKey = DateKey(to);
    // Offsets need true day numbers, since DateKey has gaps after short months.
    std::int64_t base = DayNumberOf(from.year, from.mon, from.day);
    for (const Conference& c : list.records) {
        int start = DateKey(c.start), end = DateKey(c.end);
        bool startsWithin = start >= fromKey && start <= toKey;
        bool endsWithin = end >= fromKey && end <= toKey;
        // Catches a conference that begins before the range and ends after it, with neither end
        // inside.
        bool spansAll = start < fromKey && end > toKey;
        if (!startsWithin && !endsWithin && !spansAll) continue;
        auto offset = [&](DateYMD d) {
            std::int64_t n = DayNumberOf(d.year, d.mon, d.day) - base;
            return static_cast<int>(std::clamp<std::int64_t>(n, 0, days - 1));
        };
        ConferenceSpan span;
        span.text = c.text;
        // Parts outside the range are cut off: for 7 days from 10 May, a conference from 8 to 12
        // May gives firstDay 0 and lastDay 2.
        span.firstDay = start < fromKey ? 0 : offset(c.start);
        span.lastDay = end > toKey ? days - 1 : offset(c.end);
        spans.push_back(std::move(span));
    }
    return spans;
}

void EncodeConference(const Conference& record, std::span<std::uint8_t, kConferenceSize> out) {
    PutFixedText(record.text, out.subspan(0, kConferenceTextField));
    EncodeDateYMD(record.start, out.subspan<51, kDateYMDSize>());
    EncodeDateYMD(record.end, out.subspan<54, kDateYMDSize>());
    // DecodeConference does not read this byte; writing 0 keeps the output the same whatever the
    // buffer held.
    out[57] = 0;
}

Conference DecodeConference(std::span<const std::uint8_t, kConferenceSize> in) {
    Conference record;
    record.text = FixedText(in.subspan(0, kConferenceTextField));
    record.start = DecodeDateYMD(in.subspan<51, kDateYMDSize>());
    record.end = DecodeDateYMD(in.subspan<54, kDateYMDSize>());
    return record;
}

// ---- The program's lists ------------------------------------------------

SpecialDayLists& ProgramSpecialDayLists() {
    // Built on the first call; later calls return the same object, so changes made through the
    // reference are shared.
    static SpecialDayLists lists;
    return lists;
}

// ---- Files --------------------------------------------------------------

namespace {

template <class Record, std::size_t Size, class Decode>
std::vector<Record> DecodeRecords(const ListFileView& view, Decode decode) {
    std::vector<Record> records;
    records.reserve(view.count);
    // ParseListFile has checked count * Size against the file's length, so these slices stay
    // inside it. first<Size> gives the fixed-size span the decoders take.
    for (std::size_t i = 0; i < view.count; ++i)
        records.push_back(decode(view.records.subspan(i * Size).template first<Size>()));
    return records;
}

template <class Record, std::size_t Size, class Encode>
std::vector<std::uint8_t> EncodeRecords(const std::vector<Record>& records, Encode encode) {
    std::vector<std::uint8_t> bytes(records.size() * Size);
    for (std::size_t i = 0; i < records.size(); ++i)
        encode(records[i], std::span<std::uint8_t>(bytes).subspan(i * Size).template first<Size>());
    return bytes;
}

template <class Record, std::size_t Size, class Decode>
std::optional<std::vector<Record>> DecodeFile(std::span<const std::uint8_t> bytes, Decode decode) {
    ListFileView view = ParseListFile(bytes, Size);
    // A Foreign view goes on and yields an empty list, which callers can tell from the nullopt for
    // damaged bytes.
    if (view.status == ListFileStatus::Damaged) return std::nullopt;
    return DecodeRecords<Record, Size>(view, decode);
}

template <class Record, std::size_t Size, class List, class Decode>
bool LoadList(List& list, const std::string& path, Decode decode) {
    // view.records points into this buffer, so it must live until the records are decoded.
    std::vector<std::uint8_t> bytes;
    ListFileView view = ReadListFile(path, Size, bytes);
    list.records = DecodeRecords<Record, Size>(view, decode);
    list.protectFile = view.stuck;
    // A missing or untagged file counts as success with an empty list.
    return view.status != ListFileStatus::Damaged;
}

} // namespace

std::optional<std::vector<SpecialDay>> DecodeSpecialDays(std::span<const std::uint8_t> bytes) {
    return DecodeFile<SpecialDay, kSpecialDaySize>(bytes, DecodeSpecialDay);
}

std::optional<std::vector<Conference>> DecodeConferences(std::span<const std::uint8_t> bytes) {
    return DecodeFile<Conference, kConferenceSize>(bytes, DecodeConference);
}

std::vector<std::uint8_t> EncodeSpecialDays(const SpecialDayList& list) {
    // ListFileHeader stores the low 16 bits of the count, so the list must not pass
    // kListFileMaxCount; the save functions test that themselves.
    std::vector<std::uint8_t> bytes = ListFileHeader(list.records.size());
    auto records = EncodeRecords<SpecialDay, kSpecialDaySize>(list.records, EncodeSpecialDay);
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
}

std::vector<std::uint8_t> EncodeConferences(const ConferenceList& list) {
    std::vector<std::uint8_t> bytes = ListFileHeader(list.records.size());
    auto records = EncodeRecords<Conference, kConferenceSize>(list.records, EncodeConference);
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
}

bool LoadSpecialDays(SpecialDayList& list, const std::string& path) {
    return LoadList<SpecialDay, kSpecialDaySize>(list, path, DecodeSpecialDay);
}

bool LoadConferences(ConferenceList& list, const std::string& path) {
    return LoadList<Conference, kConferenceSize>(list, path, DecodeConference);
}

bool LoadSpecialDays(SpecialDayList& list) {
    return LoadSpecialDays(list, DataPath(kIdsSpecialDayFile));
}
bool LoadConferences(ConferenceList& list) {
    return LoadConferences(list, DataPath(kIdsConferenceFile));
}

bool SaveSpecialDays(const SpecialDayList& list, const std::string& path) {
    // protectFile is set when a damaged file could not be renamed on loading, and a write could
    // overwrite that file.
    if (list.protectFile || list.records.size() > kListFileMaxCount) return false;
    auto records = EncodeRecords<SpecialDay, kSpecialDaySize>(list.records, EncodeSpecialDay);
    return WriteListFile(path, records, list.records.size());
}

bool SaveConferences(const ConferenceList& list, const std::string& path) {
    if (list.protectFile || list.records.size() > kListFileMaxCount) return false;
    auto records = EncodeRecords<Conference, kConferenceSize>(list.records, EncodeConference);
    return WriteListFile(path, records, list.records.size());
}

namespace {

// At program end nothing else keeps the list: a failed write must be heard of.
bool Saved(bool written, bool protectedFile, const std::string& path) {
    // A save held back by protectFile brings no message here, while a failed write or a list that
    // is too long does.
    if (!written && !protectedFile)
        ShowMessage(kIdsListFileNotSaved, path, plat::MbOk | plat::MbIconWarning);
    return written;
}

} // namespace

bool SaveSpecialDays(const SpecialDayList& list) {
    const std::string path = DataPath(kIdsSpecialDayFile);
    return Saved(SaveSpecialDays(list, path), list.protectFile, path);
}

bool SaveConferences(const ConferenceList& list) {
    const std::string path = DataPath(kIdsConferenceFile);
    return Saved(SaveConferences(list, path), list.protectFile, path);
}

} // namespace qln
