#pragma once
// What the cardfile's dialog tests share: the lines of a list box, and a
// control's notification sent to its dialog.

#include "platform/user/dialog.h"

#include <string>
#include <vector>

namespace cardui {

inline std::vector<std::string> Items(plat::HWnd dlg, int list) {
    std::vector<std::string> out;
    auto count = plat::SendDlgItemMessage(dlg, list, plat::Msg::ListGetCount);
    for (int i = 0; i < count; ++i) {
        std::string text;
        plat::SendDlgItemMessage(dlg, list, plat::Msg::ListGetText, static_cast<plat::WParam>(i),
                                 reinterpret_cast<plat::LParam>(&text));
        out.push_back(text);
    }
    return out;
}

// A notification from a control, as the control sends it.
inline void Notify(plat::HWnd dlg, int id, unsigned code) {
    plat::SendMessage(dlg, plat::Msg::Command, plat::MakeWParam(static_cast<unsigned>(id), code),
                      plat::ToLParam(plat::GetDlgItem(dlg, id)));
}

} // namespace cardui
