#pragma once
// The schedule as iCalendar (RFC 5545) and back: events, calls, daily tasks,
// the master task list, special days and conferences, read from and written to
// the year files and lists through the schedule's own logic.

#include "cli/content_lines.h"
#include "common/day_records.h"
#include "organizer/schedule/recurrence.h"
#include "organizer/schedule/schedule_days.h"
#include "organizer/views/special_days.h"

#include <string>
#include <vector>

namespace qln::cli {

struct CalendarSources {
    ScheduleDays* days = nullptr; // data directory, task lists (master list, categories)
    SpecialDayLists* lists = nullptr;
    // The recurring definitions: exported once with their rule instead of their copies.
    RecurrenceLists* recurrences = nullptr;
    std::string specialDayFile; // where an import saves the lists
    std::string conferenceFile;
};

struct ExportRange {
    TimeValue from = 0; // first and last day, inclusive
    TimeValue to = 0;
    bool events = true; // with special days and conferences
    bool calls = true;
    bool tasks = true; // daily tasks and the master list
};

// The machine's time zone name ("Europe/Berlin"; "UTC" when none is known).
std::string LocalZoneName();

// The VCALENDAR text. `missing` receives the years whose files were not there.
std::string ExportCalendar(const CalendarSources& sources, const ExportRange& range,
                           std::vector<std::string>& missing);

// ---- Import --------------------------------------------------------------

// An event for one day: minutes from that day's midnight (the end may lie past it).
struct EventRequest {
    int start = 0;
    int end = 30;
    std::string title; // Windows-1252
    std::string note;
    int leadTime = -1; // alarm minutes before; -1 = no alarm
};
enum class Placement { Placed, SlotUsed, BeforeFirstSlot, PastMidnight, NoRoom };
// Puts the event into its slots (start rounded down, end up to half hours):
// refused, the day unchanged, when it starts before 5:00 AM, ends past
// midnight, meets a slot in use, or its text does not fit. `cut` is set when
// the title or note had to be shortened.
Placement PlaceEvent(CalendarDay& day, const EventRequest& request, bool& cut);
std::string PlacementText(Placement placement);

struct ImportReport {
    int events = 0, calls = 0, tasks = 0, master = 0, specialDays = 0, conferences = 0;
    std::vector<std::string> messages; // one line each, for stderr
    bool faults = false;               // something was left out
};
// Imports a parsed file into the year files and lists. Nothing is written
// when the file holds no VCALENDAR.
ImportReport ImportCalendar(const std::vector<Component>& file, const CalendarSources& sources);

} // namespace qln::cli
