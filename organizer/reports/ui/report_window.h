#pragma once
// The report window (class "REPORT"): REPORTWNDPROC paints the current
// report as a table in 1/1440-inch units, scrolls it by rows and columns,
// selects with the mouse, drags column borders and shows totals on double
// clicks. The report view's commands and the measuring context of reports
// live here too.

#include "organizer/reports/report_state.h"
#include "platform/user/window.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qln {

plat::LResult REPORTWNDPROC(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// The report device: the printer's information context through
// ReportState::printerContext, else the report window's DC (or, with no
// window, the screen's), set to one logical unit = 1/1440 inch. Released
// when it goes.
class ReportDeviceContext {
public:
    ReportDeviceContext() = default;
    ReportDeviceContext(ReportDeviceContext&& other) noexcept;
    ReportDeviceContext& operator=(ReportDeviceContext&&) = delete;
    ~ReportDeviceContext();
    plat::HDC operator->() const { return dc_; }
    plat::HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    friend ReportDeviceContext ReportDevice();
    std::unique_ptr<plat::DC> owned_;
    plat::HWnd window_ = nullptr;
    plat::HDC dc_ = nullptr;
};
ReportDeviceContext ReportDevice();

// Sets a DC to one logical unit = 1/1440 inch (anisotropic, y down).
void SetReportMapping(plat::HDC dc);

// WriteReportFile with the report device's font and the width of its "8";
// the window then shows the new report.
bool WriteBuiltReport(ReportBuild& build);

// What the report view's commands need from the shell.
struct ReportViewHooks {
    std::function<std::optional<std::string>()> askReportName; // the Open dialog ("*.RPT")
    std::function<void()> refreshCaption;
};

// Carries out a command of the report view (101, 102, 104, 111, 112, 333,
// 398, 399); false when it is none of them.
bool ReportViewCommand(unsigned command, plat::HWnd owner, const ReportViewHooks& hooks);

// Save As (the save dialog, 130 for an existing file, the copy); false when
// nothing was saved.
bool SaveReportAsCommand(plat::HWnd owner);

// Entering the report view: scroll ranges and positions.
void EnterReportView();

// The report window's handle (nullptr before it is created).
plat::HWnd ReportWindowHandle();

// Where the last paint put the table, in device pixels of the window.
struct ReportLayout {
    int tableTop = 0, headingBottom = 0, rowHeight = 0, numberWidth = 0;
    struct Column {
        int column, left, right;
    };
    std::vector<Column> columns; // the painted ones, from the first visible
};
ReportLayout PaintedReportLayout();

} // namespace qln
