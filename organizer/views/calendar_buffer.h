#pragma once
// The calendar window's one-item buffer: an event (all its slots) or a call
// row, cut or copied from the day and pasted onto it, and the commands 393-396
// and 385 that work it from the Edit menu and the popup menu.

#include "organizer/base/menu_context.h"
#include "organizer/schedule/schedule_days.h"
#include "organizer/views/calendar_slots.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qln {

inline constexpr std::size_t kBufferTextMax = 1410;

struct CalendarBuffer {
    enum State { Empty = 0, HoldsCall = 1, HoldsEvent = 2 };
    int state = Empty;
    CopiedEvent event;
    std::string callEntry;
    std::uint8_t callFlags = 0;

    bool Holds(SlotKind side) const {
        return state == (side == SlotKind::Event ? HoldsEvent : HoldsCall);
    }
    void Clear() { *this = CalendarBuffer{}; }
};

// What the Edit menu's label and graying need to know of the buffer.
ItemBuffer BufferKindFor(const CalendarBuffer& buffer, SlotKind side);

// The popup's items for a side: Cut and Copy while the buffer holds no item
// of the side, Paste and Clear buffer while it does; Delete always.
struct PopupItems {
    bool cut = false, copy = false, paste = false, clear = false, remove = true;
};
PopupItems PopupItemsFor(const CalendarBuffer& buffer, SlotKind side);

// Places a copied event at `slot` of a day as a paste does: 1332 when it runs
// past the last slot, 1046 (`dateStamp` names the day) when the day's text
// would not hold it, 772 or the conflict question (No: nothing placed) when
// it meets other items. True when placed.
bool PlaceEventChecked(CalendarDay& day, const CopiedEvent& event, int slot,
                       std::string_view dateStamp);

// Whether a row holds anything the buffer could take.
bool EventRowUsed(const CalendarDay& day, int slot);
bool CallRowUsed(const CallDay& day, int row);

// Whether the popup may open on a row (false: it beeps on the event side, or
// stays shut on an empty call row).
bool PopupOpens(const CalendarBuffer& buffer, const ScheduleDays& days, SlotKind side, int row);

// Runs command 393 (cut), 394 (copy), 395 (paste), 396 (delete) or 385 (clear
// buffer) on `row` of `side` of the current day, with its messages and beeps;
// `dateStamp` names the day in message 1046 and the conflict question. True
// when the day changed.
bool RunBufferCommand(CalendarBuffer& buffer, ScheduleDays& days, unsigned command, SlotKind side,
                      int row, std::string_view dateStamp);

} // namespace qln
