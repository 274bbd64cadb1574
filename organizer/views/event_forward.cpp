/*
 * Moves an event from the shown calendar day to a slot of another day, and builds the text lines
 * for a date and a time. The move checks its source and target first, then has a copy of the event
 * placed in the target day's record. The original is deleted only when that change comes back as
 * made, so a refusal or a failed write does not cost the user the event.
 */
#include "organizer/views/event_forward.h"

#include "common/years.h"
#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/intl.h"
#include "organizer/views/calendar_buffer.h"
#include "organizer/views/calendar_slots.h"
#include "platform/kernel/message_box.h"

namespace qln {

std::string ForwardDateLine(int mon, int yearCode, int day) {
    return MonthName(mon) + " " + std::to_string(day) + ", " + std::to_string(YearOfCode(yearCode));
}

std::string ForwardTimeLine(int hour, int minutes) {
    return std::to_string(hour) + (minutes < 10 ? ":0" : ":") + std::to_string(minutes);
}

EventForward MoveEventToDay(ScheduleDays& days, int slot, plat::TimeValue target, int targetSlot) {
    constexpr unsigned kError = plat::MbOk | plat::MbIconStop;
    CalendarDay& shown = days.calendar.day;
    if (days.calendar.state == kDayNoFile || !IsSlot(slot) || InsideEvent(shown, slot) ||
        !EventRowUsed(shown, slot))
        return EventForward::NothingToMove;
    // The copy is needed for its length: three slots placed at kSlotCount - 2 would end one past
    // the last slot and are refused before any file is touched.
    const CopiedEvent event = CopyEvent(shown, slot);
    if (!IsSlot(targetSlot) || targetSlot + event.Count() > kSlotCount) {
        ShowMessage(kIdsEventTooLong, {}, kError);
        return EventForward::Refused;
    }
    // The shown day is written back from memory when it is left, which would
    // overwrite a forward written into its record.
    const DayKey key = DayKeyOf(target);
    if (key == DayKeyOf(days.currentDay)) {
        ShowMessage(kIdsCalendarInUse, {}, kError);
        return EventForward::Refused;
    }
    const std::string dateStamp = FormatDateStamp(target, LoadIntlSettings());
    switch (ChangeCalendarDay(days, target, [&](CalendarDay& day) {
        return PlaceEventChecked(day, event, targetSlot, dateStamp);
    })) {
    case DayChange::Changed:
        DeleteEvent(shown, slot);
        return EventForward::Moved;
    case DayChange::InUse:
        ShowMessage(kIdsCalendarInUse, {}, kError);
        break;
    case DayChange::NoFile:
        ShowMessage(kIdsCreateCalendarFileFirst, {}, kError);
        break;
    case DayChange::Failed:
        ShowMessage(kIdsDayNotWritten, CalendarFileOf(days, key.yearCode), kError);
        break;
    // Silent here, since placing the event has refusals of its own, such as a No to the conflict
    // question.
    case DayChange::Unchanged:
        break;
    }
    return EventForward::Refused;
}

} // namespace qln
