#pragma once
// The Define Cardfile dialog (template 26) and the Rearrange fields dialog
// (template 1031), and the commands that run them and carry the change into
// every card.

#include "organizer/cardfile/card_format.h"
#include "platform/user/window.h"

#include <optional>
#include <string>

namespace qln {

// What the Define Cardfile dialog works on and gives back.
struct CardFormatDialogContext {
    CardFormatEditor editor;
    std::optional<std::string> format; // set by OK
    int lastEdit = 0; // the edit that last lost the focus: a picked field goes there
};

plat::LResult FNCARDFORMAT(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// What the Rearrange fields dialog starts from and gives back.
struct ReorderContext {
    std::vector<std::string> labels;
    std::optional<std::string> format; // set by "&Rearrange"; nothing for an empty list
};

plat::LResult REORDERFIELDDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// Command 206: the dialog, the index definition stored, the format applied to
// every card of the open cardfile. False on Cancel or failure.
bool DefineCardfileCommand(plat::HWnd owner);

// Command 397: "Save current changes", the dialog, the cards rebuilt in the
// new order.
bool RearrangeFieldsCommand(plat::HWnd owner);

} // namespace qln
