/*
 * Shows the progress of a creation in a modeless box and paints its percentage bar. Report puts
 * the percentage into the bar's window data and forces a repaint, and COMPLETEWNDPROC reads it
 * back from there. Close keeps the box up for a short pause, whose end the dialog procedure marks
 * in the dialog's own window data. The bar's class has to be registered before Open creates the
 * box.
 */
#include "organizer/base/ui/creating_dialog.h"

#include "organizer/base/string_ids.h"
#include "platform/kernel/string_table.h"
#include "platform/user/dialog.h"
#include "platform/user/message_loop.h"

namespace qln {
namespace {

constexpr int kTemplateCreating = 1023;
constexpr int kProgressText = 120;
constexpr int kProgressBar = 130;
constexpr unsigned kPauseTimer = 1;
constexpr std::intptr_t kPauseOver = 1;

void FrameRaised(plat::DC& dc, const plat::Rect& r) {
    const plat::Pen light = plat::Pen::Create(plat::PenStyle::Solid, 0, plat::colors::kWhite);
    const plat::Pen dark = plat::Pen::Create(plat::PenStyle::Solid, 0, plat::colors::kGray);
    for (int i = 0; i < 2; ++i) {
        const plat::Rect e{r.left + i, r.top + i, r.right - i, r.bottom - i};
        // The pen found in the DC goes back at the end of each round. Both line runs form one
        // path: light up the left side and along the top, then dark down the right side and back
        // along the bottom.
        const plat::Pen old = dc.SelectObject(light);
        dc.MoveTo({e.left, e.bottom - 1});
        dc.LineTo({e.left, e.top});
        dc.LineTo({e.right - 1, e.top});
        dc.SelectObject(dark);
        dc.LineTo({e.right - 1, e.bottom - 1});
        dc.LineTo({e.left, e.bottom - 1});
        dc.SelectObject(old);
    }
}

} // namespace

plat::LResult COMPLETEWNDPROC(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp) {
    if (msg != plat::Msg::Paint) return plat::DefWindowProc(w, msg, wp, lp);
    plat::PaintStruct ps;
    plat::HDC dc = plat::BeginPaint(w, ps);
    const plat::Rect r = plat::GetClientRect(w);
    // Clamped so that stray window data cannot make the fill leave the frame; with 196 pixels
    // inside, 50 percent fills 98.
    const int percent = static_cast<int>(std::clamp<std::intptr_t>(plat::GetWindowData(w), 0, 100));
    const plat::Rect inside{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    dc->FillRect(inside, plat::Brush::Solid(plat::colors::kWhite));
    if (!inside.IsEmpty() && percent > 0)
        dc->FillRect(
            {inside.left, inside.top, inside.left + inside.Width() * percent / 100, inside.bottom},
            plat::Brush::Solid(kCompletionFill));
    FrameRaised(*dc, r);
    plat::EndPaint(w, ps);
    return 0;
}

bool RegisterCompletionClass() {
    plat::WindowClass cls;
    cls.name = plat::LoadString(kIdsClassCompletion);
    cls.proc = COMPLETEWNDPROC;
    // The fill depends on the width, so a change of size must repaint the whole bar.
    cls.style = plat::CsVRedraw | plat::CsHRedraw;
    cls.background = QBrush(Qt::white);
    return plat::RegisterClass(cls);
}

plat::LResult CREATINGDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam) {
    switch (msg) {
    case plat::Msg::InitDialog:
        return 1;
    case plat::Msg::Timer:
        if (wp == kPauseTimer) {
            // A timer keeps firing until it is killed, and one tick is enough. The mark is set
            // before the wake, so that the loop in Close finds its condition met.
            plat::KillTimer(dlg, kPauseTimer);
            plat::SetWindowData(dlg, kPauseOver);
            plat::WakeLoop();
        }
        return 1;
    default:
        return 0;
    }
}

CreatingDialog::~CreatingDialog() {
    if (dlg_) plat::DestroyWindow(dlg_);
}

void CreatingDialog::Open(std::string_view captionSuffix) {
    if (dlg_) plat::DestroyWindow(dlg_);
    dlg_ = plat::CreateDialog(kTemplateCreating, owner_, CREATINGDLGPROC);
    // Without a box, Report and Close do nothing, so the creation can run on unseen.
    if (!dlg_) return;
    plat::SetWindowText(dlg_, plat::GetWindowText(dlg_) + std::string(captionSuffix));
    plat::ShowWindow(dlg_, plat::SwShow);
    plat::UpdateWindow(dlg_);
}

void CreatingDialog::Report(int percent, std::string_view text) {
    if (!dlg_) return;
    plat::SetDlgItemText(dlg_, kProgressText, text);
    if (plat::HWnd bar = plat::GetDlgItem(dlg_, kProgressBar)) {
        plat::SetWindowData(bar, percent);
        plat::InvalidateRect(bar, nullptr, true);
        plat::UpdateWindow(bar);
    }
    // Lets the program handle its messages during the work, so other handlers may run before
    // Report returns.
    plat::ProcessPendingMessages();
}

void CreatingDialog::Close() {
    if (!dlg_) return;
    if (pauseMs_ > 0) {
        plat::SetWindowData(dlg_, 0);
        plat::SetTimer(dlg_, kPauseTimer, pauseMs_);
        const plat::HWnd dlg = dlg_;
        // The box may be destroyed while the loop runs, which ends the wait too; hence the second
        // IsWindow test before destroying it.
        plat::RunModalLoop(
            [dlg] { return !plat::IsWindow(dlg) || plat::GetWindowData(dlg) == kPauseOver; });
    }
    if (plat::IsWindow(dlg_)) plat::DestroyWindow(dlg_);
    dlg_ = nullptr;
}

} // namespace qln
