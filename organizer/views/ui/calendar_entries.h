#pragma once
// The entry dialogs the calendar window opens on a row (the icon columns, the
// call status column, Ctrl+E): the event entry for a slot, the call entry for
// a call row. Each applies its answer to the current day's row and returns
// whether the row changed. The event entry changes nothing yet.

#include "platform/user/window.h"

namespace qln {

bool OpenEventEntry(plat::HWnd owner, int slot);
bool OpenCallEntry(plat::HWnd owner, int row);

} // namespace qln
