#pragma once
// The Special Day Entry Box (template 1010, command 346) and the conference
// dialog (template 1011, command 347). Both change their list in memory at
// once; the lists are written at program end.

#include "organizer/views/special_days.h"
#include "platform/user/dialog.h"

namespace qln {

plat::LResult SPECIALDAYDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult CONFERENCEDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// Run the dialogs modally on a list, with `today` as the day they open on.
// The result is what closed them (1 for OK), -1 when the dialog could not be made.
int RunSpecialDayDialog(plat::HWnd owner, SpecialDayList& list, TimeValue today);
int RunConferenceDialog(plat::HWnd owner, ConferenceList& list, TimeValue today);

} // namespace qln
