/*
 * Turns the organizer's year files and lists into iCalendar text, and files the entries of such a
 * text back into them. The export walks the range day by day; the copies of a recurring definition
 * are held back, noted on the definition and written once with an RRULE after the walk. The import
 * reads dates and rules, expands a rule into single days and changes the year files day by day,
 * while the master tasks and the lists are changed in memory and saved at the end. Months count
 * from 0 and years from 1900 except in Moment and in written text.
 */
#include "cli/ical_schedule.h"

#include "cli/vcard_cards.h"
#include "common/year_files.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/task_lists.h"
#include "organizer/views/calendar_slots.h"
#include "platform/kernel/codepage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace qln::cli {

namespace {

// Slots last 30 minutes from here on, so slot s starts at 300 + 30 * s minutes after midnight:
// slot 8 at 540, which is 9:00.
constexpr int kFirstSlotMinutes = 5 * 60;
constexpr int kDayMinutes = 24 * 60;

std::string Utf8(std::string_view ansi) {
    return plat::AnsiToUtf8(ansi);
}

// For text stored in the organizer's ANSI form: converted to UTF-8 first, then escaped, ready to
// be a value for MakeLine.
std::string Text(std::string_view ansi) {
    return EscapeText(Utf8(ansi));
}

std::string DateText(int year, int mon, int day) {
    char out[64];
    std::snprintf(out, sizeof out, "%04d%02d%02d", year, mon + 1, day);
    return out;
}

std::string DateOf(TimeValue t) {
    std::tm tm = LocalTimeOf(t);
    return DateText(tm.tm_year + 1900, tm.tm_mon, tm.tm_mday);
}

std::string DateOf(DateYMD d) {
    return DateText(d.year + 1900, d.mon, d.day);
}

// Wall-clock text of minutes after the day's midnight (1440 is the next day's 0:00).
std::string LocalDateTime(TimeValue day, int minutes) {
    // Whole days in `minutes` move the date on, the rest is the time: 1440 gives the next day with
    // 000000. An event that ends at midnight needs this for its DTEND.
    std::tm tm = LocalTimeOf(AddDays(day, minutes / kDayMinutes));
    minutes %= kDayMinutes;
    char out[64];
    std::snprintf(out, sizeof out, "%04d%02d%02dT%02d%02d00", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, minutes / 60, minutes % 60);
    return out;
}

// Seconds east of UTC as sign, hours and minutes: -16200 is 270 minutes and gives -0430. The sign
// is written apart because the division works on the absolute value.
std::string Offset(long seconds) {
    char out[64];
    long m = std::labs(seconds) / 60;
    std::snprintf(out, sizeof out, "%c%02ld%02ld", seconds < 0 ? '-' : '+', m / 60, m % 60);
    return out;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char out[64];
    std::strftime(out, sizeof out, "%Y%m%dT%H%M%SZ", &tm);
    return out;
}

// The zone's definition over the exported years: its offset on the first day,
// then every change (found hour by hour).
std::string TimeZoneBlock(const std::string& zone, int firstYear, int lastYear) {
    std::string out = "BEGIN:VTIMEZONE\r\n" + MakeLine("TZID", "", zone);
    // Local midnight of 1 January of the first year. tm_isdst = -1 leaves it to mktime to find out
    // whether summer time holds.
    std::tm start{};
    start.tm_year = firstYear - 1900;
    start.tm_mday = 1;
    start.tm_isdst = -1;
    std::time_t t = std::mktime(&start);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Writes one STANDARD or DAYLIGHT block. DTSTART must be the wall time under the offset before
    // the change, so `from` is added and the sum is read as UTC: a change at 01:00 UTC from +0100
    // is written as 020000.
    auto part = [&](bool dst, long from, long to, std::time_t at) {
        std::tm local{};
        std::time_t shifted = at + from;
        gmtime_r(&shifted, &local);
        char when[32];
        std::strftime(when, sizeof when, "%Y%m%dT%H%M%S", &local);
        std::string kind = dst ? "DAYLIGHT" : "STANDARD";
        out += "BEGIN:" + kind + "\r\n" + MakeLine("DTSTART", "", when) +
               MakeLine("TZOFFSETFROM", "", Offset(from)) + MakeLine("TZOFFSETTO", "", Offset(to)) +
               "END:" + kind + "\r\n";
    };
    long offset = tm.tm_gmtoff;
    // The first block changes nothing, from and to being equal; it gives the offset that holds
    // until the first real change.
    part(tm.tm_isdst > 0, offset, offset, t);
    std::tm end{};
    // 1 January of the year after the last one, so that the last year is covered to its end.
    end.tm_year = lastYear - 1900 + 1;
    end.tm_mday = 1;
    end.tm_isdst = -1;
    const std::time_t last = std::mktime(&end);
    for (; t < last; t += 3600) {
        std::tm next{};
        std::time_t n = t + 3600;
        localtime_r(&n, &next);
        // Compares the offset and not the summer-time flag, so a zone that moves its standard time
        // gets a block as well. `offset` then becomes the new "from" for the next change.
        if (next.tm_gmtoff != offset) {
            part(next.tm_isdst > 0, offset, next.tm_gmtoff, n);
            offset = next.tm_gmtoff;
        }
    }
    return out + "END:VTIMEZONE\r\n";
}

// The names of a TAB-terminated name list.
std::vector<std::string> NamesOf(std::span<const char> list) {
    std::vector<std::string> names;
    std::string name;
    for (char c : list) {
        // A zero byte ends the list before the span does. A name counts once its TAB is met, so
        // text after the last TAB is not taken, and a name's place in the result is its index.
        if (c == 0) break;
        if (c == '\t') {
            names.push_back(name);
            name.clear();
        } else {
            name += c;
        }
    }
    return names;
}

// Task priorities 1-3 on the 1-9 scale.
int IcalPriority(int priority) {
    return priority == 1 ? 1 : priority == 2 ? 5 : priority == 3 ? 9 : 0;
}

// The way back from IcalPriority, with the values between filled in: 1-4 give 1, 5 gives 2, 6 and
// above give 3. So 1, 2 and 3 survive an export and import unchanged.
int TaskPriority(int ical) {
    return ical <= 0 ? 0 : ical <= 4 ? 1 : ical == 5 ? 2 : 3;
}

// Shared by calls, day tasks, master tasks and recurring definitions. `task` is null for calls,
// which then get no due date, category or assignee; `day` is empty for master tasks, which then
// get no DTSTART. `list` is the mark by which ImportCalendar knows a call again.
std::string TodoBlock(std::string_view uid, std::string_view title, std::string_view note,
                      std::optional<TimeValue> day, bool done, int priority, const TodoStruct* task,
                      const std::vector<std::string>& categories, std::string_view list,
                      const std::string& stamp) {
    std::string out = "BEGIN:VTODO\r\n" + MakeLine("UID", "", uid) + MakeLine("DTSTAMP", "", stamp);
    out += MakeLine("SUMMARY", "", Text(title));
    if (!note.empty()) out += MakeLine("DESCRIPTION", "", Text(note));
    if (day) out += MakeLine("DTSTART", ";VALUE=DATE", DateOf(*day));
    if (task && !task->due.IsNoDate()) {
        std::string due = DateOf(task->due);
        // DUE may not lie before DTSTART; an earlier due date travels on its own.
        if (!day || due >= DateOf(*day))
            out += MakeLine("DUE", ";VALUE=DATE", due);
        else
            out += MakeLine("X-QUILLON-DUE", "", due);
    }
    // Written in each block and right after the dates: ExportCalendar looks for this line to put
    // the recurrence rule before it.
    out += MakeLine("STATUS", "", done ? "COMPLETED" : "NEEDS-ACTION");
    if (priority) out += MakeLine("PRIORITY", "", std::to_string(priority));
    // The category is an index into the names; a negative one, or one beyond the list, writes no
    // CATEGORIES line.
    if (task && task->category >= 0 && static_cast<std::size_t>(task->category) < categories.size())
        out +=
            MakeLine("CATEGORIES", "", Text(categories[static_cast<std::size_t>(task->category)]));
    if (task && task->assign[0]) out += MakeLine("X-QUILLON-ASSIGN", "", Text(task->assign.data()));
    out += MakeLine("X-QUILLON-LIST", "", std::string(list));
    return out + "END:VTODO\r\n";
}

// 0 is Sunday, the numbering ReadRule also uses for its weekdays.
std::string Weekday(int weekday) {
    static constexpr std::string_view kDays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    return std::string(kDays[weekday % 7]);
}

// A year's file is named by prefix and year code, so 2024 gives the prefix followed by 124.QLN.
// The file is opened merely to learn whether that works.
bool YearFileThere(const ScheduleDays& days, std::string_view prefix, int yearCode) {
    std::string name = days.dataDirectory + std::string(prefix) + std::to_string(yearCode) + ".QLN";
    return YearFile::Open(name, 1, false).has_value();
}

// A recurring definition met in the export: the rule it came with and what its
// first copy in the range holds (the definition itself keeps only the title).
struct Definition {
    // Points into the caller's recurrence lists, which must stay unchanged as long as the
    // definitions are in use.
    const RecurrenceRecord* record = nullptr;
    RecurrenceKind kind = RecurrenceKind::Events;
    std::map<std::int64_t, WalkDate> days; // the days its rule gives
    std::set<std::int64_t> copies;         // the days its copy was found on
    // Set by the first copy met in the range, which fills the fields below. Without one, the title
    // stays the definition's own and the rest keeps its defaults.
    bool seen = false;
    std::string title, note;
    int slots = 1;
    // -1 means no alarm; 0 is an alarm at the start itself.
    int leadTime = -1;
    bool urgent = false;
    TodoStruct task{};
};

std::int64_t WalkDayNumber(const WalkDate& d) {
    return DayNumberOf(d.yearCode, d.mon, d.day);
}

std::vector<Definition> DefinitionsOf(const RecurrenceLists* lists, const ExportRange& range) {
    std::vector<Definition> out;
    // Without recurrence lists there are no definitions, and rows marked Recurring are then
    // exported as plain entries.
    if (!lists) return out;
    auto add = [&](const RecurrenceList& list, RecurrenceKind kind, bool wanted) {
        if (!wanted) return;
        for (const auto& record : list.records) {
            // Skips a definition whose span misses the range altogether. One that overlaps it
            // keeps the days of its whole rule, since the exported DTSTART and UNTIL come from the
            // first and last of them.
            if (TimeFromFile(record.to) < range.from || TimeFromFile(record.from) > range.to)
                continue;
            Definition d;
            d.record = &record;
            d.kind = kind;
            d.title = record.Title();
            WalkRecurrenceDays(record, [&](const WalkDate& w) {
                d.days.emplace(WalkDayNumber(w), w);
                // Asks the walk to go on while fewer than 100000 days are held, which bounds the
                // memory a very long rule can take.
                return d.days.size() < 100000;
            });
            // A rule that gives no day is dropped here: ExportCalendar reads the first and last
            // element of `days` without asking whether there is one.
            if (!d.days.empty()) out.push_back(std::move(d));
        }
    };
    add(lists->events, RecurrenceKind::Events, range.events);
    add(lists->calls, RecurrenceKind::Calls, range.calls);
    add(lists->tasks, RecurrenceKind::Tasks, range.tasks);
    return out;
}

// The definition whose copy a row marked Recurring is: same kind, its day on the
// rule, its title beginning with the definition's (and for events the same slot).
Definition* CopyOf(std::vector<Definition>& defs, RecurrenceKind kind, std::int64_t day,
                   std::string_view title, int slot) {
    for (auto& d : defs)
        if (d.kind == kind && d.days.count(day) && TitleMatches(title, d.record->Title()) &&
            (kind != RecurrenceKind::Events || d.record->slot == slot))
            return &d;
    // The caller then writes the row as an entry of its own, so a copy whose definition is not
    // found is still exported.
    return nullptr;
}

std::string RuleOf(const RecurrenceRecord& r) {
    std::string rule;
    const std::string every = ";INTERVAL=" + std::to_string(r.every);
    // The chosen weekdays joined by commas, each with the prefix before it; empty if none is
    // chosen.
    auto weekdays = [&](std::string_view prefix) {
        std::string days;
        for (int wd = 0; wd < 7; ++wd)
            if (r.weekdays[static_cast<std::size_t>(wd)])
                days += (days.empty() ? "" : ",") + std::string(prefix) + Weekday(wd);
        return days;
    };
    switch (r.rule) {
    case RuleDaily:
        return "FREQ=DAILY" + every;
    case RuleWeekly:
        // Names Sunday as the first day of the week because with an interval above 1 it decides
        // which days share a week. RuleHolds counts weeks from Sunday too.
        return "FREQ=WEEKLY" + every + ";WKST=SU;BYDAY=" + weekdays("");
    case RuleMonthDay: {
        std::string days;
        for (std::size_t i = 0; i < r.monthDayCount && i < r.monthDays.size(); ++i)
            days += (i ? "," : "") + std::to_string(r.monthDays[i]);
        return "FREQ=MONTHLY" + every + ";BYMONTHDAY=" + days;
    }
    default: {
        // Pairs each chosen week with each chosen weekday: weeks 1 and 3 with Monday give 1MO,3MO.
        std::string days;
        for (int k = 0; k < 5; ++k)
            if (r.weeks[static_cast<std::size_t>(k)]) {
                std::string these = weekdays(std::to_string(k + 1));
                if (!these.empty()) days += (days.empty() ? "" : ",") + these;
            }
        return "FREQ=MONTHLY" + every + ";BYDAY=" + days;
    }
    }
}

// 23:59:59 local time of a day, in UTC, as an UNTIL of a rule whose start has a zone.
std::string UtcEndOf(const WalkDate& d) {
    // The end of the day and not its start, so that an event late on the last day still falls
    // under the rule. In a zone at +0200 the result ends in T215959Z.
    std::tm tm{};
    tm.tm_year = d.yearCode;
    tm.tm_mon = d.mon;
    tm.tm_mday = d.day;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 59;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char out[64];
    std::strftime(out, sizeof out, "%Y%m%dT%H%M%SZ", &utc);
    return out;
}

std::string DateOf(const WalkDate& d) {
    return DateText(d.yearCode + 1900, d.mon, d.day);
}

} // namespace

