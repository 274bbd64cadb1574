#pragma once
// The event entry's rules apart from its dialog: what the dialog opens with,
// the lead time typed, the duration set for a slot, the answer of OK applied
// to the day, the result applied to the slot's flags, and the stamp line the
// event leaves in the front card's note.

#include "common/day_records.h"
#include "organizer/schedule/intl.h"
#include "organizer/views/calendar_slots.h"

#include <string>
#include <string_view>

namespace qln {

inline constexpr int kLeadTimeMax = 240;
inline constexpr std::size_t kEventNoteTyped = 120;

// The dialog's result: the alarm flag in the low byte, whether a note is
// present in the high byte.
inline constexpr int kEventEntryAlarm = 0x01;
inline constexpr int kEventEntryNote = 0x100;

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
DurationResult CheckDuration(const CalendarDay& day, int s, int hours, int minutes);
DurationResult ApplyDuration(CalendarDay& day, int s, int hours, int minutes,
                             const OverwriteQuestion& ask);

// What the dialog shows for a slot, and what OK hands back.
struct EventEntryFields {
    bool alarm = false;
    bool unconfirmed = false;
    std::string leadTime; // as typed into the lead-time field
    int hours = 0;
    int minutes = 30;
    std::string note;
};

struct EventEntryOpening {
    EventEntryFields fields;
    bool unconfirmedEnabled = true; // a recurring slot cannot be unconfirmed
    bool durationEnabled = true;    // not for a slot inside an event
    int hoursOffered = 0;           // the hours list runs 0 ... hoursOffered
};
EventEntryOpening EventEntryOpeningOf(const CalendarDay& day, int slot);

// OK: the duration is tested first, and when it is refused nothing changes
// (the dialog stays open). Otherwise the note is stored (an emptied field
// removes it; one that does not fit leaves the old note and noteFitted false),
// the lead time set (0 without an alarm), the unconfirmed mark set or cleared
// and the duration applied (unless `durationEnabled` is false).
struct EventEntryOk {
    DurationResult duration = DurationResult::Applied;
    bool noteFitted = true;
    int result = 0;
};
EventEntryOk ApplyEventEntryOk(CalendarDay& day, int slot, const EventEntryFields& answer,
                               bool durationEnabled, const OverwriteQuestion& ask);

// Cancel: the slot's own alarm and note marks, both off once its event was
// forwarded from the dialog.
int EventEntryCancelResult(const CalendarDay& day, int slot, bool forwarded);

// The window's step after the dialog: HasAlarm and HasNote follow the result,
// each set with Use. True when the flags changed.
bool ApplyEventEntryResult(CalendarDay& day, int slot, int result);

// "[CALENDAR]: <date>, <slot time>, <title>" and CR LF.
std::string EventStampLine(TimeValue day, int slot, std::string_view title,
                           const IntlSettings& intl);
// Whether the line can be stamped: there is a front card, and its note (as
// the user sees it, in an open note window) does not hold the line yet.
bool CanStampFrontCard(std::string_view line);
// Stamps the line under CALENDAR into the front card's note; false (after the
// message) when it did not fit or could not be stored.
bool StampFrontCard(std::string_view line);

} // namespace qln
