/*
 * Writes and removes the events of a recurrence in calendar days. WriteRecurringEvents and
 * DeleteRecurringEvents hand WalkCalendarDays a callback that treats one day, and run the walk
 * inside RunRecurrence with the caller's hooks. InsertRecurringEvent checks room and conflicts
 * before it changes the day; DeleteRecurringEvent checks flag and title first. A day's entries and
 * flag bytes describe the same slots, so an insertion updates both.
 */
#include "organizer/views/recurring_events.h"

#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/intl.h"
#include "organizer/views/calendar_slots.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

namespace qln {
namespace {

constexpr std::size_t kTitleRead = 100;
constexpr int kFlagBytes = static_cast<int>(kDayHeaderSize);
constexpr std::uint8_t kInTheWay =
    SlotFlag::TextAttached | SlotFlag::Recurring | SlotFlag::EventStart | SlotFlag::Use;

// An EventEnd on the first slot is no conflict, since an earlier event may stop where this one
// starts. For s 10 and n 3, an EventEnd at 10 passes, while one at 11 or 12 blocks.
bool InTheWay(const CalendarDay& day, int s, int n) {
    for (int k = s; k < s + n; ++k) {
        const std::uint8_t f = day.dayheader[static_cast<std::size_t>(k)];
        if (IsFlagSet(f, kInTheWay) || (k > s && IsFlagSet(f, SlotFlag::EventEnd))) return true;
    }
    return false;
}

// What a Yes to the conflict question takes away: the event the slot lies
// inside, then every event or entry starting in the range.
void ClearTheWay(CalendarDay& day, int s, int n) {
    if (const int covering = EventCovering(day, s); covering >= 0) DeleteEvent(day, covering);
    for (int k = s; k < s + n && IsSlot(k); ++k) {
        // An EventEnd mark by itself does not make a slot used. Slots inside an event are passed
        // over, as no event starts there.
        const bool used =
            IsFlagSet(SlotFlags(day, k), static_cast<std::uint8_t>(~SlotFlag::EventEnd));
        if ((used || SlotHasText(day, k)) && !InsideEvent(day, k)) DeleteEvent(day, k);
    }
}

} // namespace

bool InsertRecurringEvent(CalendarDay& day, int slot, const RecurrenceItem& item,
                          std::string_view dateStamp) {
    const int n = std::max(item.slotCount, 1);
    // The marks may pass slot 37 but stay inside the flag bytes and the entries.
    if (!IsSlot(slot) || slot + n >= kFlagBytes || slot + n > kCalendarEmptyEntries) return false;
    // Room is tested before the conflict question, so a day without space is left alone and no
    // event is deleted for nothing.
    if (AreaLength(day.text) + item.TextBytes() + 2 >= kCalendarTextSize) {
        ShowMessage(kIdsNotEnoughSpaceFor, dateStamp, plat::MbOk | plat::MbIconStop);
        return false;
    }
    if (InTheWay(day, slot, n)) {
        plat::MessageBoxRequest box;
        box.text = ConflictQuestion(day, slot, n, dateStamp);
        box.caption = plat::LoadString(kIdsScheduleConflict);
        box.style = plat::MbYesNo | plat::MbIconQuestion;
        if (plat::MessageBox(box) != plat::IdYes) return false;
        ClearTheWay(day, slot, n);
    }
    auto flag = [&](int k) -> std::uint8_t& { return day.dayheader[static_cast<std::size_t>(k)]; };
    // The text goes into the first entry; the others are emptied.
    for (int i = 0; i < n; ++i)
        ReplaceEntry(day.text, static_cast<std::size_t>(slot + i), i == 0 ? item.Entry() : "");
    // The first slot may hold the end mark of the event before it, saved here because the loop
    // below overwrites the flags.
    const std::uint8_t carried = flag(slot) & SlotFlag::EventEnd;
    for (int k = slot; k < slot + n; ++k)
        flag(k) = SlotFlag::Use;
    flag(slot) = item.flags | carried;
    // Slot 10 with n 3 uses 10 to 12 and ends at 13. The bit is added, not assigned, because slot
    // 13 may already start another event.
    if (n > 1) flag(slot + n) |= SlotFlag::EventEnd;
    return true;
}

bool DeleteRecurringEvent(CalendarDay& day, int slot, std::string_view recordTitle) {
    if (!IsSlot(slot) || !IsFlagSet(SlotFlags(day, slot), SlotFlag::Recurring)) return false;
    if (!TitleMatches(EntryTitle(day.text, static_cast<std::size_t>(slot), kTitleRead),
                      recordTitle))
        return false;
    return DeleteEvent(day, slot);
}

int WriteRecurringEvents(ScheduleDays& days, RecurrenceList& list, const RecurrenceRecord& record,
                         const RecurrenceItem& item, const RecurrenceHooks& hooks) {
    const IntlSettings intl = LoadIntlSettings();
    return RunRecurrence(hooks, [&] {
        return WalkCalendarDays(
            days, record, [&] { return AppendRecurrence(list, record); },
            [&](CalendarDay& day, const WalkDate& date) {
                return InsertRecurringEvent(day, record.slot, item,
                                            FormatDateStamp(TimeOfWalkDate(date), intl));
            });
    });
}

int DeleteRecurringEvents(ScheduleDays& days, const RecurrenceRecord& record,
                          const RecurrenceHooks& hooks) {
    const std::string title = record.Title();
    // No definition is appended here, so the walk gets an empty callback in that place.
    return RunRecurrence(hooks, [&] {
        return WalkCalendarDays(days, record, {}, [&](CalendarDay& day, const WalkDate&) {
            return DeleteRecurringEvent(day, record.slot, title);
        });
    });
}

} // namespace qln