// Tries TZ, then the target of /etc/localtime, then /etc/timezone, and falls back to UTC. The
// export writes this name as TZID, and ReadMoment compares with it to see that a time needs no
// conversion.
std::string LocalZoneName() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        std::string name = tz[0] == ':' ? tz + 1 : tz;
        // Cuts a path down to the zone's name; "zoneinfo/" has 9 characters.
        // ":/usr/share/zoneinfo/Europe/Berlin" first loses its colon and then gives Europe/Berlin.
        if (auto at = name.find("zoneinfo/"); at != std::string::npos) name = name.substr(at + 9);
        if (!name.empty()) return name;
    }
    // With an error code read_symlink does not throw: where /etc/localtime is no link, the search
    // goes on with the next source.
    std::error_code ec;
    auto target = std::filesystem::read_symlink("/etc/localtime", ec).string();
    if (auto at = target.find("zoneinfo/"); !ec && at != std::string::npos)
        return target.substr(at + 9);
    std::ifstream file("/etc/timezone");
    std::string name;
    if (file >> name && !name.empty()) return name;
    return "UTC";
}

std::string ExportCalendar(const CalendarSources& sources, const ExportRange& range,
                           std::vector<std::string>& missing) {
    const ScheduleDays& days = *sources.days;
    const std::string zone = LocalZoneName();
    // Taken once, so that the entries of one export share the same DTSTAMP.
    const std::string stamp = UtcStamp();
    const std::tm first = LocalTimeOf(range.from), last = LocalTimeOf(range.to);
    std::string out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quillon//qln//EN\r\n"
                      "CALSCALE:GREGORIAN\r\n";
    // Calls and tasks are written as plain dates without a TZID, so the zone's definition is
    // needed for events alone.
    if (range.events) out += TimeZoneBlock(zone, first.tm_year + 1900, last.tm_year + 1900);
    const auto categories = NamesOf(days.taskLists.names.categories);

    // A missing year file does not stop the export. It is named to the caller in `missing`, and
    // its days add nothing.
    for (int y = first.tm_year; y <= last.tm_year; ++y) {
        if (range.events && !YearFileThere(days, kCalendarPrefix, y))
            missing.push_back("calendar " + std::to_string(y + 1900));
        if (range.calls && !YearFileThere(days, kCallPrefix, y))
            missing.push_back("calls " + std::to_string(y + 1900));
        if (range.tasks && !YearFileThere(days, kTaskPrefix, y))
            missing.push_back("tasks " + std::to_string(y + 1900));
    }
    const std::int64_t firstDay = DayNumberOf(first.tm_year, first.tm_mon, first.tm_mday);
    const std::int64_t lastDay = DayNumberOf(last.tm_year, last.tm_mon, last.tm_mday);
    std::vector<Definition> defs = DefinitionsOf(sources.recurrences, range);
    // The loop ends by comparing day numbers and not times, so the hour at which the range starts
    // or ends cannot drop or add a day.
    for (TimeValue t = range.from;; t = AddDays(t, 1)) {
        std::tm tm = LocalTimeOf(t);
        const std::int64_t dayNumber = DayNumberOf(tm.tm_year, tm.tm_mon, tm.tm_mday);
        if (dayNumber > lastDay) break;
        const std::string date = DateOf(t);
        CalendarDay cal;
        if (range.events && ReadCalendarDay(days, t, cal)) {
            for (int s = 0; s < kSlotCount; ++s) {
                const std::uint8_t flags = SlotFlags(cal, s);
                // An event's first slot is exported even without text, since the time itself is
                // taken.
                const bool starts = IsFlagSet(flags, SlotFlag::EventStart) && !InsideEvent(cal, s);
                if (!SlotHasText(cal, s) && !starts) continue;
                // Text in a slot inside a longer event is an entry of its own and lasts that one
                // slot. Otherwise the entry runs to the end of its event.
                const int end = InsideEvent(cal, s) ? s + 1 : EventEndOf(cal, s);
                const auto entry = static_cast<std::size_t>(s);
                if (IsFlagSet(flags, SlotFlag::Recurring) && !InsideEvent(cal, s)) {
                    const std::string title = EntryTitle(cal.text, entry, kRowTitleMax);
                    if (Definition* d = CopyOf(defs, RecurrenceKind::Events, dayNumber, title, s)) {
                        // The first copy supplies what the definition lacks: the full title, the
                        // note, the length and the alarm. Later copies just add their day.
                        if (!d->seen) {
                            d->seen = true;
                            d->title = title;
                            d->note = EntryNote(cal.text, entry);
                            d->slots = end - s;
                            if (IsFlagSet(flags, SlotFlag::HasAlarm))
                                d->leadTime = cal.leadtime[entry];
                        }
                        // The days collected here are compared with the rule after the walk; a day
                        // of the rule that is missing becomes an EXDATE.
                        d->copies.insert(dayNumber);
                        continue;
                    }
                }
                // The UID is built from the date and the slot, so exporting the same entry again
                // gives the same UID, such as 20240506-8-event@quillon. The start is 300 + 30 * s
                // minutes, and the end is counted the same way from `end`.
                out += "BEGIN:VEVENT\r\n" +
                       MakeLine("UID", "", date + "-" + std::to_string(s) + "-event@quillon") +
                       MakeLine("DTSTAMP", "", stamp) +
                       MakeLine("DTSTART", ";TZID=" + ParamValue(zone),
                                LocalDateTime(t, kFirstSlotMinutes + 30 * s)) +
                       MakeLine("DTEND", ";TZID=" + ParamValue(zone),
                                LocalDateTime(t, kFirstSlotMinutes + 30 * end)) +
                       MakeLine("SUMMARY", "", Text(EntryTitle(cal.text, entry, kRowTitleMax)));
                const std::string note = EntryNote(cal.text, entry);
                if (!note.empty()) out += MakeLine("DESCRIPTION", "", Text(note));
                if (IsFlagSet(flags, SlotFlag::Unconfirmed)) out += "STATUS:TENTATIVE\r\n";
                // The lead time is stored in minutes before the start, so 15 becomes the trigger
                // -PT15M.
                if (IsFlagSet(flags, SlotFlag::HasAlarm))
                    out +=
                        "BEGIN:VALARM\r\nACTION:DISPLAY\r\n" +
                        MakeLine("TRIGGER", "", "-PT" + std::to_string(cal.leadtime[entry]) + "M") +
                        MakeLine("DESCRIPTION", "",
                                 Text(EntryTitle(cal.text, entry, kRowTitleMax))) +
                        "END:VALARM\r\n";
                out += "END:VEVENT\r\n";
            }
        }
        CallDay calls;
        if (range.calls && ReadCallDay(days, t, calls)) {
            for (int r = 0; r < kCallRows; ++r) {
                const auto row = static_cast<std::size_t>(r);
                const std::uint8_t flags = calls.callheader[row];
                const std::string title = EntryTitle(calls.text, row, kRowTitleMax);
                // A row counts if it is marked used or has text, so a used row with an empty title
                // is still written.
                if (!IsFlagSet(flags, CallFlag::Use) && title.empty()) continue;
                // A copy once done is a call of its own; the rule leaves its day out.
                if (IsFlagSet(flags, CallFlag::Recurring) && !IsFlagSet(flags, CallFlag::CallDone))
                    if (Definition* d = CopyOf(defs, RecurrenceKind::Calls, dayNumber, title, 0)) {
                        if (!d->seen) {
                            d->seen = true;
                            d->title = title;
                            d->note = EntryNote(calls.text, row);
                            d->urgent = IsFlagSet(flags, CallFlag::CallUrgent);
                        }
                        d->copies.insert(dayNumber);
                        continue;
                    }
                // Reached by plain calls, by done copies and by copies without a definition.
                // Urgent is written as priority 1, which the import turns back into the urgent
                // mark.
                out +=
                    TodoBlock(date + "-" + std::to_string(r) + "-call@quillon", title,
                              EntryNote(calls.text, row), t, IsFlagSet(flags, CallFlag::CallDone),
                              IsFlagSet(flags, CallFlag::CallUrgent) ? 1 : 0, nullptr, categories,
                              "CALL", stamp);
            }
        }
        TaskDay tasks;
        if (range.tasks && ReadTaskDay(days, t, tasks)) {
            for (int r = 0; r < kTaskRows; ++r) {
                const auto row = static_cast<std::size_t>(r);
                const std::uint8_t flags = tasks.dayheader[row];
                const std::string title = EntryTitle(tasks.text, row, kRowTitleMax);
                if (!IsFlagSet(flags, TaskFlag::TaskUsed) && title.empty()) continue;
                // A done copy is written by itself, because the recurring VTODO is written as not
                // done; its day is then left out of the rule.
                if (IsFlagSet(flags, TaskFlag::Recurring) && !IsFlagSet(flags, TaskFlag::TaskDone))
                    if (Definition* d = CopyOf(defs, RecurrenceKind::Tasks, dayNumber, title, 0)) {
                        if (!d->seen) {
                            d->seen = true;
                            d->title = title;
                            d->note = EntryNote(tasks.text, row);
                            // Keeps the whole task record of the first copy: due date, priority,
                            // category and assignee of the exported rule come from it.
                            d->task = tasks.tasks[row];
                        }
                        d->copies.insert(dayNumber);
                        continue;
                    }
                out +=
                    TodoBlock(date + "-" + std::to_string(r) + "-task@quillon", title,
                              EntryNote(tasks.text, row), t, IsFlagSet(flags, TaskFlag::TaskDone),
                              IcalPriority(tasks.tasks[row].priority), &tasks.tasks[row],
                              categories, "TASK", stamp);
            }
        }
    }
    // Each definition once, with its rule; a day of the rule in the range whose copy is
    // gone (deleted, moved, or done) is left out of it.
    int defNumber = 0;
    for (const Definition& d : defs) {
        ++defNumber;
        // The map is ordered by day number, so its ends are the first and last day of the rule.
        // DefinitionsOf has made sure that there is one.
        const WalkDate& start = d.days.begin()->second;
        const WalkDate& end = d.days.rbegin()->second;
        const std::string_view prefix = d.kind == RecurrenceKind::Events  ? kCalendarPrefix
                                        : d.kind == RecurrenceKind::Calls ? kCallPrefix
                                                                          : kTaskPrefix;
        const int startMinutes = kFirstSlotMinutes + 30 * d.record->slot;
        std::vector<std::string> gone;
        // A day is left out of the rule if it lies in the range and no copy was met on it. The
        // year file must be there as well: without it, the lack of a copy says nothing.
        for (const auto& [n, w] : d.days)
            if (n >= firstDay && n <= lastDay && !d.copies.count(n) &&
                YearFileThere(days, prefix, w.yearCode))
                gone.push_back(d.kind == RecurrenceKind::Events
                                   ? LocalDateTime(TimeOfWalkDate(w), startMinutes)
                                   : DateOf(w));
        const std::string uid = "recurring-" + std::to_string(defNumber) + "@quillon";
        if (d.kind == RecurrenceKind::Events) {
            // A moment of the rule's first day; within this block it hides the outer `first`, the
            // start of the range.
            const TimeValue first = TimeOfWalkDate(start);
            const std::string zoneParam = ";TZID=" + ParamValue(zone);
            // The end is held at 1440, so the event stops at midnight of its day at the latest.
            // UNTIL is given in UTC because DTSTART carries a zone.
            out +=
                "BEGIN:VEVENT\r\n" + MakeLine("UID", "", uid) + MakeLine("DTSTAMP", "", stamp) +
                MakeLine("DTSTART", zoneParam, LocalDateTime(first, startMinutes)) +
                MakeLine("DTEND", zoneParam,
                         LocalDateTime(first, std::min(startMinutes + 30 * d.slots, kDayMinutes))) +
                MakeLine("RRULE", "", RuleOf(*d.record) + ";UNTIL=" + UtcEndOf(end));
            // An EXDATE has to match a start exactly, hence the same zone parameter and the same
            // start minutes as in DTSTART.
            for (const auto& g : gone)
                out += MakeLine("EXDATE", zoneParam, g);
            out += MakeLine("SUMMARY", "", Text(d.title));
            if (!d.note.empty()) out += MakeLine("DESCRIPTION", "", Text(d.note));
            if (d.leadTime >= 0)
                out += "BEGIN:VALARM\r\nACTION:DISPLAY\r\n" +
                       MakeLine("TRIGGER", "", "-PT" + std::to_string(d.leadTime) + "M") +
                       MakeLine("DESCRIPTION", "", Text(d.title)) + "END:VALARM\r\n";
            out += "END:VEVENT\r\n";
            continue;
        }
        const bool call = d.kind == RecurrenceKind::Calls;
        // Written as not done, with the rule's first day as DTSTART. For a definition without a
        // copy in the range, the task record holds its default values.
        std::string todo =
            TodoBlock(uid, d.title, d.note, TimeOfWalkDate(start), false,
                      call ? (d.urgent ? 1 : 0) : IcalPriority(d.task.priority),
                      call ? nullptr : &d.task, categories, call ? "CALL" : "TASK", stamp);
        // UNTIL is a plain date here, like the VTODO's DTSTART; the EXDATE lines are dates for the
        // same reason.
        std::string rule = MakeLine("RRULE", "", RuleOf(*d.record) + ";UNTIL=" + DateOf(end));
        for (const auto& g : gone)
            rule += MakeLine("EXDATE", ";VALUE=DATE", g);
        // The 2 steps over the CR LF, so the rule goes in as whole lines just before STATUS. A
        // title or note cannot match earlier: its line breaks are escaped, and a folded line
        // begins with a blank.
        todo.insert(todo.find("\r\nSTATUS:") + 2, rule);
        out += todo;
    }
    if (range.tasks) {
        const MasterTasks& master = days.taskLists.master;
        for (int r = 0; r < kMasterRows; ++r) {
            const auto row = static_cast<std::size_t>(r);
            const std::string title = EntryTitle(master.text, row, kRowTitleMax);
            if (!IsFlagSet(master.flags[row], TaskFlag::TaskUsed) && title.empty()) continue;
            // Master tasks belong to no day, so they go out without DTSTART. Their row number
            // makes the UID.
            out += TodoBlock("master-" + std::to_string(r) + "-task@quillon", title,
                             EntryNote(master.text, row), std::nullopt,
                             IsFlagSet(master.flags[row], TaskFlag::TaskDone),
                             IcalPriority(master.tasks[row].priority), &master.tasks[row],
                             categories, "MASTER", stamp);
        }
    }
    if (range.events && sources.lists) {
        int n = 0;
        // Special days are written whatever the range is, since they repeat without end. The range
        // merely sets the year, or year and month, where the search for a first date begins.
        for (const auto& sd : sources.lists->specialDays.records) {
            ++n;
            std::string rule;
            int year = first.tm_year, mon = sd.IsEveryMonth() ? first.tm_mon : sd.month,
                mday = sd.day;
            if (sd.IsNthWeekday()) {
                // Fourth Thursday of November: month 10, week 4 and weekday 4 give
                // FREQ=YEARLY;BYMONTH=11;BYDAY=4TH.
                rule = "FREQ=YEARLY;BYMONTH=" + std::to_string(sd.month + 1) +
                       ";BYDAY=" + std::to_string(sd.week) + Weekday(sd.weekday);
                if (sd.IsEveryMonth())
                    rule = "FREQ=MONTHLY;BYDAY=" + std::to_string(sd.week) + Weekday(sd.weekday);
                mday = NthWeekdayOfMonth(year, mon, sd.week, sd.weekday);
            } else {
                rule = sd.IsEveryMonth() ? "FREQ=MONTHLY;BYMONTHDAY=" + std::to_string(sd.day)
                                         : "FREQ=YEARLY;BYMONTH=" + std::to_string(sd.month + 1) +
                                               ";BYMONTHDAY=" + std::to_string(sd.day);
                // The first year (or month) that has the day: 29 February waits for a leap year.
                for (int k = 0; k < 48; ++k) {
                    // Sends the date through local time and back: a day that its month lacks
                    // returns with another tm_mday, and the search moves on. Noon keeps a clock
                    // change from shifting the date.
                    std::tm probe{};
                    probe.tm_year = year;
                    probe.tm_mon = mon;
                    probe.tm_mday = mday;
                    probe.tm_hour = 12;
                    std::tm back = LocalTimeOf(TimeOfLocal(probe));
                    if (back.tm_mday == mday) break;
                    if (sd.IsEveryMonth()) {
                        // After December comes January of the next year.
                        if (++mon == 12) mon = 0, ++year;
                    } else {
                        ++year;
                    }
                }
            }
            // DTEND of an all-day event is the day after its last. mday + 1 may pass the end of
            // the month, so the date is taken from the converted time and not from these fields.
            std::tm next{};
            next.tm_year = year;
            next.tm_mon = mon;
            next.tm_mday = mday + 1;
            next.tm_hour = 12;
            std::tm after = LocalTimeOf(TimeOfLocal(next));
            out += "BEGIN:VEVENT\r\n" +
                   MakeLine("UID", "", "special-" + std::to_string(n) + "@quillon") +
                   MakeLine("DTSTAMP", "", stamp) +
                   MakeLine("DTSTART", ";VALUE=DATE", DateText(year + 1900, mon, mday)) +
                   MakeLine("DTEND", ";VALUE=DATE",
                            DateText(after.tm_year + 1900, after.tm_mon, after.tm_mday)) +
                   MakeLine("RRULE", "", rule) + MakeLine("SUMMARY", "", Text(sd.name)) +
                   "TRANSP:TRANSPARENT\r\nX-QUILLON-LIST:SPECIAL\r\nEND:VEVENT\r\n";
        }
        n = 0;
        const DateYMD from = DateYMDOf(range.from), to = DateYMDOf(range.to);
        for (const auto& c : sources.lists->conferences.records) {
            // Counted before the range test, so a conference keeps its UID whichever range is
            // exported.
            ++n;
            if (DateKey(c.end) < DateKey(from) || DateKey(c.start) > DateKey(to)) continue;
            // The stored end is the conference's last day, while DTEND names the first day after
            // it.
            TimeValue end = AddDays(TimeOfDateYMD(c.end), 1);
            out += "BEGIN:VEVENT\r\n" +
                   MakeLine("UID", "", "conference-" + std::to_string(n) + "@quillon") +
                   MakeLine("DTSTAMP", "", stamp) +
                   MakeLine("DTSTART", ";VALUE=DATE", DateOf(c.start)) +
                   MakeLine("DTEND", ";VALUE=DATE", DateOf(end)) +
                   MakeLine("SUMMARY", "", Text(c.text)) +
                   "X-QUILLON-LIST:CONFERENCE\r\nEND:VEVENT\r\n";
        }
    }
    return out + "END:VCALENDAR\r\n";
}

