#pragma once
// Printer set-up (command 379): dialog 1032 lists every printer on every
// port, OK makes the chosen one the default printer, "&Setup..." opens the
// printer's own set-up.

#include "platform/user/window.h"

namespace qln {

inline constexpr int kPrinterSetupTemplate = 1032;
inline constexpr int kPrinterList = 200;
inline constexpr int kPrinterSetupButton = 101;

plat::LResult PRINTERSETUPDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// Runs dialog 1032; true when a printer was chosen.
bool PrinterSetupCommand(plat::HWnd owner);

} // namespace qln
