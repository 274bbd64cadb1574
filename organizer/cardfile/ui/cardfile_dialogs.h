#pragma once
// The cardfile's file dialogs: the Open dialog (template 1) with the Open
// command (102), and the "Save Cardfile As" dialog (template 2) that Save and
// Save As (103, 104) reach through the card store's question for a name.

#include "platform/user/window.h"

#include <optional>
#include <string>

namespace qln {

// What the Open dialog starts from and gives back.
struct OpenDialogContext {
    std::string pattern = "*.CRD";   // "*.RPT" in the report view
    std::string extension = ".CRD";  // added to a name without one
    std::optional<std::string> name; // set by OK: the upper-case name
};

// What the Save As dialog starts from and gives back.
struct SaveAsDialogContext {
    std::string cardfilePath;        // empty for an untitled store
    std::optional<std::string> name; // set by OK: the name as typed, with ".CRD"
};

plat::LResult FNOPEN(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult FNSAVEAS(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// Puts the Save As dialog behind the store's question for a name.
void InstallCardStoreDialogs();

// Command 102: "Save current changes", the dialog, the cardfile opened and
// added to the recent cardfiles.
bool OpenCardfileCommand(plat::HWnd owner);

} // namespace qln
