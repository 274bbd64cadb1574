#pragma once
// The event entry's rules apart from its dialog: the lead time typed and the
// duration set for a slot.

#include "common/day_records.h"
#include "organizer/views/calendar_slots.h"

#include <string_view>

namespace qln {

inline constexpr int kLeadTimeMax = 240;

// The lead time typed: blanks around it allowed, its digits read up to the
// first other character, clamped to 0-240 however long the number.
int ParseLeadTime(std::string_view typed);

// The duration of the event at slot s set to `hours` and `minutes`: n = minutes
// / 30 + 2 * hours slots. An event starting at s is resized to end at s + n
// (n <= 1 makes it a one-slot event); another slot becomes an event of n >= 2
// slots. TooLong (1332) when hours pass (38 - s) / 2, minutes pass 60 or s + n
// passes 38; Conflict (1333) when a slot s ... s + n - 1 starts an event, or
// one after s ends one. Nothing changes on either.
enum class DurationResult { Applied, TooLong, Conflict };
DurationResult ApplyDuration(CalendarDay& day, int s, int hours, int minutes,
                             const OverwriteQuestion& ask);

} // namespace qln
