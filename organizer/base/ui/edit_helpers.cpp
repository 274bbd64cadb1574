#include "organizer/base/ui/edit_helpers.h"

namespace qln {

std::optional<std::string> SelectedText(plat::HWnd edit, std::size_t max) {
    if (!edit) return std::nullopt;
    unsigned start = 0, end = 0;
    plat::SendMessage(edit, plat::Msg::EditGetSel, reinterpret_cast<plat::WParam>(&start),
                      reinterpret_cast<plat::LParam>(&end));
    if (end <= start) return std::nullopt;
    std::string text = plat::GetWindowText(edit);
    if (start >= text.size()) return std::nullopt;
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
        if (length > 0) total += static_cast<std::size_t>(length);
    }
    return total;
}

} // namespace qln
