/*
 * Carries one event or one call row between cut, copy and paste on the calendar's current day.
 * RunBufferCommand sorts the commands by side and hands them to a Take or Paste helper, which runs
 * its checks and beeps or shows a message before it changes the day. Taking needs an empty buffer
 * and a successful paste empties it, so an item is pasted once and a copy cannot replace one that
 * is still waiting. The results tell whether the day changed, not whether the command worked: a
 * successful copy gives false.
 */
#include "organizer/views/calendar_buffer.h"

#include "organizer/base/commands.h"
#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

namespace qln {
namespace {

constexpr unsigned kError = plat::MbOk | plat::MbIconStop;

// Not editable: the year file is missing (838 / 837), nothing changes.
bool Editable(const ScheduleDays& days, SlotKind side) {
    // Each side asks for its own file only, so a missing call file does not stop the event
    // commands.
    if (side == SlotKind::Event && days.calendar.state == kDayNoFile) {
        ShowMessage(kIdsCreateCalendarFileFirst, {}, kError);
        return false;
    }
    if (side == SlotKind::Call && days.calls.state == kDayNoFile) {
        ShowMessage(kIdsCreateCallFileFirst, {}, kError);
        return false;
    }
    return true;
}

bool TakeEvent(CalendarBuffer& buffer, CalendarDay& day, int slot, bool cut) {
    // The slot has to be the first of its event: from a later slot CopyEvent would take that one
    // slot alone.
    if (buffer.state != CalendarBuffer::Empty || !IsSlot(slot) || InsideEvent(day, slot) ||
        !EventRowUsed(day, slot)) {
        plat::Beep();
        return false;
    }
    // Measured before the buffer is touched, so an event that is too long leaves buffer and day as
    // they were.
    CopiedEvent event = CopyEvent(day, slot);
    if (event.TextBytes() > kBufferTextMax) {
        plat::Beep();
        return false;
    }
    buffer.event = std::move(event);
    buffer.state = CalendarBuffer::HoldsEvent;
    // The event is in the buffer before its slots are cleared. A copy stops at `cut` and reports
    // an unchanged day.
    return cut && DeleteEvent(day, slot);
}

bool PasteEvent(CalendarBuffer& buffer, CalendarDay& day, int slot, std::string_view dateStamp) {
    if (!buffer.Holds(SlotKind::Event) || !IsSlot(slot)) {
        plat::Beep();
        return false;
    }
    // After a refusal or a No the buffer keeps its item, so the paste can be tried again on
    // another slot.
    if (!PlaceEventChecked(day, buffer.event, slot, dateStamp)) return false;
    buffer.Clear();
    return true;
}

bool TakeCall(CalendarBuffer& buffer, CallDay& day, int row, bool cut) {
    if (buffer.state != CalendarBuffer::Empty || !CallRowUsed(day, row)) {
        plat::Beep();
        return false;
    }
    // Text and flags are read first, because a cut clears the same row below.
    buffer.callEntry = EntryText(day.text, static_cast<std::size_t>(row));
    buffer.callFlags = day.callheader[static_cast<std::size_t>(row)];
    buffer.state = CalendarBuffer::HoldsCall;
    if (cut) ClearCallRow(day, row);
    return cut;
}

bool PasteCall(CalendarBuffer& buffer, CallDay& day, int row, std::string_view dateStamp) {
    if (!buffer.Holds(SlotKind::Call) || row < 0 || row >= kCallRows) {
        plat::Beep();
        return false;
    }
    if (CallRowUsed(day, row) &&
        ShowMessage(kIdsCallConflict, {}, plat::MbOkCancel | plat::MbIconQuestion) != plat::IdOk)
        return false;
    // The row's old entry is counted too although it is about to be replaced, so the test leans
    // towards refusing. With 100 bytes in use and an entry of 20, 100 + 20 + 1 + 3 = 124 must be
    // below kCallTextSize.
    if (AreaLength(day.text) + buffer.callEntry.size() + 1 + 3 >= kCallTextSize) {
        ShowMessage(kIdsNotEnoughSpaceFor, dateStamp, kError);
        return false;
    }
    if (!ReplaceEntry(day.text, static_cast<std::size_t>(row), buffer.callEntry)) {
        ShowMessage(kIdsNotEnoughSpaceFor, dateStamp, kError);
        return false;
    }
    // Set only once the text is in, and by assignment, so the flags of an overwritten call do not
    // mix with those of the pasted one.
    day.callheader[static_cast<std::size_t>(row)] = buffer.callFlags;
    buffer.Clear();
    return true;
}

// False on every path: emptying the buffer leaves the day as it was, and RunBufferCommand passes
// this on as its own result.
bool AskToClear(CalendarBuffer& buffer) {
    if (buffer.state == CalendarBuffer::Empty) return false;
    const int id =
        buffer.state == CalendarBuffer::HoldsEvent ? kIdsDeleteBufferEvent : kIdsDeleteBufferCall;
    if (ShowMessage(id, {}, plat::MbYesNo | plat::MbIconQuestion) == plat::IdYes) buffer.Clear();
    return false;
}

} // namespace

ItemBuffer BufferKindFor(const CalendarBuffer& buffer, SlotKind side) {
    if (buffer.state == CalendarBuffer::Empty) return ItemBuffer::Empty;
    return buffer.Holds(side) ? ItemBuffer::SameKind : ItemBuffer::OtherKind;
}

PopupItems PopupItemsFor(const CalendarBuffer& buffer, SlotKind side) {
    PopupItems items;
    const bool holds = buffer.Holds(side);
    items.cut = items.copy = !holds;
    items.paste = items.clear = holds;
    return items;
}

bool PlaceEventChecked(CalendarDay& day, const CopiedEvent& event, int slot,
                       std::string_view dateStamp) {
    const int n = event.Count();
    // The slots and lead times end with slot 37: a longer event does not fit here.
    if (!IsSlot(slot) || slot + n > kSlotCount) {
        ShowMessage(kIdsEventTooLong, {}, kError);
        return false;
    }
    if (AreaLength(day.text) + event.TextBytes() + 3 >= kCalendarTextSize) {
        ShowMessage(kIdsNotEnoughSpaceFor, dateStamp, kError);
        return false;
    }
    // The refusals and the question all come before the first change to the day, so false means an
    // untouched day. An event without slots ends here as well, since RangeConflict refuses a count
    // below 1.
    switch (RangeConflict(day, slot, n)) {
    case Conflict::Refused:
        ShowMessage(kIdsScheduleConflict, {}, kError);
        return false;
    case Conflict::Ask:
        if (plat::MessageBox(nullptr, ConflictQuestion(day, slot, n, dateStamp),
                             plat::LoadString(kIdsScheduleConflict),
                             plat::MbYesNo | plat::MbIconQuestion) != plat::IdYes)
            return false;
        // PlaceEvent only adds flags, so attributes of the overwritten slots would stick to the
        // new event if they were not removed first.
        ClearOverwrittenAttributes(day, slot, n);
        break;
    case Conflict::Free:
        break;
    }
    PlaceEvent(day, event, slot);
    return true;
}

bool EventRowUsed(const CalendarDay& day, int slot) {
    return IsSlot(slot) && (SlotHasText(day, slot) ||
                            IsFlagSet(SlotFlags(day, slot), SlotFlag::Use | SlotFlag::EventStart));
}

// A nonzero flag byte is enough, so a call row without text can still be taken.
bool CallRowUsed(const CallDay& day, int row) {
    if (row < 0 || row >= kCallRows) return false;
    return day.callheader[static_cast<std::size_t>(row)] != 0 ||
           EntryLength(day.text, static_cast<std::size_t>(row)) > 0;
}

bool PopupOpens(const CalendarBuffer& buffer, const ScheduleDays& days, SlotKind side, int row) {
    if (side == SlotKind::Event) {
        const CalendarDay& day = days.calendar.day;
        // The later slots of an event keep the popup shut even when an event is waiting to be
        // pasted. Elsewhere a held item of the same side opens it on an empty row, where pasting
        // makes sense.
        if (InsideEvent(day, row)) return false;
        return buffer.Holds(side) || EventRowUsed(day, row);
    }
    return buffer.Holds(side) || CallRowUsed(days.calls.day, row);
}

bool RunBufferCommand(CalendarBuffer& buffer, ScheduleDays& days, unsigned command, SlotKind side,
                      int row, std::string_view dateStamp) {
    // Handled ahead of the file check, since clearing the buffer does not touch the day.
    if (command == CmdClearBuffer) return AskToClear(buffer);
    // The buffer works on a day that can be saved, or not at all.
    if (!Editable(days, side)) return false;
    const bool events = side == SlotKind::Event;
    CalendarDay& day = days.calendar.day;
    CallDay& calls = days.calls.day;
    switch (command) {
    case CmdItemCut:
    case CmdItemCopy: {
        const bool cut = command == CmdItemCut;
        return events ? TakeEvent(buffer, day, row, cut) : TakeCall(buffer, calls, row, cut);
    }
    case CmdItemPaste:
        return events ? PasteEvent(buffer, day, row, dateStamp)
                      : PasteCall(buffer, calls, row, dateStamp);
    case CmdItemDelete:
        if (events) {
            // Fails for the later slots of an event. An empty slot counts as deleted and reports a
            // change, as an empty call row does below.
            if (DeleteEvent(day, row)) return true;
            plat::Beep();
            return false;
        }
        if (row < 0 || row >= kCallRows) return false;
        ClearCallRow(calls, row);
        return true;
    default:
        return false;
    }
}

} // namespace qln
