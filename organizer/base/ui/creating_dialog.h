#pragma once
// The "Creating" progress box (template 1023) with its "COMPLETION" bar, shown
// while year files are created and a cardfile is rewritten.

#include "organizer/base/progress_view.h"
#include "platform/gdi/dc.h"
#include "platform/user/window.h"

namespace qln {

// How long the progress box stays up after the last record, so that it is seen.
inline constexpr unsigned kCreatingPauseMs = 300;

// The "COMPLETION" bar: the part of its width given by the percentage in its
// window data (0-100) is filled; a raised 2-pixel frame goes round it.
plat::LResult COMPLETEWNDPROC(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp);
bool RegisterCompletionClass();
inline constexpr plat::Rgb kCompletionFill{0, 0, 128};

// Template 1023 as the progress view of a creation: a modeless box owned by `owner`.
class CreatingDialog : public CreationProgressView {
public:
    explicit CreatingDialog(plat::HWnd owner, unsigned pauseMs = kCreatingPauseMs)
        : owner_(owner), pauseMs_(pauseMs) {}
    ~CreatingDialog() override;
    CreatingDialog(const CreatingDialog&) = delete;
    CreatingDialog& operator=(const CreatingDialog&) = delete;

    void Open(std::string_view captionSuffix) override;
    void Report(int percent, std::string_view text) override;
    void Close() override;
    plat::HWnd Window() const { return dlg_; }

private:
    plat::HWnd owner_;
    unsigned pauseMs_;
    plat::HWnd dlg_ = nullptr;
};
plat::LResult CREATINGDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

} // namespace qln
