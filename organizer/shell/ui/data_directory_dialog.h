#pragma once
// The "Data Directory" dialog (template 59): asked for at start when the
// settings name no data directory.

#include "platform/user/window.h"

#include <optional>
#include <string>

namespace qln {

// The text of edit 11 on OK, nothing on Cancel.
std::optional<std::string> RunDataDirectoryDialog(plat::HWnd owner);

} // namespace qln
