/*
 * Wraps the messages of edit controls, list boxes and combo boxes in plain calls. The controls
 * hold all the state, so each call asks or changes them directly.
 */
#include "organizer/base/ui/edit_helpers.h"

#include "platform/user/dialog.h"

namespace qln {

std::optional<std::string> SelectedText(plat::HWnd edit, std::size_t max) {
    if (!edit) return std::nullopt;
    unsigned start = 0, end = 0;
    plat::SendMessage(edit, plat::Msg::EditGetSel, reinterpret_cast<plat::WParam>(&start),
                      reinterpret_cast<plat::LParam>(&end));
    if (end <= start) return std::nullopt;
    std::string text = plat::GetWindowText(edit);
    // substr throws when start lies past the end, so this test must come first.
    if (start >= text.size()) return std::nullopt;
    // A selection from 3 to 10 with max 5 gives the 5 characters from 3 on.
    std::size_t length = std::min<std::size_t>(end - start, max);
    return text.substr(start, length);
}

std::size_t ListBoxTextLength(plat::HWnd listBox) {
    if (!listBox) return 0;
    auto count = plat::SendMessage(listBox, plat::Msg::ListGetCount);
    std::size_t total = 0;
    for (plat::LResult i = 0; i < count; ++i) {
        auto length =
            plat::SendMessage(listBox, plat::Msg::ListGetTextLen, static_cast<plat::WParam>(i));
        // Errors are reported as negative numbers, which would turn into huge sizes if added; a
        // negative count likewise runs no round of the loop.
        if (length > 0) total += static_cast<std::size_t>(length);
    }
    return total;
}

void FillCombo(plat::HWnd dlg, int id, const std::vector<std::string>& items) {
    plat::SendDlgItemMessage(dlg, id, plat::Msg::ComboResetContent);
    for (const auto& item : items)
        plat::SendDlgItemMessage(dlg, id, plat::Msg::ComboAddString, 0,
                                 reinterpret_cast<plat::LParam>(item.c_str()));
}

int ComboSelection(plat::HWnd dlg, int id) {
    return static_cast<int>(plat::SendDlgItemMessage(dlg, id, plat::Msg::ComboGetCurSel));
}

void SelectComboItem(plat::HWnd dlg, int id, int index) {
    plat::SendDlgItemMessage(dlg, id, plat::Msg::ComboSetCurSel, static_cast<plat::WParam>(index));
}

} // namespace qln
