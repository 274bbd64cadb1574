#include "organizer/views/event_entry.h"

#include "organizer/schedule/dates.h"
#include "organizer/schedule/schedule_days.h"

namespace qln {

int ParseLeadTime(std::string_view typed) {
    std::size_t i = 0;
    while (i < typed.size() && typed[i] == ' ')
        ++i;
    int value = 0;
    for (; i < typed.size() && typed[i] >= '0' && typed[i] <= '9'; ++i) {
        value = value * 10 + (typed[i] - '0');
        if (value > kLeadTimeMax) return kLeadTimeMax; // stops before it could overflow
    }
    return value;
}

DurationResult ApplyDuration(CalendarDay& day, int s, int hours, int minutes,
                             const OverwriteQuestion& ask) {
    if (!IsSlot(s) || hours < 0 || hours > (kSlotCount - s) / 2 || minutes < 0 || minutes > 60)
        return DurationResult::TooLong;
    const int n = minutes / 30 + 2 * hours;
    if (s + n > kSlotCount) return DurationResult::TooLong;
    if (IsFlagSet(SlotFlags(day, s), SlotFlag::EventStart)) {
        if (n >= 2)
            ResizeEvent(day, s, s + n, ask);
        else
            UnmarkEvent(day, s);
        return DurationResult::Applied;
    }
    if (n < 2) return DurationResult::Applied;
    for (int t = s; t < s + n; ++t) {
        const std::uint8_t f = SlotFlags(day, t);
        if (IsFlagSet(f, SlotFlag::EventStart) || (t != s && IsFlagSet(f, SlotFlag::EventEnd)))
            return DurationResult::Conflict;
    }
    MarkEventSlots(day, s, n);
    return DurationResult::Applied;
}

} // namespace qln
