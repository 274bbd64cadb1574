#pragma once
// The pop-up menu of a row's item commands: cut, copy, paste, delete (their
// texts from `firstTextId` on) and clear buffer, each grayed as told. The
// day windows open it on their rows; its commands go to `owner`.

#include "platform/user/window.h"

namespace qln {

struct ItemPopupStates {
    bool cut = false, copy = false, paste = false, remove = true, clear = false;
};

// Opens at a point of `owner`'s client area and returns once it is closed.
void TrackItemPopup(plat::HWnd owner, plat::Point client, int firstTextId,
                    const ItemPopupStates& states);

} // namespace qln
