/*
 * Keeps a printer's paper, orientation, folder and resolution in the WIN.INI section of its name,
 * lets the user change them in a dialog and works out the page size from them. The dialog run
 * reads the stored set-up into a context on its stack, builds a template to suit the driver and
 * passes the context's address to the dialog procedure. OK checks the controls and copies them
 * into the context; only then is the set-up written back. The page size functions need no dialog
 * and work from any set-up passed to them.
 */
#include "platform/print/printer_setup.h"

#include "platform/kernel/char_case.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/resource_formats.h"

#include <QPageSize>
#include <array>
#include <utility>

namespace plat {
namespace {

struct PaperInfo {
    PaperSize paper;
    std::string_view key;   // its value in WIN.INI
    std::string_view label; // its line in the set-up dialog
    QPageSize::PageSizeId qt;
};

// The order must be that of PaperSize: FillDialog selects the combo line by the enum's number, and
// TakeChoices turns the line's index back into a paper through this table. A4, for example, is 2
// in both. A new paper needs its entry at the same place in each.
constexpr std::array<PaperInfo, 4> kPapers{{
    {PaperSize::Letter, "Letter", "Letter 8 1/2 x 11 in", QPageSize::Letter},
    {PaperSize::Legal, "Legal", "Legal 8 1/2 x 14 in", QPageSize::Legal},
    {PaperSize::A4, "A4", "A4 210 x 297 mm", QPageSize::A4},
    {PaperSize::Statement, "Statement", "Statement 5 1/2 x 8 1/2 in", QPageSize::Statement},
}};

// A value outside the table gives the first entry, Letter, so callers have a paper to work with in
// every case.
const PaperInfo& InfoOf(PaperSize paper) {
    for (const auto& p : kPapers)
        if (p.paper == paper) return p;
    return kPapers[0];
}

constexpr std::string_view kKeyPaper = "Paper";
constexpr std::string_view kKeyOrientation = "Orientation";
constexpr std::string_view kKeyResolution = "Resolution";
constexpr std::string_view kKeyDirectory = "Directory";
constexpr std::string_view kKeyPatternRects = "PatternRects";

// Decides in one place whether folder and resolution apply. Template, filling, reading back and
// saving must agree on it, or the dialog code would address controls that the template did not
// create.
bool IsPdf(std::string_view driver) {
    return EqualNoCase(driver, kPdfDriver);
}

QSize Oriented(QSize s, PaperOrientation o) {
    return o == PaperOrientation::Landscape ? s.transposed() : s;
}

// ---- the dialog ----

constexpr std::string_view kCommonTemplate =
    "caption \"Printer Setup\"\n"
    "font 8 \"Helv\"\n"
    "style sysmenu\n"
    "control static \"&Paper:\" -1 8 10 40 10\n"
    "control combobox \"\" 101 52 8 140 80 dropdownlist vscroll tabstop group\n"
    "control button \"Orientation\" -1 8 26 184 30 groupbox\n"
    "control button \"P&ortrait\" 110 16 38 70 12 autoradio tabstop group\n"
    "control button \"&Landscape\" 111 100 38 80 12 autoradio\n";
constexpr std::string_view kPdfTemplate =
    "control static \"&Folder:\" -1 8 66 40 10\n"
    "control edit \"\" 120 52 64 140 12 border tabstop autohscroll group\n"
    "control button \"Resolution\" -1 8 82 184 30 groupbox\n"
    "control button \"&300 dpi\" 130 16 94 70 12 autoradio tabstop group\n"
    "control button \"&600 dpi\" 131 100 94 70 12 autoradio\n";

struct SetupContext {
    std::string driver, name, port;
    PrinterSetup setup;
};

// The buttons go below the last group box: that ends at 26 + 30 = 56 in the common part, so they
// stand at 64; with the PDF rows it ends at 82 + 30 = 112, so they stand at 120. The dialog is 22
// units higher than that, 86 or 142.
DialogTemplate SetupTemplate(bool pdf) {
    std::string text(kCommonTemplate);
    const int buttonsAt = pdf ? 120 : 64;
    if (pdf) text += kPdfTemplate;
    text += "size 200 " + std::to_string(buttonsAt + 22) + "\n";
    text += "control button \"OK\" 1 46 " + std::to_string(buttonsAt) +
            " 48 14 default tabstop group\n";
    text += "control button \"Cancel\" 2 106 " + std::to_string(buttonsAt) + " 48 14 tabstop\n";
    return *ParseDialogTemplate(text).value;
}

// The title set here also serves as the caption of the folder message in TakeChoices.
void FillDialog(HWnd dlg, const SetupContext& c) {
    SetWindowText(dlg, c.name + " on " + c.port);
    for (const auto& p : kPapers)
        SendDlgItemMessage(dlg, kSetupPaper, Msg::ComboAddString, 0,
                           reinterpret_cast<LParam>(std::string(p.label).c_str()));
    // Works only because the lines were added in table order.
    SendDlgItemMessage(dlg, kSetupPaper, Msg::ComboSetCurSel, static_cast<WParam>(c.setup.paper));
    CheckRadioButton(dlg, kSetupPortrait, kSetupLandscape,
                     c.setup.orientation == PaperOrientation::Portrait ? kSetupPortrait
                                                                       : kSetupLandscape);
    if (!IsPdf(c.driver)) return;
    SetDlgItemText(dlg, kSetupDirectory, c.setup.directory);
    CheckRadioButton(dlg, kSetup300, kSetup600, c.setup.dpi == 600 ? kSetup600 : kSetup300);
}

// The dialog's choices into the context; false (and a message) when the
// folder is not a name the printer can write into.
bool TakeChoices(HWnd dlg, SetupContext& c) {
    // Works on a copy, so a refused folder leaves the context as it was, with no half-taken
    // choices.
    PrinterSetup s = c.setup;
    const auto paper = SendDlgItemMessage(dlg, kSetupPaper, Msg::ComboGetCurSel);
    // With no line selected the index is negative, and the paper from the stored set-up stays.
    if (paper >= 0 && paper < static_cast<LResult>(kPapers.size()))
        s.paper = kPapers[static_cast<std::size_t>(paper)].paper;
    s.orientation = IsDlgButtonChecked(dlg, kSetupLandscape) ? PaperOrientation::Landscape
                                                             : PaperOrientation::Portrait;
    if (IsPdf(c.driver)) {
        s.dpi = IsDlgButtonChecked(dlg, kSetup600) ? 600 : 300;
        const ResolvedPath folder = ResolveDosName(GetDlgItemText(dlg, kSetupDirectory));
        // Only an empty result, a bad drive or a bad name is refused; other errors from resolving
        // pass.
        if (folder.dosName.empty() || folder.error == FileError::InvalidDrive ||
            folder.error == FileError::BadName) {
            MessageBox(dlg, "The folder name is not valid.", GetWindowText(dlg),
                       MbOk | MbIconWarning);
            SetFocus(GetDlgItem(dlg, kSetupDirectory));
            return false;
        }
        // The resolved name is kept, not the text as typed.
        s.directory = folder.dosName;
    }
    c.setup = s;
    return true;
}

LResult SetupProc(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    auto* c = reinterpret_cast<SetupContext*>(GetWindowData(dlg));
    switch (msg) {
    case Msg::InitDialog:
        // The context comes only with this message; it is kept in the window data for the later
        // ones. Until then the pointer is null, which the command case checks.
        c = reinterpret_cast<SetupContext*>(lp);
        SetWindowData(dlg, reinterpret_cast<std::intptr_t>(c));
        FillDialog(dlg, *c);
        return 1;
    case Msg::Command:
        if (!c) return 0;
        switch (LowWord(wp)) {
        case IdOk:
            // A refused folder leaves the dialog open for another try, as EndDialog is not
            // reached.
            if (TakeChoices(dlg, *c)) EndDialog(dlg, 1);
            return 1;
        case IdCancel:
            EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

} // namespace

// Starts from the defaults of PrinterSetup and changes a field only for a value it recognises: an
// unknown paper stays Letter, and a resolution of 1200 stays 300.
PrinterSetup ReadPrinterSetup(std::string_view driver, std::string_view name) {
    PrinterSetup s;
    const std::string paper = ReadProfileString(name, kKeyPaper, "", 32);
    for (const auto& p : kPapers)
        if (EqualNoCase(paper, p.key)) s.paper = p.paper;
    if (EqualNoCase(ReadProfileString(name, kKeyOrientation, "", 32), "Landscape"))
        s.orientation = PaperOrientation::Landscape;
    if (!IsPdf(driver)) return s;
    if (ReadProfileInt(name, kKeyResolution, 300) == 600) s.dpi = 600;
    const std::string dir = ReadProfileString(name, kKeyDirectory, "", kMaxDosName + 1);
    if (!dir.empty()) s.directory = dir;
    // Any number but 0 turns the escape on. The dialog has no control for this key and
    // WritePrinterSetup does not write it, so an entry in WIN.INI outlasts a set-up change.
    s.patternRects = ReadProfileInt(name, kKeyPatternRects, 1) != 0;
    return s;
}

bool WritePrinterSetup(std::string_view driver, std::string_view name, const PrinterSetup& s) {
    // The first failed write stops the rest; keys written before it are not taken back.
    bool ok =
        WriteProfileString(name, kKeyPaper, InfoOf(s.paper).key) &&
        WriteProfileString(name, kKeyOrientation,
                           s.orientation == PaperOrientation::Landscape ? "Landscape" : "Portrait");
    if (ok && IsPdf(driver))
        ok = WriteProfileString(name, kKeyResolution, std::to_string(s.dpi)) &&
             WriteProfileString(name, kKeyDirectory, s.directory);
    return ok;
}

Size PagePixels(const PrinterSetup& s) {
    // From the size the paper is defined in (inches or millimetres), rounded.
    const QPageSize page(InfoOf(s.paper).qt);
    const QSizeF size = page.definitionSize();
    // Pixels per unit of the paper's own definition; anything but millimetres is taken as inches.
    // Letter at 300 dpi gives 8.5 x 300 = 2550 by 3300, A4 210 x 300 / 25.4 = 2480 by 3508.
    // Rounding comes before turning, so landscape is the exact swap.
    const double perUnit = page.definitionUnits() == QPageSize::Millimeter ? s.dpi / 25.4 : s.dpi;
    const QSize px = Oriented(
        QSize(qRound(size.width() * perUnit), qRound(size.height() * perUnit)), s.orientation);
    return {px.width(), px.height()};
}

// Rounded to whole millimetres, so Letter (215.9 x 279.4) gives 216 x 279; too coarse to derive
// pixels from, which PagePixels takes from the definition size instead.
Size PageMillimetres(const PrinterSetup& s) {
    const QSizeF mm = QPageSize(InfoOf(s.paper).qt).size(QPageSize::Millimeter);
    const QSize r = Oriented(QSize(qRound(mm.width()), qRound(mm.height())), s.orientation);
    return {r.width(), r.height()};
}

bool RunPrinterSetupDialog(HWnd owner, std::string_view driver, std::string_view name,
                           std::string_view port) {
    if (!EqualNoCase(driver, kPdfDriver) && !EqualNoCase(driver, kQueueDriver)) return false;
    SetupContext c{std::string(driver), std::string(name), std::string(port),
                   ReadPrinterSetup(driver, name)};
    const DialogTemplate tpl = SetupTemplate(IsPdf(driver));
    // The dialog is modal, so the context on this stack outlives it. Any result but the 1 of an
    // accepted OK leaves WIN.INI untouched.
    if (DialogBox(tpl, kPrinterSetupTemplate, owner, SetupProc, reinterpret_cast<LParam>(&c)) != 1)
        return false;
    // False here means the choices were accepted but could not be saved.
    return WritePrinterSetup(driver, name, c.setup);
}

} // namespace plat