// ---- Import ----------------------------------------------------------------

Placement PlaceEvent(CalendarDay& day, const EventRequest& request, bool& cut) {
    // Rounds the start down to its half hour; the event then fills each slot it touches, even in
    // part.
    const int start = request.start - request.start % 30;
    // An event without length still gets one minute here, and through that one slot.
    const int end = std::max(request.end, request.start + 1);
    if (request.start < kFirstSlotMinutes) return Placement::BeforeFirstSlot;
    if (end > kDayMinutes) return Placement::PastMidnight;
    const int first = (start - kFirstSlotMinutes) / 30;
    // Rounds up: 9:15 to 10:10 has start 540 and end 610, so (70 + 29) / 30 gives 3 slots, from
    // 9:00 to 10:30.
    const int count = std::max(1, (end - start + 29) / 30);
    if (first + count > kSlotCount) return Placement::PastMidnight;
    // A slot counts as used by text, by lying inside an event or by a flag other than EventEnd.
    // That flag alone may just close the event before it, so a new one may follow directly.
    for (int s = first; s < first + count; ++s)
        if ((SlotFlags(day, s) & ~SlotFlag::EventEnd) != 0 || SlotHasText(day, s) ||
            InsideEvent(day, s))
            return Placement::SlotUsed;
    if (RangeConflict(day, first, count) != Conflict::Free) return Placement::SlotUsed;
    // The byte after the event carries its end mark; one that starts an event stays as it is.
    CalendarDay changed = day;
    const auto entry = static_cast<std::size_t>(first);
    std::string title = request.title.substr(0, kRowTitleMax);
    std::string note = request.note.substr(0, kNoteMax);
    // Control characters and kEntryEnd become blanks one for one. The lengths do not change, so
    // the comparison below finds nothing but text that was cut.
    for (std::string* text : {&title, &note})
        for (char& c : *text)
            if (static_cast<unsigned char>(c) < 0x20 || c == kEntryEnd) c = ' ';
    cut = title.size() < request.title.size() || note.size() < request.note.size();
    // These steps work on the copy. A return before the end leaves the caller's day as it was,
    // though `cut` may already be set.
    if (!ReplaceEntryChecked(changed.text, entry, title)) return Placement::NoRoom;
    if (!note.empty() && !SetNote(changed.text, entry, note)) return Placement::NoRoom;
    if (!MarkEventSlots(changed, first, count)) return Placement::PastMidnight;
    changed.dayheader[entry] |= SlotFlag::Use;
    if (!note.empty()) changed.dayheader[entry] |= SlotFlag::HasNote;
    if (request.leadTime >= 0) {
        changed.dayheader[entry] |= SlotFlag::HasAlarm;
        // The lead time is stored in one byte, and the clamp to 240 keeps the cast from wrapping.
        changed.leadtime[entry] = static_cast<std::uint8_t>(std::clamp(request.leadTime, 0, 240));
    }
    // The day is replaced once all steps have succeeded.
    day = changed;
    return Placement::Placed;
}

