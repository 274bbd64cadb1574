#pragma once
// Recurring events in the calendar's year files: one day's insertion at the
// definition's slot, with the conflict question of the slot rules, and the
// deletion of a definition's events; the walks and the definitions themselves
// are the schedule's (organizer/schedule/recurrence.h).

#include "common/day_records.h"
#include "organizer/schedule/recurrence.h"

#include <string_view>

namespace qln {

// Puts the item's `item.slotCount` entries at `slot`. Skipped (false, nothing
// changed) when the day's text has no room (message 1046) or when the slots
// are in use and the user answers No to "Schedule Conflict!"; Yes first
// deletes the event `slot` lies inside and every event starting in the range.
bool InsertRecurringEvent(CalendarDay& day, int slot, const RecurrenceItem& item,
                          std::string_view dateStamp);
// Deletes the event at `slot` when it is marked Recurring and its title
// begins with the definition's (an empty title matches nothing).
bool DeleteRecurringEvent(CalendarDay& day, int slot, std::string_view recordTitle);

// A new event definition: the record appended to `list` once the first year
// file is open, then the item written into every walked day.
int WriteRecurringEvents(ScheduleDays& days, RecurrenceList& list, const RecurrenceRecord& record,
                         const RecurrenceItem& item, const RecurrenceHooks& hooks);
// A deleted definition's events taken out of every walked day.
int DeleteRecurringEvents(ScheduleDays& days, const RecurrenceRecord& record,
                          const RecurrenceHooks& hooks);

} // namespace qln
