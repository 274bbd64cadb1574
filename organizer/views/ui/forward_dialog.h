#pragma once
// The forward dialog (template 1025, commands 374 and 371): the day the
// unfinished calls or daily tasks of the current day go to, and whether they
// go on their own from now on.

#include "organizer/schedule/forwarding.h"
#include "platform/user/dialog.h"

namespace qln {

plat::LResult FORWARDDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// Runs the dialog on the kind's current day (today when the kind has none
// yet); on "&Forward" the check box is stored and the rows are forwarded
// through ForwardCurrentDay with `hooks`. Returns ForwardDay's result, or -1
// when the dialog was cancelled or could not be made.
int RunForwardDialog(plat::HWnd owner, ScheduleDays& days, ForwardKind kind,
                     const ForwardHooks& hooks);

} // namespace qln