// The words complete a message of ImportCalendar that already names the entry and the date.
std::string PlacementText(Placement placement) {
    switch (placement) {
    case Placement::Placed:
        return "placed";
    case Placement::SlotUsed:
        return "its time is already used; left as it is";
    case Placement::BeforeFirstSlot:
        return "starts before 5:00 AM, the first slot of a day";
    case Placement::PastMidnight:
        return "lasts past midnight of its day";
    case Placement::NoRoom:
        return "the day has no room left for its text";
    }
    return {};
}

namespace {

struct Moment {
    // The year is the full one, such as 2024; DayOf and DayNumber take off 1900 for the
    // organizer's functions.
    int year = 0, mon = 0, day = 1; // mon 0-11
    int minutes = 0;
    bool dateOnly = false;
};

// A DATE or DATE-TIME value; a UTC time or one of another zone is turned into
// this machine's local time.
std::optional<Moment> ReadMoment(const ContentLine& line) {
    const std::string& v = line.value;
    // Reads exactly n digits at a fixed place. Nothing comes back if the value is too short or
    // another character stands there.
    auto digits = [&](std::size_t at, std::size_t n) -> std::optional<int> {
        if (at + n > v.size()) return std::nullopt;
        int x = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (v[i] < '0' || v[i] > '9') return std::nullopt;
            x = x * 10 + (v[i] - '0');
        }
        return x;
    };
    auto y = digits(0, 4), m = digits(4, 2), d = digits(6, 2);
    if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31 || *y < 1900 || *y > 2200)
        return std::nullopt;
    Moment out{*y, *m - 1, *d, 0, true};
    if (v.size() == 8) return out;
    // v[8] exists here: the month and day digits need 8 characters, and a value of just 8 has
    // returned above.
    auto h = digits(9, 2), mi = digits(11, 2);
    if (v[8] != 'T' || !h || !mi || *h > 23 || *mi > 59) return std::nullopt;
    out.dateOnly = false;
    out.minutes = *h * 60 + *mi;
    const bool utc = v.back() == 'Z';
    const std::string zone = line.Param("TZID");
    // A time without a zone, or with this machine's zone, is already local and is taken as it
    // stands.
    if (!utc && (zone.empty() || zone == LocalZoneName())) return out;
    std::tm tm{};
    tm.tm_year = out.year - 1900;
    tm.tm_mon = out.mon;
    tm.tm_mday = out.day;
    tm.tm_hour = *h;
    tm.tm_min = *mi;
    std::time_t t;
    if (utc) {
        t = timegm(&tm);
    } else {
        // Another zone, known to the system's zone files: its wall time read there.
        if (zone.find("..") != std::string::npos ||
            !std::filesystem::exists("/usr/share/zoneinfo/" + zone))
            return out;
        const char* old = std::getenv("TZ");
        // Copied before TZ is changed, because setenv may overwrite or move the text that getenv
        // points to.
        const std::string saved = old ? old : "";
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
        tm.tm_isdst = -1;
        // TZ belongs to the whole process, so another thread reading local time meanwhile would
        // get the foreign zone. It is put back before the conversion to local time below.
        t = std::mktime(&tm);
        if (old)
            ::setenv("TZ", saved.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // The date may change along with the hour: 20240506T230000Z at +0200 becomes 7 May with 60
    // minutes.
    std::tm local{};
    localtime_r(&t, &local);
    return Moment{local.tm_year + 1900, local.tm_mon, local.tm_mday,
                  local.tm_hour * 60 + local.tm_min, false};
}

// "PT1H30M", "-PT15M", "P1D": minutes, or nothing.
std::optional<int> ReadDuration(std::string_view v) {
    bool negative = false;
    if (!v.empty() && (v[0] == '-' || v[0] == '+')) {
        negative = v[0] == '-';
        v.remove_prefix(1);
    }
    if (v.empty() || v[0] != 'P') return std::nullopt;
    long long total = 0, n = 0;
    bool any = false;
    for (char c : v.substr(1)) {
        if (c >= '0' && c <= '9') {
            // The cap holds at each digit, so a long row of digits cannot overflow n.
            n = std::min<long long>(n * 10 + (c - '0'), 1000000);
            any = true;
            continue;
        }
        switch (c) {
        case 'W':
            total += n * 7 * kDayMinutes;
            break;
        case 'D':
            total += n * kDayMinutes;
            break;
        case 'H':
            total += n * 60;
            break;
        case 'M':
            total += n;
            break;
        case 'S':
            // Whole minutes alone count: 90 seconds give 1, and 30 give 0.
            total += n / 60;
            break;
        // T is passed over without switching units, so M stands for minutes wherever it appears.
        case 'T':
            break;
        default:
            return std::nullopt;
        }
        n = 0;
    }
    // "P" and "PT" without a number are no duration.
    if (!any) return std::nullopt;
    // The limit of 36600 days is 52,704,000 minutes, which fits an int.
    total = std::min<long long>(total, 100LL * 366 * kDayMinutes);
    return static_cast<int>(negative ? -total : total);
}

// Takes the day at hour 12, so that a clock change at night cannot turn it into the day before or
// after.
TimeValue DayOf(const Moment& m) {
    return MakeTime(m.year - 1900, m.mon, m.day, 12);
}

std::int64_t DayNumber(const Moment& m) {
    return DayNumberOf(m.year - 1900, m.mon, m.day);
}

// Unescapes first, then converts to the organizer's ANSI form and adds to `replaced`. A missing
// property gives an empty text, the same as one without a value.
std::string AnsiOf(const Component& c, std::string_view property, int& replaced) {
    const ContentLine* line = c.Find(property);
    return line ? ToAnsi(UnescapeText(line->value), replaced) : std::string();
}

// The days a recurrence rule gives, from the first day to `lastDay` (day numbers).
struct Rule {
    std::string freq;
    int interval = 1;
    // -1 stands for no limit, here and in `until`. A count of 0 is a real limit and gives no day.
    int count = -1;
    std::int64_t until = -1;
    // The first number tells which such weekday of the month is meant, counted from its end if
    // negative: -1FR becomes (-1, 5).
    std::vector<std::pair<int, int>> byDay; // (n or 0, weekday)
    std::vector<int> byMonth;               // 0-11
    std::vector<int> byMonthDay;
};

// Reads a rule as a whole or not at all: an unknown part, one without '=' or an unsupported FREQ
// gives nothing. ImportCalendar then keeps the first day and says so.
std::optional<Rule> ReadRule(std::string_view value) {
    Rule r;
    for (const auto& part : SplitEscaped(value, ';')) {
        auto eq = part.find('=');
        if (eq == std::string::npos) return std::nullopt;
        std::string key = Upper(part.substr(0, eq)), v = part.substr(eq + 1);
        // atoi gives 0 for text that is no number; the clamp turns such an INTERVAL into 1, so
        // RuleHolds does not divide by zero.
        auto number = [](const std::string& s) { return std::atoi(s.c_str()); };
        if (key == "FREQ")
            r.freq = Upper(v);
        else if (key == "INTERVAL")
            r.interval = std::clamp(number(v), 1, 1000);
        else if (key == "COUNT")
            r.count = std::clamp(number(v), 0, 100000);
        else if (key == "UNTIL") {
            // The value is wrapped in a line without TZID, so ReadMoment converts a time ending in
            // Z to local time and takes others as they stand. Just the day is kept, and that day
            // still belongs to the rule.
            ContentLine l;
            l.value = v;
            auto m = ReadMoment(l);
            if (!m) return std::nullopt;
            r.until = DayNumber(*m);
        } else if (key == "BYDAY") {
            for (const auto& d : SplitEscaped(v, ',')) {
                if (d.size() < 2) return std::nullopt;
                static const std::string kDays = "SUMOTUWETHFRSA";
                auto at = kDays.find(Upper(d.substr(d.size() - 2)));
                // The names stand two letters apart, so a match at an odd place spans two of them:
                // "UM" is found at 1 and refused.
                if (at == std::string::npos || at % 2) return std::nullopt;
                r.byDay.emplace_back(number(d.substr(0, d.size() - 2)), static_cast<int>(at / 2));
            }
        } else if (key == "BYMONTH") {
            for (const auto& m : SplitEscaped(v, ','))
                r.byMonth.push_back(number(m) - 1);
        } else if (key == "BYMONTHDAY") {
            for (const auto& m : SplitEscaped(v, ','))
                r.byMonthDay.push_back(number(m));
        } else if (key != "WKST") {
            return std::nullopt; // a part this reader does not know: not expanded
        }
    }
    if (r.freq != "DAILY" && r.freq != "WEEKLY" && r.freq != "MONTHLY" && r.freq != "YEARLY")
        return std::nullopt;
    return r;
}

int DaysInMonth(int year, int mon) {
    // The distance between the first of this month and the first of the next. For December the
    // year goes up by one and the month back to 0.
    return static_cast<int>(DayNumberOf(year - 1900 + (mon == 11), (mon + 1) % 12, 1) -
                            DayNumberOf(year - 1900, mon, 1));
}

// Tests one day against the pattern alone; UNTIL, COUNT and EXDATE are left to Occurrences. That
// function also skips days before the start, so the differences below are not negative.
bool RuleHolds(const Rule& r, const Moment& start, int y, int m, int d) {
    const int weekday = WeekdayOf(y - 1900, m, d);
    const std::int64_t day = DayNumberOf(y - 1900, m, d);
    const std::int64_t first = DayNumber(start);
    if (!r.byMonth.empty() && std::find(r.byMonth.begin(), r.byMonth.end(), m) == r.byMonth.end())
        return false;
    auto dayMatches = [&] {
        if (!r.byMonthDay.empty()) {
            const int len = DaysInMonth(y, m);
            // A negative day counts from the month's end: -1 in a month of 30 days gives 30 - 1 +
            // 1 = 30.
            for (int md : r.byMonthDay)
                if (md == d || (md < 0 && len + md + 1 == d)) return true;
            return false;
        }
        if (!r.byDay.empty()) {
            const int len = DaysInMonth(y, m);
            for (auto [n, wd] : r.byDay) {
                if (wd != weekday) continue;
                // 0 means each such weekday. From the front, the 15th has 14 / 7 + 1 = 3, the
                // third. From the back in a month of 31, the 25th has 6 / 7 + 1 = 1, the last, and
                // the 24th is the last but one.
                if (n == 0 || (n > 0 && (d - 1) / 7 + 1 == n) || (n < 0 && (len - d) / 7 + 1 == -n))
                    return true;
            }
            return false;
        }
        return true;
    };
    if (r.freq == "DAILY") return (day - first) % r.interval == 0 && dayMatches();
    if (r.freq == "WEEKLY") {
        // The Sunday of the start's week. Weeks are counted from there and not from the start
        // itself: with INTERVAL=2 and a start on Wednesday, the following Monday already lies in
        // the skipped week.
        const std::int64_t weekStart = first - WeekdayOf(start.year - 1900, start.mon, start.day);
        if (((day - weekStart) / 7) % r.interval) return false;
        if (r.byDay.empty()) return weekday == WeekdayOf(start.year - 1900, start.mon, start.day);
        return std::any_of(r.byDay.begin(), r.byDay.end(),
                           [&](auto p) { return p.second == weekday; });
    }
    const int months = (y - start.year) * 12 + (m - start.mon);
    if (r.freq == "MONTHLY") {
        if (months % r.interval) return false;
        // Without a day part the start's day repeats. A start on the 31st gives nothing in shorter
        // months.
        if (r.byMonthDay.empty() && r.byDay.empty()) return d == start.day;
        return dayMatches();
    }
    if ((y - start.year) % r.interval) return false;
    // A yearly rule without BYMONTH stays in the month of its start.
    if (r.byMonth.empty() && m != start.mon) return false;
    if (r.byMonthDay.empty() && r.byDay.empty()) return d == start.day;
    return dayMatches();
}

// The days an entry falls on: its first, or every day its rule gives within the
// year files present from its first year on, less the days its EXDATEs name.
std::vector<Moment> Occurrences(const Component& c, const Moment& start,
                                const std::optional<Rule>& rule, const ScheduleDays& days,
                                std::string_view prefix) {
    // Without a rule the start is returned unchecked, even if its year file is missing; the caller
    // tests for that and reports it.
    if (!rule) return {start};
    std::set<std::int64_t> excluded;
    for (const ContentLine* ex : c.FindAll("EXDATE"))
        for (const auto& piece : SplitEscaped(ex->value, ',')) {
            // The copy keeps the parameters of the EXDATE line, so its TZID applies to each date
            // in the list. A date that cannot be read excludes nothing.
            ContentLine one = *ex;
            one.value = piece;
            if (auto m = ReadMoment(one)) excluded.insert(DayNumber(*m));
        }
    std::vector<Moment> on;
    int lastYear = start.year;
    // Stops at the first year without a file, so years after a gap are not reached. This is what
    // ends a rule that has neither COUNT nor UNTIL.
    while (lastYear < 2105 && YearFileThere(days, prefix, lastYear + 1 - 1900))
        ++lastYear;
    int count = 0;
    for (int y = start.year; y <= lastYear; ++y)
        for (int m = 0; m < 12; ++m)
            for (int d = 1; d <= DaysInMonth(y, m); ++d) {
                const std::int64_t n = DayNumberOf(y - 1900, m, d);
                // The start gets no special place: it is in the result if the rule itself gives
                // that day.
                if (n < DayNumber(start) || (rule->until >= 0 && n > rule->until)) continue;
                if (rule->count >= 0 && count >= rule->count) continue;
                if (!RuleHolds(*rule, start, y, m, d)) continue;
                ++count; // an excluded day still counts towards COUNT
                if (!excluded.count(n))
                    on.push_back(Moment{y, m, d, start.minutes, start.dateOnly});
            }
    return on;
}

} // namespace

