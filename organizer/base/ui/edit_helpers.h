#pragma once
// Text helpers that read controls: the selection of an edit control and the
// total text length of a list box.

#include "platform/user/window.h"

#include <cstddef>
#include <optional>
#include <string>

namespace qln {

// The current selection of an edit control, at most `max` characters;
// nothing when the selection is empty.
std::optional<std::string> SelectedText(plat::HWnd edit, std::size_t max);

// The sum of the lengths of all items of a list box.
std::size_t ListBoxTextLength(plat::HWnd listBox);

} // namespace qln
