#pragma once
// Helpers over controls: the selection of an edit control, the total text
// length of a list box, and the items and selection of a dialog's combo box.

#include "platform/user/window.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qln {

// The current selection of an edit control, at most `max` characters;
// nothing when the selection is empty.
std::optional<std::string> SelectedText(plat::HWnd edit, std::size_t max);

// The sum of the lengths of all items of a list box.
std::size_t ListBoxTextLength(plat::HWnd listBox);

// A dialog's combo box: its items replaced, its selected index (-1 for none), an index selected.
void FillCombo(plat::HWnd dlg, int id, const std::vector<std::string>& items);
int ComboSelection(plat::HWnd dlg, int id);
void SelectComboItem(plat::HWnd dlg, int id, int index);

} // namespace qln
