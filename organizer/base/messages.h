#pragma once
// Message boxes built from the string table, with "%%" replaced by arguments.
// The box is owned by the window that has the focus and titled with the
// product caption (string 32).

#include "platform/kernel/handles.h"

#include <string>
#include <string_view>

namespace qln {

// Replaces the first "%%" of the text by the substitution; later markers stay.
std::string SubstituteFirst(std::string_view text, std::string_view substitution);

// Shows string `id` with its first "%%" replaced by `text`; returns the button.
int ShowMessage(int id, std::string_view text, unsigned style);

// The warning form: no text, a warning icon.
int ShowWarning(int id);

// Replaces the "%%" markers from left to right by the TAB-separated items of
// `list` (each at most 120 characters); stops at the first empty item or when
// the list is used up.
std::string SubstituteList(std::string_view text, std::string_view list);

// Shows string `id` with its markers replaced by the items of `list`, owned
// by the main window.
int ShowMessageList(int id, std::string_view list, unsigned style);

// The report form: string `id` (at most 127 characters) under the caption
// (at most 18), owned by `owner` or, when none, the window with the focus.
int ShowReportMessage(plat::HWnd owner, int id, unsigned style);

// The report warning form: the focus window as owner, a warning icon.
int ShowReportWarning(int id);

} // namespace qln
