#pragma once
// The predefined-texts set-up dialog (template 30): events, or tasks in its
// task mode. Each change is written to the list's file at once.

#include "platform/user/window.h"

namespace qln {

// Commits the calendar's RowEditor first; true when the dialog ended with OK
// (the caller refills its list of predefined texts from the file).
bool RunPredefinedSetup(plat::HWnd owner, bool taskMode);

} // namespace qln