// Goes on after a fault: an entry that cannot be filed is told in the messages, sets `faults` and
// leaves the others to be tried. Year files change as the entries are read, so what was placed
// before a fault stays.
ImportReport ImportCalendar(const std::vector<Component>& file, const CalendarSources& sources) {
    ImportReport report;
    ScheduleDays& days = *sources.days;
    auto tell = [&](const Component& c, const std::string& title, const std::string& text) {
        report.messages.push_back("line " + std::to_string(c.lineNumber) + ": \"" + Utf8(title) +
                                  "\" " + text);
    };
    std::set<std::string> missingYears;
    auto yearThere = [&](std::string_view prefix, int yearCode) {
        if (YearFileThere(days, prefix, yearCode)) return true;
        std::string what = std::string(prefix == kCalendarPrefix ? "calendar"
                                       : prefix == kCallPrefix   ? "call"
                                                                 : "task") +
                           " file of " + std::to_string(yearCode + 1900);
        // A missing year is told once per kind, however many entries fall into it.
        if (missingYears.insert(what).second)
            report.messages.push_back("no " + what + " (create the year in the organizer first)");
        return false;
    };
    const auto categories = NamesOf(days.taskLists.names.categories);
    // Note what has to be saved after the loop, so that these files are written once and not for
    // each entry.
    bool masterChanged = false, listsChanged = false;
    int replaced = 0;

    for (const auto& cal : file) {
        if (cal.name != "VCALENDAR") {
            report.messages.push_back("line " + std::to_string(cal.lineNumber) +
                                      ": BEGIN:" + cal.name + " is not a calendar");
            report.faults = true;
            continue;
        }
        for (const auto& c : cal.children) {
            // Other components, such as VTIMEZONE, are passed over without a message.
            if (c.name != "VEVENT" && c.name != "VTODO") continue;
            std::string title = AnsiOf(c, "SUMMARY", replaced);
            std::string note = AnsiOf(c, "DESCRIPTION", replaced);
            // A DESCRIPTION may have several lines, while the note is filed as one; line breaks
            // become blanks before lengths are compared.
            for (char& ch : note)
                if (ch == '\n' || ch == '\r') ch = ' ';
            const ContentLine* dtstart = c.Find("DTSTART");
            std::optional<Moment> start = dtstart ? ReadMoment(*dtstart) : std::nullopt;
            if (dtstart && !start) {
                tell(c, title, "has a start it cannot read (" + dtstart->value + "); left out");
                report.faults = true;
                continue;
            }
            const ContentLine* ruleLine = c.Find("RRULE");
            std::optional<Rule> rule = ruleLine ? ReadRule(ruleLine->value) : std::nullopt;
            // The entry is kept: with `rule` empty, Occurrences returns just its start.
            if (ruleLine && !rule) {
                tell(c, title,
                     "has a repeat rule this reader does not know (" + ruleLine->value +
                         "); only its first day is imported");
            }
            if (c.name == "VTODO") {
                const ContentLine* dueLine = c.Find("DUE");
                std::optional<Moment> due = dueLine ? ReadMoment(*dueLine) : std::nullopt;
                const ContentLine* status = c.Find("STATUS");
                const bool done = status && Upper(status->value) == "COMPLETED";
                const ContentLine* prio = c.Find("PRIORITY");
                const int priority = prio ? std::atoi(prio->value.c_str()) : 0;
                const ContentLine* list = c.Find("X-QUILLON-LIST");
                const bool isCall = list && Upper(list->value) == "CALL";
                TaskDetails details;
                if (due)
                    details.due = DateYMD{
                        static_cast<std::uint8_t>(std::clamp(due->year - 1900, 0, 255)),
                        static_cast<std::uint8_t>(due->mon), static_cast<std::uint8_t>(due->day)};
                details.priority = TaskPriority(priority);
                if (const ContentLine* cat = c.Find("CATEGORIES")) {
                    // The first name of the list is used. It is split off before unescaping, so
                    // that an escaped comma inside the name does not cut it.
                    std::string name =
                        ToAnsi(UnescapeText(SplitEscaped(cat->value, ',').front()), replaced);
                    auto at =
                        std::find_if(categories.begin(), categories.end(),
                                     [&](const std::string& n) { return EqualsNoCase(n, name); });
                    if (at != categories.end())
                        details.category = static_cast<int>(at - categories.begin());
                    else
                        tell(c, title,
                             "names category \"" + Utf8(name) +
                                 "\", which the category list lacks");
                }
                details.assign = AnsiOf(c, "X-QUILLON-ASSIGN", replaced).substr(0, kAssignSize - 1);
                details.note = note.substr(0, kNoteMax);
                if (title.size() > kRowTitleMax || note.size() > kNoteMax)
                    tell(c, title, "was cut to the row's limits (60 characters, note 120)");
                title = title.substr(0, kRowTitleMax);
                for (char& ch : title)
                    if (static_cast<unsigned char>(ch) < 0x20 || ch == kEntryEnd) ch = ' ';
                for (char& ch : details.note)
                    if (static_cast<unsigned char>(ch) < 0x20 || ch == kEntryEnd) ch = ' ';
                // DTSTART decides the day, then DUE. An entry with neither goes to the master
                // list, whatever list it was marked for.
                std::optional<Moment> day = start ? start : due;
                if (!day) {
                    MasterTasks& master = days.taskLists.master;
                    // A copy of just the flags of the master rows, as an array of the size that
                    // FirstFreeRow is to search.
                    std::array<std::uint8_t, kMasterRows> flags{};
                    std::copy_n(master.flags.begin(), kMasterRows, flags.begin());
                    int row = FirstFreeRow(flags);
                    if (row < 0 ||
                        !ReplaceEntryChecked(master.text, static_cast<std::size_t>(row), title)) {
                        tell(c, title, "does not fit the master task list; left out");
                        report.faults = true;
                        continue;
                    }
                    const auto r = static_cast<std::size_t>(row);
                    // The flags are set afresh before the details are entered, and the done mark
                    // is added last, so nothing is left from an earlier use of the row.
                    master.flags[r] = TaskFlag::TaskUsed;
                    EnterTaskDetails(master.flags[r], master.tasks[r], master.text, r, details,
                                     days.taskLists.names, plat::Now());
                    if (done) master.flags[r] |= TaskFlag::TaskDone;
                    masterChanged = true;
                    ++report.master;
                    continue;
                }
                const std::string_view prefix = isCall ? kCallPrefix : kTaskPrefix;
                for (const Moment& when : Occurrences(c, *day, rule, days, prefix)) {
                    const TimeValue t = DayOf(when);
                    if (!yearThere(prefix, when.year - 1900)) {
                        report.faults = true;
                        continue;
                    }
                    // Tells whether the change function ran through to its end. Together with
                    // DayChange::Changed it shows that the entry was both fitted in and written.
                    bool fitted = false;
                    DayChange change;
                    if (isCall) {
                        change = ChangeCallDay(days, t, [&](CallDay& d) {
                            // The search covers just the rows the export reads, so an imported
                            // call is also found again by an export.
                            int row = FirstFreeRow(std::span(d.callheader).first(kCallRows));
                            if (row < 0) return false;
                            const auto r = static_cast<std::size_t>(row);
                            if (!ReplaceEntryChecked(d.text, r, title)) return false;
                            d.callheader[r] = CallFlag::Use;
                            if (!details.note.empty() && SetNote(d.text, r, details.note))
                                d.callheader[r] |= CallFlag::HasNote;
                            if (done) d.callheader[r] |= CallFlag::CallDone;
                            // The same 1-4 that TaskPriority counts as the highest priority; 0,
                            // meaning none, is not urgent.
                            if (priority >= 1 && priority <= 4)
                                d.callheader[r] |= CallFlag::CallUrgent;
                            return fitted = true;
                        });
                    } else {
                        change = ChangeTaskDay(days, t, [&](TaskDay& d) {
                            int row = FirstFreeRow(std::span(d.dayheader).first(kTaskRows));
                            if (row < 0) return false;
                            const auto r = static_cast<std::size_t>(row);
                            if (!ReplaceEntryChecked(d.text, r, title)) return false;
                            d.dayheader[r] = TaskFlag::TaskUsed;
                            // Entering the details may add the assignee to the name lists, which
                            // is why `listsChanged` has them saved at the end.
                            EnterTaskDetails(d.dayheader[r], d.tasks[r], d.text, r, details,
                                             days.taskLists.names, plat::Now());
                            if (done) d.dayheader[r] |= TaskFlag::TaskDone;
                            listsChanged = true;
                            return fitted = true;
                        });
                    }
                    if (change == DayChange::Changed && fitted) {
                        ++(isCall ? report.calls : report.tasks);
                    } else {
                        tell(c, title,
                             change == DayChange::InUse ? "was not added: its day is marked in use"
                                                        : "was not added: its day's list is full");
                        report.faults = true;
                    }
                }
                continue;
            }

            // VEVENT
            if (!start) {
                tell(c, title, "has no DTSTART; left out");
                report.faults = true;
                continue;
            }
            const ContentLine* dtend = c.Find("DTEND");
            std::optional<Moment> end = dtend ? ReadMoment(*dtend) : std::nullopt;
            // Used when neither DTEND nor a readable DURATION is given: a full day for a date, one
            // slot for a time.
            int length = start->dateOnly ? kDayMinutes : 30;
            if (end) {
                // DTEND goes before DURATION. The day difference is put into minutes first, so
                // 23:00 to 1:00 the next day gives 1440 + 60 - 1380 = 120; an end before the start
                // gives 0.
                length = static_cast<int>(
                    std::clamp<std::int64_t>((DayNumber(*end) - DayNumber(*start)) * kDayMinutes +
                                                 end->minutes - start->minutes,
                                             0, 100LL * kDayMinutes));
            } else if (const ContentLine* dur = c.Find("DURATION")) {
                if (auto m = ReadDuration(dur->value)) length = std::max(0, *m);
            }
            if (start->dateOnly) {
                // All-day: a yearly or monthly one is a special day, another a conference.
                if (rule && (rule->freq == "YEARLY" || rule->freq == "MONTHLY") &&
                    rule->interval == 1) {
                    SpecialDay sd;
                    sd.name = title.substr(0, kSpecialDayNameField - 1);
                    sd.month = rule->freq == "MONTHLY" ? kEveryMonth
                               : rule->byMonth.empty()
                                   ? static_cast<std::uint8_t>(start->mon)
                                   : static_cast<std::uint8_t>(std::clamp(rule->byMonth[0], 0, 11));
                    sd.chosenMonth = sd.IsEveryMonth() ? 0 : sd.month;
                    sd.day = static_cast<std::uint8_t>(start->day);
                    // Weeks 1-4 make it the nth weekday of a month. With other values the day of
                    // the month decides, from BYMONTHDAY or else from DTSTART.
                    if (!rule->byDay.empty() && rule->byDay[0].first >= 1 &&
                        rule->byDay[0].first <= 4) {
                        sd.week = static_cast<std::uint8_t>(rule->byDay[0].first);
                        sd.weekday = static_cast<std::uint8_t>(rule->byDay[0].second);
                    } else if (!rule->byMonthDay.empty() && rule->byMonthDay[0] >= 1) {
                        sd.day = static_cast<std::uint8_t>(std::min(rule->byMonthDay[0], 31));
                    }
                    auto& list = sources.lists->specialDays;
                    // An equal record is not entered again, so importing the same file twice adds
                    // no second special day.
                    if (std::find(list.records.begin(), list.records.end(), sd) ==
                        list.records.end()) {
                        InsertSpecialDay(list, sd, start->year - 1900);
                        ++report.specialDays;
                    }
                    continue;
                }
                Conference conf;
                conf.text = title.substr(0, kConferenceTextField - 1);
                conf.start = DateYMDOf(DayOf(*start));
                // Rounds up to whole days. DTSTART 6 May and DTEND 8 May give 2880 minutes and so
                // 2 days; one less is added to the start, and the last day is 7 May.
                const int spanDays = std::max(1, (length + kDayMinutes - 1) / kDayMinutes);
                conf.end = DateYMDOf(AddDays(DayOf(*start), spanDays - 1));
                auto& list = sources.lists->conferences;
                if (std::find(list.records.begin(), list.records.end(), conf) ==
                    list.records.end()) {
                    InsertConference(list, conf);
                    ++report.conferences;
                }
                continue;
            }
            EventRequest request;
            // Minutes after midnight of the start's day. The end may pass 1440, which PlaceEvent
            // refuses.
            request.start = start->minutes;
            request.end = start->minutes + length;
            request.title = title;
            request.note = note;
            for (const auto& alarm : c.children) {
                if (alarm.name != "VALARM") continue;
                // Takes triggers at or before the start: -PT15M gives a lead time of 15. One after
                // the start, or one given as a date, is passed over; of several that fit, the last
                // one counts.
                if (const ContentLine* trigger = alarm.Find("TRIGGER"))
                    if (auto m = ReadDuration(trigger->value); m && *m <= 0) request.leadTime = -*m;
            }
            // Limited here as well as in PlaceEvent, since this is where the user can be told of
            // it.
            if (request.leadTime > 240) {
                tell(c, title, "has an alarm more than 240 minutes ahead; set to 240");
                request.leadTime = 240;
            }
            const std::vector<Moment> on = Occurrences(c, *start, rule, days, kCalendarPrefix);
            for (const Moment& m : on) {
                if (!yearThere(kCalendarPrefix, m.year - 1900)) {
                    report.faults = true;
                    continue;
                }
                // Keeps this value if the change function is not run, so the test of `placed`
                // below finds a refusal by PlaceEvent, and the test of `change` a day that could
                // not be changed.
                Placement placed = Placement::Placed;
                bool cut = false;
                DayChange change = ChangeCalendarDay(days, DayOf(m), [&](CalendarDay& d) {
                    placed = PlaceEvent(d, request, cut);
                    return placed == Placement::Placed;
                });
                const std::string when = DateText(m.year, m.mon, m.day);
                if (placed != Placement::Placed) {
                    tell(c, title, "on " + when + " " + PlacementText(placed));
                    report.faults = true;
                } else if (change != DayChange::Changed) {
                    tell(c, title, "on " + when + " was not written (its day is marked in use)");
                    report.faults = true;
                } else {
                    ++report.events;
                    if (cut)
                        tell(c, title,
                             "was cut to the slot's limits (title 60, note 120 characters)");
                }
            }
        }
    }
    if (masterChanged && !SaveMasterTasks(days.taskLists, days.dataDirectory)) {
        report.messages.push_back("the master task list could not be written");
        report.faults = true;
    }
    if (listsChanged) SaveCategories(days.taskLists, days.dataDirectory); // assignees added
    // A damaged list file was left in place when it was read: it is never saved over.
    auto saveList = [&](int added, bool protect, const auto& save, const std::string& what) {
        // Nothing is written if nothing was added. A protected list skips save() altogether and
        // goes straight to the message.
        if (added == 0 || (!protect && save())) return;
        report.messages.push_back("the " + what + " could not be written; none of them imported");
        report.faults = true;
    };
    const auto& special = sources.lists->specialDays;
    const auto& conferences = sources.lists->conferences;
    saveList(
        report.specialDays, special.protectFile,
        [&] { return SaveSpecialDays(special, sources.specialDayFile); }, "special days");
    saveList(
        report.conferences, conferences.protectFile,
        [&] { return SaveConferences(conferences, sources.conferenceFile); }, "conferences");
    // The count covers the whole import: titles, notes, categories and assignees add to the same
    // number.
    if (replaced)
        report.messages.push_back(std::to_string(replaced) +
                                  " characters have no Windows-1252 form and were written as '?'");
    return report;
}

} // namespace qln::cli
