/*
 * Moves one call row between the day record and the call entry dialog, and writes the answer back
 * in two steps. ApplyCallEntryOk stores the status and the note, then returns the urgent and note
 * marks as a result word. Those marks reach the row's flags only when ApplyCallEntryResult is
 * given that word afterwards. A row number out of range is turned away before the day is touched.
 */
#include "organizer/views/call_rows.h"

#include "organizer/base/string_ids.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/schedule_days.h"

namespace qln {
namespace {

bool IsRow(int row) {
    return row >= 0 && row < kCallRows;
}

std::uint8_t& FlagsOf(CallDay& day, int row) {
    return day.callheader[static_cast<std::size_t>(row)];
}

} // namespace

CallEntryAnswer CallEntryOpening(const CallDay& day, int row) {
    CallEntryAnswer answer;
    if (!IsRow(row)) return answer;
    const std::uint8_t flags = day.callheader[static_cast<std::size_t>(row)];
    // The first match wins, so a flag byte with more than one status bit still opens as a single
    // status.
    if (IsFlagSet(flags, CallFlag::CallPlease))
        answer.status = CallFlag::CallPlease;
    else if (IsFlagSet(flags, CallFlag::CallRYC))
        answer.status = CallFlag::CallRYC;
    else if (IsFlagSet(flags, CallFlag::CallWCB))
        answer.status = CallFlag::CallWCB;
    answer.urgent = IsFlagSet(flags, CallFlag::CallUrgent);
    if (IsFlagSet(flags, CallFlag::HasNote))
        answer.note = EntryNote(day.text, static_cast<std::size_t>(row));
    return answer;
}

CallEntryOk ApplyCallEntryOk(CallDay& day, int row, const CallEntryAnswer& answer) {
    CallEntryOk ok;
    if (!IsRow(row)) return ok;
    SetCallStatus(day, row, answer.status);
    bool notePresent = false;
    if (SetNote(day.text, static_cast<std::size_t>(row), answer.note)) {
        notePresent = !answer.note.empty();
    } else {
        // Nothing was stored: the old note stays, and so does its mark.
        ok.noteFitted = false;
        notePresent = IsFlagSet(FlagsOf(day, row), CallFlag::HasNote);
    }
    // An urgent call with a note gives 0x101, a plain one without a note gives 0.
    ok.result = (answer.urgent ? kCallEntryUrgent : 0) | (notePresent ? kCallEntryNote : 0);
    return ok;
}

bool ApplyCallEntryResult(CallDay& day, int row, int result) {
    // Any bit beyond the two marks rejects the word, which is how kCallEntryCancelled (0x10000)
    // leaves the row alone.
    if (!IsRow(row) || result < 0 || (result & ~(kCallEntryUrgent | kCallEntryNote)) != 0)
        return false;
    std::uint8_t& flags = FlagsOf(day, row);
    const std::uint8_t before = flags;
    // Both marks are dropped first so that a result of 0 removes them; the other bits, the status
    // among them, stay.
    flags = static_cast<std::uint8_t>(flags & ~(CallFlag::CallUrgent | CallFlag::HasNote));
    if (result & kCallEntryUrgent) flags |= CallFlag::CallUrgent;
    if (result & kCallEntryNote) flags |= CallFlag::HasNote;
    return flags != before;
}

int CallStatusStringId(std::uint8_t flags) {
    if (IsFlagSet(flags, CallFlag::CallPlease)) return kIdsCalls;
    if (IsFlagSet(flags, CallFlag::CallWCB)) return kIdsWillCallBack;
    if (IsFlagSet(flags, CallFlag::CallRYC)) return kIdsReturnYourCall;
    return 0;
}

bool EmptyLeftCallRow(CallDay& day, int row) {
    if (!IsRow(row)) return false;
    if (!EntryTitle(day.text, static_cast<std::size_t>(row)).empty()) return false;
    // Taken before the row is cleared, as nothing would be left to compare afterwards. An empty
    // title can still have a length when a note follows it.
    const bool changed =
        FlagsOf(day, row) != 0 || EntryLength(day.text, static_cast<std::size_t>(row)) != 0;
    ClearCallRow(day, row);
    return changed;
}

} // namespace qln
