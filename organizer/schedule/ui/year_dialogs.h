#pragma once
// The dialogs of year-file creation: "Create Calendar" (template 44) for the
// calendar (command 320) and, captioned "Create Call", for the calls (command
// 376); the "Creating" progress box (template 1023) with its "COMPLETION" bar.

#include "organizer/schedule/year_creation.h"
#include "platform/user/window.h"

#include <functional>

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

// Template 44's procedure; its creation parameter is a CreateYearsContext*.
struct CreateYearsContext {
    ScheduleDays* days = nullptr;
    YearFileKind kind = YearFileKind::Calendar;
    std::function<void(int yearCode)> created;  // drops the stored recurrences of a new year
    unsigned pauseMs = kCreatingPauseMs;
};
plat::LResult CREATEYEARSDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// Commands 320 and 376: runs dialog 44; 1 when it ended after creating, 0 on Cancel.
int CreateYearFiles(plat::HWnd owner, CreateYearsContext& context);

}  // namespace qln
