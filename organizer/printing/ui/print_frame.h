#pragma once
// The print-job frame every printing operation runs in: StartPrintJob opens
// the default printer and starts the document under the main window's title,
// with the abort box up and the main window disabled; each page ends through
// PrintNewPage; EndPrintJob ends the document (unless the job was cancelled
// or failed) and gives the window back.

#include "platform/gdi/dc.h"
#include "platform/print/printer.h"
#include "platform/user/window.h"

#include <memory>

namespace qln {

// Template of the abort box; its control 11 shows the cardfile's name.
inline constexpr int kAbortBoxTemplate = 9;
inline constexpr int kAbortBoxDocument = 11;

// The default printer with its document started; nullptr after message 99.
std::unique_ptr<plat::PrinterDC> StartPrintJob();

// Ends a job that started, also after an error or a cancel.
void EndPrintJob(std::unique_ptr<plat::PrinterDC> dc);

// The page step of every printing operation: ends the page; false when
// printing stops (a spooler error, reported, or Cancel in the abort box).
bool PrintNewPage(plat::PrinterDC& dc);

// Sets the error flag and shows 114, 115 or 99 for a result not yet reported.
void ReportPrintError(int code);

// The abort box: Cancel (any command) stops the job.
plat::LResult ABORTDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// An information context of the default printer (its caps and its font, no
// drawing), for measuring a printout before its job starts; nullptr when no
// printer of a built-in driver is set up.
std::unique_ptr<plat::DC> CreatePrinterInformation();

} // namespace qln
