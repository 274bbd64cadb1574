// The report view's commands and its two dialogs: the header (template 37,
// REPORTHEADDLG) and Save As (template 2135, RPTSAVEDLGPROC).
#include "organizer/base/commands.h"
#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/reports/report_numbers.h"
#include "organizer/reports/ui/report_window.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"
#include "platform/kernel/message_box.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialog.h"

#include <algorithm>

namespace qln {

// Declared here, outside the unnamed namespace and ahead of it, so that RunHeaderDialog can pass
// the procedure by name before its body appears.
plat::LResult REPORTHEADDLG(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult RPTSAVEDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

constexpr int kHeaderTemplate = 37;
constexpr int kSaveTemplate = 2135;
// The header dialog closes on its own button id, 38, because IdOk is taken there: it inserts a
// line break in the subtitles.
constexpr int kTitleEdit = 11, kSubtitlesEdit = 110, kHeaderOk = 38;
constexpr int kTitleLimit = 90, kSubtitlesLimit = 300;
constexpr int kSaveNameEdit = 11, kSaveDirectories = 12, kSaveDirectoryText = 10;
constexpr int kSaveNameLimit = 12;
constexpr const char* kReportPattern = "*.RPT";

// The handle is null before the window is created and again after it is destroyed; the call then
// does nothing, so commands need not check for a window.
void Repaint() {
    if (HWnd w = ReportWindowHandle()) plat::InvalidateRect(w, nullptr, true);
}

// Whether the save dialog's name may be taken: it starts with a letter or a digit.
bool NameStartsWell(std::string_view name) {
    if (name.empty()) return false;
    const char c = name.front();
    return (c > '@' && c < '{') || (c >= '0' && c <= '9');
}

// Lives on the stack of SaveReportAsCommand while the modal dialog runs. RPTSAVEDLGPROC gets its
// address with InitDialog and fills it only when the dialog is accepted.
struct SaveDialogContext {
    std::string name;      // as typed
    std::string directory; // shown in static 10
};

// Lists directories and drives without files. The pattern has no path here, so the listing starts
// at the current directory, and static 10 receives that directory's name.
void FillDirectories(HWnd dlg) {
    std::string pattern = std::string(kReportPattern);
    plat::DlgDirList(dlg, pattern, kSaveDirectories, kSaveDirectoryText,
                     plat::DirDirectory | plat::DirDrives | plat::DirExclusive);
}

void CopySelection(HWnd owner) {
    (void)owner;
    ReportState& s = Reports();
    if (!HasReport(s) || s.displayed == ReportDisplay::None || !s.selection.active) return;
    auto copy = ReportSelectionText(s);
    // Without a text the clipboard keeps what it held. A truncated text is different: the user is
    // told, and the part that was built is still copied.
    if (!copy) {
        ShowMessage(kIdsMemoryToRead, {}, plat::MbOk | plat::MbIconStop);
        return;
    }
    if (copy->truncated) ShowMessage(kIdsReportOver64K, {}, plat::MbOk | plat::MbIconStop);
    plat::SetClipboardText(copy->text);
}

// Command 398: the widths of the names in the field-name font, widened by
// every cell in the contents font, plus the width of "8" in the device's
// own font, in whole device pixels.
void FitColumnWidths() {
    ReportState& s = Reports();
    ReportDeviceContext device = ReportDevice();
    if (!device || !HasReport(s)) return;
    // Measured before any font is selected, because the padding is defined by the device's own
    // font and not by one of the report's.
    const int eight = device->GetTextExtent("8").cx;
    // A role whose stored font can't be decoded, or has no face name, falls back to the font
    // selected in the device at the moment of the call.
    auto fontOf = [&](FontRole role) {
        auto f = plat::DecodeLogFont(s.table.fonts[role]);
        return f && !f->face.empty() ? plat::Font::Create(*f) : device->CurrentFont();
    };
    std::vector<int> widths(s.table.columns.size(), 0);
    const int columns = ReportColumnCount(s);
    // The first font replaced is kept and put back on both ways out below. The device can be the
    // report window's own context, where a font left selected would stay for later users.
    plat::Font old = device->SelectObject(fontOf(kFieldNameFont));
    for (int c = 0; c < columns; ++c) {
        const std::string name = IsTotalColumn(s, c)
                                     ? std::string(kTotalColumnName)
                                     : s.table.columns[static_cast<std::size_t>(c)].name;
        widths[static_cast<std::size_t>(c)] = device->GetTextExtent(name).cx;
    }
    device->SelectObject(fontOf(kContentsFont));
    // Reads the text of every table row in one call. On failure the function leaves before
    // StoreColumnWidths, so the columns keep their earlier widths.
    auto texts = ReadReportRowTexts(s.path, s.table, 0, s.table.rows.size());
    if (!texts) {
        device->SelectObject(old);
        return;
    }
    const int rows = ReportRowCount(s);
    for (int r = 0; r < rows; ++r) {
        const auto i = static_cast<std::size_t>(r);
        // ReportRowCount can run past the rows that were read; such a row is measured with an
        // empty text, and ShownCell decides what it shows.
        const std::string_view text = i < texts->size() ? std::string_view((*texts)[i]) : "";
        for (int c = 0; c < columns; ++c) {
            int& width = widths[static_cast<std::size_t>(c)];
            width = std::max(width, device->GetTextExtent(ShownCell(s, r, c, text)).cx);
        }
    }
    device->SelectObject(old);
    for (int& width : widths) {
        // The width goes to device pixels and back, so that it ends on a pixel, with one pixel as
        // the least. At 96 dpi a pixel is 15 units: a sum of 3 units would be a fifth of a pixel
        // and becomes 15. Subtracting the converted origin leaves a length instead of a position.
        const plat::Point px = device->LPtoDP(plat::Point{width + eight, 0});
        const plat::Point origin = device->LPtoDP(plat::Point{0, 0});
        width = device->DPtoLP(plat::Point{origin.x + std::max(px.x - origin.x, 1), 0}).x -
                device->DPtoLP(origin).x;
    }
    StoreColumnWidths(s, widths);
}

void RunHeaderDialog(HWnd owner) {
    if (!HasReport(Reports())) return;
    // The dialog gives 1 only after StoreReportHeader has accepted the texts; Cancel gives 0 and
    // the window is left as painted.
    if (plat::DialogBox(kHeaderTemplate, owner, REPORTHEADDLG) == 1) Repaint();
}

void RefreshAfterOpen(const ReportViewHooks& hooks) {
    EnterReportView();
    // The hooks are optional, and calling an empty std::function throws, hence the test before
    // each use.
    if (hooks.refreshCaption) hooks.refreshCaption();
}

} // namespace

// Works directly on the current report: the fields are filled from its header, and they go back
// through StoreReportHeader only on button 38.
LResult REPORTHEADDLG(HWnd dlg, Msg msg, WParam wp, LParam) {
    switch (msg) {
    case Msg::InitDialog: {
        const HeaderFields f = HeaderFieldsOf(Reports().table.header);
        plat::SendDlgItemMessage(dlg, kTitleEdit, Msg::EditLimitText, kTitleLimit);
        plat::SendDlgItemMessage(dlg, kSubtitlesEdit, Msg::EditLimitText, kSubtitlesLimit);
        plat::SetDlgItemText(dlg, kTitleEdit, f.title);
        plat::SetDlgItemText(dlg, kSubtitlesEdit, f.subtitles);
        return 1;
    }
    case Msg::Command:
        switch (plat::LowWord(wp)) {
        case plat::IdOk: // Enter: a line break in the subtitles
            // The focus moves first, so Enter pressed in the title also continues in the
            // subtitles. The break replaces whatever is selected there, or goes in at the caret.
            plat::SetFocus(plat::GetDlgItem(dlg, kSubtitlesEdit));
            plat::SendDlgItemMessage(dlg, kSubtitlesEdit, Msg::EditReplaceSel, 0,
                                     reinterpret_cast<LParam>("\r\n"));
            return 1;
        case kHeaderOk:
            // If the header can't be stored the dialog stays open with the typed texts, and the
            // user can change them or cancel.
            if (StoreReportHeader(Reports(), plat::GetDlgItemText(dlg, kTitleEdit),
                                  plat::GetDlgItemText(dlg, kSubtitlesEdit)))
                plat::EndDialog(dlg, 1);
            return 1;
        case plat::IdCancel:
            plat::EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

LResult RPTSAVEDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::InitDialog:
        // Keeps the caller's SaveDialogContext address with the window, since later messages don't
        // carry it.
        plat::SetWindowData(dlg, lp);
        plat::SendDlgItemMessage(dlg, kSaveNameEdit, Msg::EditLimitText, kSaveNameLimit);
        plat::SetDlgItemText(dlg, kSaveNameEdit, kReportPattern);
        FillDirectories(dlg);
        // The starting text "*.RPT" begins with neither a letter nor a digit, so OK stays off
        // until an edit passes NameStartsWell.
        plat::EnableDlgItem(dlg, plat::IdOk, false);
        return 1;
    case Msg::Command: {
        const auto id = static_cast<int>(plat::LowWord(wp));
        const unsigned code = plat::HighWord(wp);
        auto& context = *reinterpret_cast<SaveDialogContext*>(plat::GetWindowData(dlg));
        if (id == kSaveNameEdit && code == plat::EnChange) {
            plat::EnableDlgItem(dlg, plat::IdOk,
                                NameStartsWell(plat::GetDlgItemText(dlg, kSaveNameEdit)));
            return 1;
        }
        if (id == kSaveDirectories && code == plat::LbnDblClk) {
            std::string chosen;
            // A chosen directory comes back with its trailing backslash, so the pattern can be
            // appended directly: "SUB\" gives "SUB\*.RPT". Listing it also updates static 10,
            // which is read as the target directory on OK.
            if (plat::DlgDirSelect(dlg, chosen, kSaveDirectories)) {
                std::string pattern = chosen + kReportPattern;
                plat::DlgDirList(dlg, pattern, kSaveDirectories, kSaveDirectoryText,
                                 plat::DirDirectory | plat::DirDrives | plat::DirExclusive);
            }
            return 1;
        }
        if (id == plat::IdOk && code == plat::BnClicked) {
            const std::string name = plat::GetDlgItemText(dlg, kSaveNameEdit);
            // The same test as on each edit, repeated on the text actually taken, so acceptance
            // does not depend on the button's state.
            if (!NameStartsWell(name)) return 1;
            context.name = name;
            context.directory = plat::GetDlgItemText(dlg, kSaveDirectoryText);
            plat::EndDialog(dlg, 1);
            return 1;
        }
        if (id == plat::IdCancel) {
            plat::EndDialog(dlg, 0);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// Returns true only when SaveReportAs succeeded. No report, Cancel and choosing the current file
// all give false, so a caller can't read false as an error.
bool SaveReportAsCommand(HWnd owner) {
    ReportState& s = Reports();
    if (!HasReport(s)) return false;
    for (;;) {
        // A new context for each round: after a refused overwrite the dialog starts again from the
        // pattern, not from the earlier name.
        SaveDialogContext context;
        if (plat::DialogBox(kSaveTemplate, owner, RPTSAVEDLGPROC,
                            reinterpret_cast<LParam>(&context)) != 1)
            return false;
        const std::string path = ReportSaveName(context.name, context.directory);
        // The current file under any spelling: nothing to do.
        if (plat::SameFile(path, s.path)) return false;
        // Refusing to overwrite leads back to the dialog instead of ending the command; only
        // Cancel there gives up.
        if (plat::FileExists(path) &&
            ShowMessage(kIdsFileExistedOverwrite, {}, plat::MbOkCancel | plat::MbIconQuestion) !=
                plat::IdOk)
            continue;
        return SaveReportAs(s, path);
    }
}

// The result tells whether the command belongs to the report view, not whether it had an effect:
// Copy without a selection still returns true.
bool ReportViewCommand(unsigned command, HWnd owner, const ReportViewHooks& hooks) {
    ReportState& s = Reports();
    auto offer = [owner, &s] { OfferToSaveReport(s, [owner] { SaveReportAsCommand(owner); }); };
    switch (command) {
    case CmdNew:
        // The offer has to come before ClearReport, while the report to be saved is still the
        // current one.
        offer();
        ClearReport(s);
        RefreshAfterOpen(hooks);
        return true;
    case CmdOpen: {
        offer();
        // A missing hook counts as no answer. In that case, or when OpenReport fails, neither the
        // view nor the caption is refreshed.
        auto name = hooks.askReportName ? hooks.askReportName() : std::nullopt;
        if (name && OpenReport(s, *name)) RefreshAfterOpen(hooks);
        return true;
    }
    case CmdSaveAs:
        if (SaveReportAsCommand(owner) && hooks.refreshCaption) hooks.refreshCaption();
        return true;
    case CmdTotal:
        if (HasReport(s) && s.displayed != ReportDisplay::None && ApplyTotals(s, TotalsAt::Corner))
            EnterReportView();
        return true;
    case CmdHeader:
        RunHeaderDialog(owner);
        return true;
    case CmdCopyToClipboard:
        CopySelection(owner);
        return true;
    case CmdAdjustColumnWidth:
        if (HasReport(s)) {
            FitColumnWidths();
            Repaint();
        }
        return true;
    case CmdFixedColumnWidth:
        if (HasReport(s)) {
            FixColumnWidths(s);
            Repaint();
        }
        return true;
    default:
        return false;
    }
}

} // namespace qln
