#pragma once
// The cardfile's file dialogs and commands: the Open dialog (template 1), the
// "Save Cardfile As" dialog (template 2), the About box (template 8), and the
// commands New (101), Open (102), Save (103), Save As (104) and About (8887)
// over the card store.

#include "platform/user/window.h"

#include <optional>
#include <string>

namespace qln {

// What the Open dialog starts from and gives back.
struct OpenDialogContext {
    std::string pattern = "*.CRD";    // "*.RPT" in the report view
    std::string extension = ".CRD";   // added to a name without one
    std::optional<std::string> name;  // set by OK: the upper-case name
};

// What the Save As dialog starts from and gives back.
struct SaveAsDialogContext {
    std::string cardfilePath;         // empty for an untitled store
    std::optional<std::string> name;  // set by OK: the name as typed, with ".CRD"
};

plat::LResult FNOPEN(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult FNSAVEAS(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult FNABOUT(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// Puts the Save As dialog behind the store's question for a name.
void InstallCardStoreDialogs();

bool NewCardfileCommand(plat::HWnd owner);     // 101; in the cardfile view Define Cardfile follows (206)
bool OpenCardfileCommand(plat::HWnd owner);    // 102
bool SaveCardfileCommand(plat::HWnd owner, bool saveAs);  // 103, 104
void AboutBoxCommand(plat::HWnd owner);   // 8887

}  // namespace qln
