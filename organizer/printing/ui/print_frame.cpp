/*
 * Runs the life of a print job around the shared PrintJob() state. While the spooler works,
 * AbortProc lets the abort box's messages through, so a Cancel can set PrintAborted and
 * PrintNewPage then returns false; a spooler error sets errorFlag instead. EndPrintJob reads both
 * flags to decide whether the document is ended and whether the main window still has to be given
 * back.
 */
#include "organizer/printing/ui/print_frame.h"

#include "organizer/base/messages.h"
#include "organizer/base/shell_state.h"
#include "organizer/base/string_ids.h"
#include "organizer/cardfile/cardfile_state.h"
#include "organizer/printing/print_job.h"
#include "platform/kernel/string_table.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"
#include "platform/user/message_loop.h"

#include <string>

namespace qln {
namespace {

using plat::HWnd;
using plat::Msg;

// The part of the cardfile path after its last backslash or colon.
std::string CardfileFileName() {
    const std::string& path = Cardfile().store.cardfilePath;
    if (path.empty()) return plat::LoadString(kIdsUntitled);
    const std::size_t cut = path.find_last_of("\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Runs at every page step while the spooler works: the program's messages go
// on being handled, the abort box's among them.
bool AbortProc(int) {
    // Once the job is cancelled no more messages are handled, and the false result tells the
    // spooler to stop. The flag is read again afterwards because handling the messages can run the
    // Cancel branch of ABORTDLGPROC.
    if (!PrintJob().PrintAborted) plat::ProcessPendingMessages();
    return !PrintJob().PrintAborted;
}

void EnableMain(bool enable) {
    if (HWnd main = Shell().MainWindow) plat::EnableWindow(main, enable);
}

} // namespace

plat::LResult ABORTDLGPROC(HWnd dlg, Msg msg, plat::WParam, plat::LParam) {
    switch (msg) {
    case Msg::InitDialog:
        plat::SetDlgItemText(dlg, kAbortBoxDocument, CardfileFileName());
        if (plat::HMenu system = plat::GetSystemMenu(dlg))
            plat::EnableMenuItem(system, plat::ScClose, plat::MfByCommand | plat::MfGrayed);
        plat::SetFocus(dlg);
        return 0; // the focus is set
    case Msg::Command:
        PrintJob().PrintAborted = true;
        // The main window is enabled before the box is destroyed: Windows does not activate a
        // disabled window, so in the other order the focus could go to another program.
        EnableMain(true);
        plat::DestroyWindow(dlg);
        PrintJob().AbortBox = nullptr;
        return 1;
    default:
        return 0;
    }
}

std::unique_ptr<plat::PrinterDC> StartPrintJob() {
    const DeviceSetting device = ReadDefaultPrinter();
    if (device.name.empty()) {
        ShowWarning(kIdsCannotPrint);
        return nullptr;
    }
    std::unique_ptr<plat::PrinterDC> dc =
        plat::PrinterDC::Create(device.driver, device.name, device.port);
    if (!dc) {
        ShowWarning(kIdsCannotPrint);
        return nullptr;
    }
    PrintJobState& job = PrintJob();
    const plat::TextMetrics tm = dc->Dc().GetTextMetrics();
    // External leading is the extra gap the font asks for between lines, so the sum is the step
    // from one printed line to the next.
    job.PrintLineHeight = tm.height + tm.externalLeading;
    job.PrintCharWidth = tm.aveCharWidth;
    dc->SetAbortProc(AbortProc);
    HWnd main = Shell().MainWindow;
    const std::string title = main ? plat::GetWindowText(main) : std::string();
    if (dc->StartDoc(title) < 0) {
        dc.reset();
        ShowWarning(kIdsCannotPrint);
        return nullptr;
    }
    job.PrintAborted = false;
    job.errorFlag = false;
    job.AbortBox = plat::CreateDialog(kAbortBoxTemplate, main, ABORTDLGPROC);
    if (!job.AbortBox) {
        // Nothing may stay behind: the document goes, the window comes back.
        dc->AbortDoc();
        dc.reset();
        ShowWarning(kIdsCannotPrint);
        return nullptr;
    }
    // The window is disabled last, so none of the failing exits above leaves it disabled.
    EnableMain(false);
    return dc;
}

void EndPrintJob(std::unique_ptr<plat::PrinterDC> dc) {
    PrintJobState& job = PrintJob();
    // After a Cancel, ABORTDLGPROC has already enabled the window, destroyed the box and cleared
    // AbortBox, so only the device is left to drop.
    if (!job.PrintAborted) {
        if (!job.errorFlag && dc) {
            const int result = dc->EndDoc();
            if (result < 0) ReportPrintError(result);
        }
        EnableMain(true);
        if (job.AbortBox) plat::DestroyWindow(job.AbortBox);
        job.AbortBox = nullptr;
    }
    dc.reset();
}

bool PrintNewPage(plat::PrinterDC& dc) {
    const int result = dc.NewFrame();
    if (result < 0) {
        ReportPrintError(result);
        return false;
    }
    return !PrintJob().PrintAborted;
}

void ReportPrintError(int code) {
    // The flag is set even for a code that gets no message, so EndPrintJob leaves out EndDoc after
    // any failed page.
    PrintJob().errorFlag = true;
    if (const int id = PrintErrorMessage(code)) ShowWarning(id);
}

std::unique_ptr<plat::DC> CreatePrinterInformation() {
    const DeviceSetting device = ReadDefaultPrinter();
    return plat::CreatePrinterInformation(device.driver, device.name, device.port);
}

} // namespace qln
