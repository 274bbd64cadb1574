/*
 * Lets the user pick the default printer from a list box and stores the pick in WIN.INI. FillList
 * loads the list when the dialog opens; from then on the selected line's text is what counts, and
 * SelectedPrinter takes it apart again for OK, a double-click or the printer's own set-up. The
 * dialog ends with 1 only after ChooseSelected has written the setting, which PrinterSetupCommand
 * turns into true.
 */
#include "organizer/printing/ui/printer_setup_dialog.h"

#include "organizer/base/profile_access.h"
#include "organizer/base/string_ids.h"
#include "organizer/printing/print_job.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"
#include "platform/print/printer_setup.h"
#include "platform/user/dialog.h"

#include <optional>
#include <string>

namespace qln {
namespace {

using plat::HWnd;
using plat::Msg;

void EnableChoice(HWnd dlg, bool enable) {
    plat::EnableDlgItem(dlg, plat::IdOk, enable);
    plat::EnableDlgItem(dlg, kPrinterSetupButton, enable);
}

void FillList(HWnd dlg) {
    const PrinterNames names = ReadPrinterNames();
    // A full buffer only brings a warning; the complete names are still listed.
    if (names.truncated) {
        plat::MessageBoxRequest warning;
        warning.owner = dlg;
        warning.text = plat::LoadString(kIdsTooManyPrinters);
        warning.style = plat::MbOk | plat::MbIconWarning;
        warning.stringId = kIdsTooManyPrinters;
        plat::MessageBox(warning);
    }
    const std::vector<PrinterEntry> entries = ReadPrinterEntries(names.names);
    for (const PrinterEntry& e : entries)
        plat::SendDlgItemMessage(dlg, kPrinterList, Msg::ListAddString, 0,
                                 reinterpret_cast<plat::LParam>(e.text.c_str()));
    // The index in entries serves as the list index, so the list must keep its lines in the order
    // of adding. With -1 the message clears the selection, and OK and Setup are disabled.
    const int current = CurrentEntry(entries, ReadDefaultPrinter());
    plat::SendDlgItemMessage(dlg, kPrinterList, Msg::ListSetCurSel,
                             static_cast<plat::WParam>(current));
    EnableChoice(dlg, current >= 0);
}

// The selected line taken apart, with the printer's driver.
struct Selected {
    EntryChoice choice;
    std::string driver;
};

// The driver is not part of the line, so it is read again from [devices] under the name cut out of
// the text. With no line selected the result is empty.
std::optional<Selected> SelectedPrinter(HWnd dlg) {
    const auto index = plat::SendDlgItemMessage(dlg, kPrinterList, Msg::ListGetCurSel);
    if (index < 0) return std::nullopt;
    std::string text;
    plat::SendDlgItemMessage(dlg, kPrinterList, Msg::ListGetText, static_cast<plat::WParam>(index),
                             reinterpret_cast<plat::LParam>(&text));
    Selected s;
    s.choice = ChoiceOfEntry(text);
    s.driver = DriverOfDevicesValue(
        profile::ReadWinIni("devices", s.choice.name, "", kDevicesValueBuffer));
    return s;
}

void ChooseSelected(HWnd dlg) {
    const std::optional<Selected> s = SelectedPrinter(dlg);
    if (!s) return;
    const std::string windows = plat::LoadString(kIdsWinIniWindows);
    profile::WriteWinIni(windows, plat::LoadString(kIdsWinIniDevice),
                         DeviceValue(s->choice, s->driver));
    // The broadcast follows the write so that programs which read WIN.INI in answer to it find the
    // new printer.
    plat::BroadcastWinIniChange(windows.c_str());
    plat::EndDialog(dlg, 1);
}

} // namespace

plat::LResult PRINTERSETUPDLGPROC(HWnd dlg, Msg msg, plat::WParam wp, plat::LParam) {
    switch (msg) {
    case Msg::InitDialog:
        FillList(dlg);
        return 1;
    case Msg::Command:
        switch (plat::LowWord(wp)) {
        case plat::IdOk:
            ChooseSelected(dlg);
            return 1;
        case plat::IdCancel:
            plat::EndDialog(dlg, 0);
            return 1;
        case kPrinterSetupButton:
            if (const std::optional<Selected> s = SelectedPrinter(dlg))
                plat::RunPrinterSetupDialog(dlg, s->driver, s->choice.name, s->choice.port);
            return 1;
        case kPrinterList:
            if (plat::HighWord(wp) == plat::LbnSelChange)
                EnableChoice(dlg,
                             plat::SendDlgItemMessage(dlg, kPrinterList, Msg::ListGetCurSel) >= 0);
            else if (plat::HighWord(wp) == plat::LbnDblClk)
                ChooseSelected(dlg);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

bool PrinterSetupCommand(HWnd owner) {
    // A cancel ends the dialog with 0; the comparison makes that and any result other than 1 count
    // as no choice.
    return plat::DialogBox(kPrinterSetupTemplate, owner, PRINTERSETUPDLGPROC) == 1;
}

} // namespace qln
