#pragma once
// Message boxes built from the string table, with "%%" replaced by arguments.
// The box is owned by the window that has the focus and titled with the
// product caption (string 32).

#include <string>
#include <string_view>

namespace qln {

// Replaces the first "%%" of the text by the substitution; later markers stay.
std::string SubstituteFirst(std::string_view text, std::string_view substitution);

// Shows string `id` with its first "%%" replaced by `text`; returns the button.
int ShowMessage(int id, std::string_view text, unsigned style);

// The warning form: no text, a warning icon.
int ShowWarning(int id);

}  // namespace qln
