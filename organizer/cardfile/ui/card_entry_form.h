#pragma once
// The "Card Data Entry" form (template 4) and the Add command that runs it.

#include "platform/user/dialog.h"

namespace qln {

inline constexpr int kEntryFormTemplate = 4;
inline constexpr int kEntryFirstLabel = 101; // 101-109
inline constexpr int kEntryFirstValue = 111; // 111-119
inline constexpr int kEntryScrollBar = 121;
inline constexpr int kEntryContinue = 1;
inline constexpr int kEntryDone = 2;

plat::LResult CARDENTRYFORM(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// Command 202: refused at 5000 cards (message 496); commits the front card and
// runs the form. True when the form ran.
bool RunAddCommand();

} // namespace qln
