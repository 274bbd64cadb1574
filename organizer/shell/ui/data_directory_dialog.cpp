/*
 * Asks for the data directory in a modal dialog, where RunDataDirectoryDialog lends the dialog the
 * address of its own string and DataDirectoryProc fills that string on OK.
 */
#include "organizer/shell/ui/data_directory_dialog.h"

#include "platform/user/dialog.h"

namespace qln {
namespace {

constexpr int kTemplate = 59;
constexpr int kEdit = 11;
constexpr int kEditLimit = 127; // characters of a data directory path

// The dialog's data is the string that receives what was typed.
plat::LResult DataDirectoryProc(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp) {
    if (msg == plat::Msg::InitDialog) {
        // Kept with the window because OK arrives in a later message, which no longer carries the
        // address.
        plat::SetWindowData(dlg, lp);
        plat::SendDlgItemMessage(dlg, kEdit, plat::Msg::EditLimitText, kEditLimit);
        return 1;
    }
    if (msg != plat::Msg::Command) return 0;
    switch (plat::LowWord(wp)) {
    case 1:
        *reinterpret_cast<std::string*>(plat::GetWindowData(dlg)) =
            plat::GetDlgItemText(dlg, kEdit);
        plat::EndDialog(dlg, 1);
        return 1;
    case 2:
        plat::EndDialog(dlg, 0);
        return 1;
    default:
        return 0;
    }
}

} // namespace

std::optional<std::string> RunDataDirectoryDialog(plat::HWnd owner) {
    std::string typed;
    // Only the OK branch ends the dialog with 1, so Cancel and other results give no value.
    if (plat::DialogBox(kTemplate, owner, DataDirectoryProc,
                        reinterpret_cast<plat::LParam>(&typed)) != 1)
        return std::nullopt;
    return typed;
}

} // namespace qln
