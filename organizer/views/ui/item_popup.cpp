/*
 * Builds a menu for one use, shows it at a client point turned into screen coordinates, and
 * destroys it once tracking ends.
 */
#include "organizer/views/ui/item_popup.h"

#include "organizer/base/commands.h"
#include "organizer/base/string_ids.h"
#include "platform/kernel/string_table.h"
#include "platform/user/menu.h"

#include <utility>

namespace qln {

void TrackItemPopup(plat::HWnd owner, plat::Point client, int firstTextId,
                    const ItemPopupStates& states) {
    plat::HMenu menu = plat::CreatePopupMenu();
    if (!menu) return;
    const std::pair<unsigned, bool> entries[] = {{CmdItemCut, states.cut},
                                                 {CmdItemCopy, states.copy},
                                                 {CmdItemPaste, states.paste},
                                                 {CmdItemDelete, states.remove}};
    // The order of the entries is bound to the string table, since the texts are taken from
    // consecutive ids: with a first id of 500, paste gets 502 and delete 503. Clear buffer has an
    // id of its own.
    int text = firstTextId;
    for (const auto& [command, enabled] : entries)
        plat::AppendMenu(menu, plat::MfString | (enabled ? plat::MfEnabled : plat::MfGrayed),
                         command, plat::LoadString(text++));
    plat::AppendMenu(menu, plat::MfString | (states.clear ? plat::MfEnabled : plat::MfGrayed),
                     CmdClearBuffer, plat::LoadString(kIdsPopupClearBuffer));
    const plat::Point at = plat::ClientToScreen(owner, client);
    plat::TrackPopupMenu(menu, 0, at.x, at.y, owner);
    plat::DestroyMenu(menu);
}

} // namespace qln
