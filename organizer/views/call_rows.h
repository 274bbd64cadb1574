#pragma once
// The rules of the calendar day's call rows apart from the window: the call
// entry dialog's opening state and answer, applying its result to the row's
// flags, the status word shown, and emptying a row the RowEditor leaves.

#include "common/day_records.h"

#include <cstdint>
#include <string>

namespace qln {

// The call entry dialog's result: the urgent flag in the low byte, whether a
// note is present in the high byte. A Cancel (or a dialog that could not be
// shown) is any other value and leaves the row as it was.
inline constexpr int kCallEntryUrgent = 0x01;
inline constexpr int kCallEntryNote = 0x100;
inline constexpr int kCallEntryCancelled = 0x10000;

// What the dialog shows and answers: one of CallPlease, CallRYC, CallWCB or 0,
// the urgent mark and the note.
struct CallEntryAnswer {
    std::uint8_t status = 0;
    bool urgent = false;
    std::string note;
};

// The dialog's opening state for a row (the note only when HasNote is set).
CallEntryAnswer CallEntryOpening(const CallDay& day, int row);

// OK: the status replaces the old one and the note is stored (an empty note
// too, the entry then ending with a TAB). A note that does not fit is not
// stored: `noteFitted` is false and the result keeps the row's old note mark.
struct CallEntryOk {
    int result = kCallEntryCancelled;
    bool noteFitted = true;
};
CallEntryOk ApplyCallEntryOk(CallDay& day, int row, const CallEntryAnswer& answer);

// The window's step after the dialog: CallUrgent and HasNote follow the
// result; a Cancel changes nothing. True when the flags changed.
bool ApplyCallEntryResult(CallDay& day, int row, int result);

// The status word of a row's flags: string 936 cut to four for CallPlease,
// 1096 for CallWCB, 1097 for CallRYC; 0 for none. The caller cuts 936.
int CallStatusStringId(std::uint8_t flags);

// The RowEditor leaves a row: a row whose title is empty loses everything,
// flags (the done mark included) and any note. True when it changed.
bool EmptyLeftCallRow(CallDay& day, int row);

} // namespace qln
