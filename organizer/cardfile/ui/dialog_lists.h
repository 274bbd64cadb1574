#pragma once
// What the cardfile's dialog procedures share: reading and filling their list
// boxes, and the context a dialog was given when it was made.

#include "platform/user/dialog.h"

#include <optional>
#include <string>
#include <vector>

namespace qln::dialogs {

// The context pointer the dialog keeps in its window data.
template <class T> T& ContextOf(plat::HWnd dlg) {
    return *reinterpret_cast<T*>(plat::GetWindowData(dlg));
}

inline void AddListItem(plat::HWnd dlg, int id, const std::string& text) {
    plat::SendDlgItemMessage(dlg, id, plat::Msg::ListAddString, 0,
                             reinterpret_cast<plat::LParam>(text.c_str()));
}

// Empties the list and adds the items in order.
inline void FillList(plat::HWnd dlg, int id, const std::vector<std::string>& items) {
    plat::SendDlgItemMessage(dlg, id, plat::Msg::ListResetContent);
    for (const auto& item : items)
        AddListItem(dlg, id, item);
}

inline std::string ListText(plat::HWnd dlg, int id, int index) {
    std::string text;
    plat::SendDlgItemMessage(dlg, id, plat::Msg::ListGetText, static_cast<plat::WParam>(index),
                             reinterpret_cast<plat::LParam>(&text));
    return text;
}

inline std::vector<std::string> ListTexts(plat::HWnd dlg, int id) {
    std::vector<std::string> texts;
    const auto count = plat::SendDlgItemMessage(dlg, id, plat::Msg::ListGetCount);
    for (int i = 0; i < count; ++i)
        texts.push_back(ListText(dlg, id, i));
    return texts;
}

// The selected line, or nothing when none is.
inline std::optional<int> ListSelection(plat::HWnd dlg, int id) {
    const auto sel = plat::SendDlgItemMessage(dlg, id, plat::Msg::ListGetCurSel);
    if (sel < 0) return std::nullopt;
    return static_cast<int>(sel);
}

} // namespace qln::dialogs
