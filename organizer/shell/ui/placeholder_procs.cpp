// Window procedures of views whose subsystems are still to come: each answers
// with the default handling until its subsystem replaces it here.
#include "organizer/shell/ui/main_window.h"
#include "organizer/shell/ui/window_procs.h"

namespace qln {

#define QLN_PLACEHOLDER_PROC(name)                                                                 \
    LResult name(HWnd w, Msg msg, WParam wp, LParam lp) {                                          \
        return plat::DefWindowProc(w, msg, wp, lp);                                                \
    }

QLN_PLACEHOLDER_PROC(FONTSAMPLEWNDPROC)
QLN_PLACEHOLDER_PROC(FONTSELECTWNDPROC)

#undef QLN_PLACEHOLDER_PROC

} // namespace qln
