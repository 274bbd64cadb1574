/*
 * Keeps the events of a day as flag bits on its slots and changes them for drags, pastes, deletes
 * and typed titles. An event of several slots has EventStart on its first slot, Use on its slots
 * and EventEnd on the byte after its last one: slots 4 to 6 give a start on 4 and a mark on 7.
 * That byte may be the first slot of the next event, so one byte can carry flags of two events.
 * Code that changes flags must keep a neighbour's mark and read an event's end before removing its
 * start or mark.
 */
#include "organizer/views/calendar_slots.h"

#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/schedule_days.h"

#include <algorithm>

namespace qln {
namespace {

constexpr int kFlagBytes = static_cast<int>(kDayHeaderSize);

std::uint8_t& Flag(CalendarDay& day, int byte) {
    return day.dayheader[static_cast<std::size_t>(byte)];
}

// Bounded by kFlagBytes and not by the slots, because the mark of an event that ends with the last
// slot lies behind the slots. Byte 0 is left out since no event can end before it.
void SetEndMark(CalendarDay& day, int byte) {
    if (byte > 0 && byte < kFlagBytes) Flag(day, byte) |= SlotFlag::EventEnd;
}

void RemoveEndMark(CalendarDay& day, int byte) {
    if (byte > 0 && byte < kFlagBytes)
        Flag(day, byte) &= static_cast<std::uint8_t>(~SlotFlag::EventEnd);
}

// Flags, entry and lead time of a slot gone.
void ClearSlot(CalendarDay& day, int slot) {
    // Zeroing the flags also wipes an end mark that belongs to the event before; callers that need
    // it must save it or set it again.
    if (!IsSlot(slot)) return;
    ClearEntry(day.text, static_cast<std::size_t>(slot));
    Flag(day, slot) = 0;
    day.leadtime[static_cast<std::size_t>(slot)] = 0;
}

// Tells the slots that were only filler of an event from those with content of their own. When an
// event shrinks or is dissolved, the bare ones are freed and the others keep their flags.
bool IsBare(const CalendarDay& day, int slot) {
    return !SlotHasText(day, slot) && !IsFlagSet(SlotFlags(day, slot), kSlotAttributes);
}

// Gives Use to the slots from `from` up to (not including) `end` of an event
// growing over them; an event starting there is taken in when the user says
// Yes (its slots past `end` cleared), or the growing event stops before it.
// Returns where the end mark goes.
int Extend(CalendarDay& day, int from, int end, const OverwriteQuestion& ask) {
    for (int s = from; s < end; ++s) {
        if (IsFlagSet(SlotFlags(day, s), SlotFlag::EventStart)) {
            // Without a question function the answer counts as No. The returned slot is where the
            // other event starts, and it then carries both that start and the growing event's end
            // mark.
            if (!ask || !ask()) return s;
            const int mark = EndMarkOf(day, s);
            const int oldEnd = EventEndOf(day, s);
            Flag(day, s) &= static_cast<std::uint8_t>(~SlotFlag::EventStart);
            RemoveEndMark(day, mark);
            for (int k = end; k < oldEnd; ++k)
                ClearSlot(day, k);
        }
        // An end mark left inside the grown event would be found first by EndMarkOf and cut the
        // event short.
        Flag(day, s) =
            static_cast<std::uint8_t>((Flag(day, s) | SlotFlag::Use) & ~SlotFlag::EventEnd);
    }
    return end;
}

} // namespace

std::uint8_t SlotFlags(const CalendarDay& day, int slot) {
    return IsSlot(slot) ? day.dayheader[static_cast<std::size_t>(slot)] : 0;
}

int EndMarkOf(const CalendarDay& day, int start) {
    // The search begins behind `start`, because the start slot itself may carry the mark of the
    // event before: with events on 2 to 3 and 4 to 5, byte 4 has a mark, but the end of the second
    // is 6.
    for (int b = std::max(start + 1, 1); b < kFlagBytes; ++b)
        if (IsFlagSet(day.dayheader[static_cast<std::size_t>(b)], SlotFlag::EventEnd)) return b;
    return -1;
}

// The end is exclusive. A slot without EventStart counts as one slot long, and a start without a
// usable mark runs to the end of the day.
int EventEndOf(const CalendarDay& day, int start) {
    if (!IsSlot(start)) return start + 1;
    if (!IsFlagSet(SlotFlags(day, start), SlotFlag::EventStart)) return start + 1;
    const int mark = EndMarkOf(day, start);
    return mark < 0 || mark > kSlotCount ? kSlotCount : mark;
}

int EventCovering(const CalendarDay& day, int slot) {
    if (!IsSlot(slot) || IsFlagSet(SlotFlags(day, slot), SlotFlag::EventStart)) return -1;
    // The nearest start to the left decides. If its event ends at or before `slot`, the slot is
    // free of it; a start slot itself is not covered and gives -1.
    for (int s = slot - 1; s >= 0; --s)
        if (IsFlagSet(SlotFlags(day, s), SlotFlag::EventStart))
            return EventEndOf(day, s) > slot ? s : -1;
    return -1;
}

bool SlotHasText(const CalendarDay& day, int slot) {
    return IsSlot(slot) && EntryLength(day.text, static_cast<std::size_t>(slot)) > 0;
}

bool ReleaseDrag(CalendarDay& day, int a, int b, const OverwriteQuestion& ask) {
    if (!IsSlot(a) || !IsSlot(b) || InsideEvent(day, a)) return false;
    const bool starts = IsFlagSet(SlotFlags(day, a), SlotFlag::EventStart);
    // `b` is the exclusive end: a drag from 4 to 7 makes an event of slots 4, 5 and 6. A drag to
    // the next slot or upwards dissolves an event starting at `a`, and a release on `a` itself
    // does nothing.
    if (b - a > 1) {
        if (starts) {
            ResizeEvent(day, a, b, ask);
            return true;
        }
        Flag(day, a) |= SlotFlag::EventStart | SlotFlag::Use;
        const int end = Extend(day, a + 1, b, ask);
        // The very next slot starts an event that was not given up, so `a` stays a single slot. It
        // has gained Use, hence the result is still true.
        if (end == a + 1) {
            Flag(day, a) &= static_cast<std::uint8_t>(~SlotFlag::EventStart);
        } else {
            SetEndMark(day, end);
        }
        return true;
    }
    if (b != a && starts) {
        UnmarkEvent(day, a);
        return true;
    }
    return false;
}

void ResizeEvent(CalendarDay& day, int a, int e, const OverwriteQuestion& ask) {
    if (!IsSlot(a) || !IsFlagSet(SlotFlags(day, a), SlotFlag::EventStart)) return;
    e = std::min(e, kSlotCount);
    if (e <= a + 1) {
        UnmarkEvent(day, a);
        return;
    }
    // The old end is read before its mark goes, and the mark goes before a new one is set. Growing
    // slots 4 to 6 to `e` = 9 clears the mark on 7, gives Use to 7 and 8 and marks 9.
    const int oldEnd = EventEndOf(day, a);
    RemoveEndMark(day, EndMarkOf(day, a));
    int end = e;
    if (oldEnd < e) {
        end = Extend(day, oldEnd, e, ask);
    } else {
        for (int k = e; k < oldEnd; ++k)
            if (IsBare(day, k)) Flag(day, k) = 0;
    }
    if (end == a + 1)
        Flag(day, a) &= static_cast<std::uint8_t>(~SlotFlag::EventStart);
    else
        SetEndMark(day, end);
}

void UnmarkEvent(CalendarDay& day, int a) {
    if (!IsSlot(a) || !IsFlagSet(SlotFlags(day, a), SlotFlag::EventStart)) return;
    // Both values have to be read while EventStart is still set, since EventEndOf would otherwise
    // answer `a` + 1. Texts stay in their slots.
    const int end = EventEndOf(day, a);
    const int mark = EndMarkOf(day, a);
    Flag(day, a) &= static_cast<std::uint8_t>(~(SlotFlag::EventStart | SlotFlag::Recurring));
    for (int k = a + 1; k < end; ++k)
        if (IsBare(day, k)) Flag(day, k) = 0;
    RemoveEndMark(day, mark);
}

Conflict RangeConflict(const CalendarDay& day, int t, int n) {
    if (!IsSlot(t) || n < 1 || t + n > kSlotCount) return Conflict::Refused;
    const bool inside = InsideEvent(day, t);
    bool used = false;
    for (int s = t; s < t + n; ++s) {
        const std::uint8_t f = SlotFlags(day, s);
        // A mark on `t` itself only says that the event before ends there, which is no conflict; a
        // mark further on means that an event ends inside the range.
        if ((s > t && IsFlagSet(f, SlotFlag::EventEnd)) ||
            IsFlagSet(f, SlotFlag::EventStart | SlotFlag::TextAttached))
            return Conflict::Refused;
        used = used || IsFlagSet(f, SlotFlag::Use);
    }
    // A single slot may be put inside an existing event after asking, a longer event may not.
    if (inside) return n > 1 ? Conflict::Refused : Conflict::Ask;
    return used ? Conflict::Ask : Conflict::Free;
}

std::string ConflictQuestion(const CalendarDay& day, int t, int n, std::string_view dateStamp) {
    std::string out(dateStamp);
    out += '\r';
    auto item = [&](int slot) {
        out += '[';
        out += SlotTimeText(slot);
        out += "]: ";
        out += EntryTitle(day.text, static_cast<std::size_t>(slot));
        out += '\r';
    };
    // Listed first because the covering event's title sits on its start slot, ahead of the range.
    // Slots without a title are left out of the question.
    if (const int start = EventCovering(day, t); start >= 0) item(start);
    for (int s = t; s < t + n && IsSlot(s); ++s)
        if (!EntryTitle(day.text, static_cast<std::size_t>(s)).empty()) item(s);
    out += " YES to Overwrite.";
    return out;
}

// One byte is added for each slot, even an empty one: entries of 3 and 0 characters count 5.
std::size_t CopiedEvent::TextBytes() const {
    std::size_t bytes = 0;
    for (const auto& e : entries)
        bytes += e.size() + 1;
    return bytes;
}

// The three lists run in parallel, one element for each slot. Flags are copied raw, possibly with
// the end mark of the event before; PlaceEvent filters them.
CopiedEvent CopyEvent(const CalendarDay& day, int slot) {
    CopiedEvent event;
    if (!IsSlot(slot)) return event;
    for (int s = slot; s < EventEndOf(day, slot); ++s) {
        event.entries.push_back(EntryText(day.text, static_cast<std::size_t>(s)));
        event.flags.push_back(SlotFlags(day, s));
        event.leadTimes.push_back(day.leadtime[static_cast<std::size_t>(s)]);
    }
    return event;
}

// Expects a caller that has checked room and conflicts, as PlaceEventChecked does; here only the
// slot range is tested.
void PlaceEvent(CalendarDay& day, const CopiedEvent& event, int t) {
    const int n = event.Count();
    if (n < 1 || !IsSlot(t) || t + n > kSlotCount) return;
    for (int i = 0; i < n; ++i) {
        const int s = t + i;
        const auto at = static_cast<std::size_t>(i);
        ReplaceEntry(day.text, static_cast<std::size_t>(s), event.entries[at]);
        const std::uint8_t copied = event.flags[at];
        // EventEnd and Recurring are not taken over from the copy. The flags are added to those
        // present, so a neighbour's end mark on the first slot survives.
        std::uint8_t add =
            SlotFlag::Use |
            (copied & (SlotFlag::TextAttached | SlotFlag::Unconfirmed | SlotFlag::EventStart));
        // In a longer event, note and alarm flags go only to slots that have text; a one-slot
        // event keeps them even without text.
        if (!event.entries[at].empty() || n == 1)
            add |= copied & (SlotFlag::HasNote | SlotFlag::HasAlarm);
        Flag(day, s) |= add;
        day.leadtime[static_cast<std::size_t>(s)] = event.leadTimes[at];
    }
    if (IsFlagSet(event.flags[0], SlotFlag::EventStart)) SetEndMark(day, t + n);
}

void ClearOverwrittenAttributes(CalendarDay& day, int t, int n) {
    constexpr auto kGone = static_cast<std::uint8_t>(
        ~(SlotFlag::Recurring | SlotFlag::HasNote | SlotFlag::HasAlarm | SlotFlag::Unconfirmed));
    for (int s = t; s < t + n && IsSlot(s); ++s)
        Flag(day, s) &= kGone;
}

bool DeleteEvent(CalendarDay& day, int slot) {
    if (!IsSlot(slot) || InsideEvent(day, slot)) return false;
    const bool multi = IsFlagSet(SlotFlags(day, slot), SlotFlag::EventStart);
    const int end = EventEndOf(day, slot);
    const int mark = multi ? EndMarkOf(day, slot) : -1;
    // An end mark on the first slot belongs to the event before and is put back after clearing;
    // losing it would make that event run on to the next mark. The deleted event's own mark lies
    // on byte `end` and is removed separately.
    const std::uint8_t carried = SlotFlags(day, slot) & SlotFlag::EventEnd;
    for (int s = slot; s < end; ++s)
        ClearSlot(day, s);
    Flag(day, slot) = carried;
    RemoveEndMark(day, mark);
    return true;
}

int CommitEventTitle(CalendarDay& day, int slot, std::string_view title) {
    if (!IsSlot(slot)) return 0;
    if (ReplaceTitle(day.text, static_cast<std::size_t>(slot), title) < 0) return -1;
    std::uint8_t& f = Flag(day, slot);
    // Asked after the new title is in. An emptied slot loses its flags only when it stands alone,
    // since a slot of an event still belongs to it, and even then an end mark stays for the event
    // before.
    if (SlotHasText(day, slot))
        f |= SlotFlag::Use;
    else if (!IsFlagSet(f, SlotFlag::EventStart) && !InsideEvent(day, slot))
        f &= SlotFlag::EventEnd;
    return 1;
}

int CommitCallTitle(CallDay& day, int row, std::string_view title) {
    if (row < 0 || row >= kCallRows) return 0;
    // An empty title clears the whole row, which keeps a row without a call from being marked as
    // used.
    if (title.empty()) {
        ClearCallRow(day, row);
        return 1;
    }
    // When the title does not fit, -1 is returned before the row's flags are touched.
    if (ReplaceTitle(day.text, static_cast<std::size_t>(row), title) < 0) return -1;
    day.callheader[static_cast<std::size_t>(row)] |= CallFlag::Use;
    return 1;
}

} // namespace qln
