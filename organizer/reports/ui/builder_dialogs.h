#pragma once
// The Report menu's builds: the dialogs of the six reports (FNREPORTDLG,
// CALLSRPTDLGPROC, CALRPTDLGPROC, TASKRPTDLGPROC, GLOBALRPTDLGPROC,
// HISTRPTDLGPROC) and the commands 335 and 1501-1505 that run them and build.

#include "platform/user/window.h"

#include <functional>

namespace qln {

plat::LResult FNREPORTDLG(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult CALLSRPTDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult CALRPTDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult TASKRPTDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult GLOBALRPTDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult HISTRPTDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// What a build needs done by the views before it reads the files.
struct ReportBuildHooks {
    std::function<void()> saveAs;          // Save As of the unsaved report
    std::function<void()> writeBackDays;   // the views write their current days back
    std::function<bool()> commitFrontCard; // the card window's text into the front card
};

// Commands 335 and 1501-1505: offer to save the unsaved report, the
// dialog, and on OK the build into the scratch report, which the view then
// shows. A build that fails or finds nothing leaves no report. False when
// the command is none of them.
bool ReportBuildCommand(unsigned command, plat::HWnd owner, const ReportBuildHooks& hooks);

} // namespace qln
