#include "organizer/shell/ui/data_directory_dialog.h"

#include "platform/user/dialog.h"

namespace qln {
namespace {

constexpr int kTemplate = 59;
constexpr int kEdit = 11;

std::string& Typed() {
    static std::string typed;
    return typed;
}

plat::LResult DataDirectoryProc(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam) {
    if (msg == plat::Msg::InitDialog) {
        plat::SendDlgItemMessage(dlg, kEdit, plat::Msg::EditLimitText, 127);
        return 1;
    }
    if (msg != plat::Msg::Command) return 0;
    switch (plat::LowWord(wp)) {
    case 1:
        Typed() = plat::GetDlgItemText(dlg, kEdit);
        plat::EndDialog(dlg, 1);
        return 1;
    case 2: plat::EndDialog(dlg, 0); return 1;
    default: return 0;
    }
}

}  // namespace

std::optional<std::string> RunDataDirectoryDialog(plat::HWnd owner) {
    Typed().clear();
    if (plat::DialogBox(kTemplate, owner, DataDirectoryProc) != 1) return std::nullopt;
    return Typed();
}

}  // namespace qln
