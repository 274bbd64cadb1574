#pragma once
// The event forward dialog (template 1001): the day and time an event of the
// calendar window goes to.

#include "organizer/schedule/dates.h"
#include "platform/user/dialog.h"

#include <optional>

namespace qln {

struct ForwardTarget {
    TimeValue day = 0;
    int hour = 0;    // 5-23
    int minutes = 0; // 0 or 30
};

plat::LResult EVENTFORWARDDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// Opens on today and the current hour (clamped into 5-23, the minutes on 0);
// nothing for Cancel.
std::optional<ForwardTarget> RunEventForwardDialog(plat::HWnd owner);

} // namespace qln
