// Window procedures of views whose subsystems are still to come: each answers
// with the default handling until its subsystem replaces it here.
#include "organizer/shell/ui/main_window.h"
#include "organizer/shell/ui/window_procs.h"

namespace qln {

#define QLN_PLACEHOLDER_PROC(name)                                                                 \
    LResult name(HWnd w, Msg msg, WParam wp, LParam lp) {                                          \
        return plat::DefWindowProc(w, msg, wp, lp);                                                \
    }

QLN_PLACEHOLDER_PROC(REPORTWNDPROC)
QLN_PLACEHOLDER_PROC(FONTSAMPLEWNDPROC)
QLN_PLACEHOLDER_PROC(FONTSELECTWNDPROC)
QLN_PLACEHOLDER_PROC(ALARMPAINTWNDPROC)

#undef QLN_PLACEHOLDER_PROC

// The icon strip: its class background is white, but the strip shows the
// main window's background, its pattern aligned with the main window's (the
// clock and the view buttons come with the at-a-glance views).
LResult ICONWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::EraseBackground && wp) {
        auto dc = reinterpret_cast<plat::HDC>(wp);
        HWnd parent = plat::GetParent(w);
        const plat::Point at =
            parent ? plat::ScreenToClient(parent, plat::ClientToScreen(w, {0, 0})) : plat::Point{};
        dc->SetBrushOrg({-at.x, -at.y});
        plat::FillWithBrush(dc, plat::GetClientRect(w), MainUi().display.mainBackground);
        return 1;
    }
    return plat::DefWindowProc(w, msg, wp, lp);
}

} // namespace qln
