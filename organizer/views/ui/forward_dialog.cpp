#include "organizer/views/ui/forward_dialog.h"

#include "common/years.h"
#include "organizer/base/settings.h"
#include "organizer/base/text.h"
#include "organizer/base/ui/edit_helpers.h"
#include "organizer/schedule/dates.h"
#include "organizer/views/day_select.h"
#include "organizer/views/ui/day_select_window.h"

#include <string>
#include <vector>

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

constexpr int kForwardTemplate = 1025;

enum : int {
    kIdForward = 1,
    kIdCancel = 2,
    kIdGrid = 110,
    kIdAutomatic = 130,
    kIdMonth = 300,
    kIdYear = 301,
};

struct ForwardContext {
    ForwardKind kind = ForwardKind::Calls;
    TimeValue opening = 0;
    std::vector<int> years;
    TimeValue target = 0; // the chosen day once "&Forward" closed the dialog
};

ForwardContext* ContextOf(HWnd dlg) {
    return reinterpret_cast<ForwardContext*>(plat::GetWindowData(dlg));
}

DaySelectState& Grid() {
    auto& shared = DaySelectGlobals();
    return shared.StateFor(kIdGrid, shared.taskView);
}

// Month and year chosen: the grid shows that month with the day kept in it.
void ShowMonth(HWnd dlg, ForwardContext& context, int mon, int yearCode) {
    DaySelectState& grid = Grid();
    SetDaySelectDay(grid, mon, yearCode, DayCutToMonth(yearCode, mon, grid.day));
    SelectComboItem(dlg, kIdMonth, mon);
    for (std::size_t i = 0; i < context.years.size(); ++i)
        if (context.years[i] == yearCode) SelectComboItem(dlg, kIdYear, static_cast<int>(i));
    plat::InvalidateRect(plat::GetDlgItem(dlg, kIdGrid), nullptr, true);
}

void Init(HWnd dlg, ForwardContext& context) {
    plat::SetWindowText(dlg, ForwardDialogCaption(plat::GetWindowText(dlg), context.kind));
    auto& shared = DaySelectGlobals();
    shared.multiDayMode = false;
    const DateYMD day = DateYMDOf(context.opening);
    context.years = YearChoicesAround(YearCodeOfTime(plat::Now()), {day.year});
    std::vector<std::string> months, years;
    for (int mon = 0; mon < 12; ++mon)
        months.push_back(MonthName(mon));
    for (int code : context.years)
        years.push_back(std::to_string(YearOfCode(code)));
    FillCombo(dlg, kIdMonth, months);
    FillCombo(dlg, kIdYear, years);
    Grid().day = day.day;
    ShowMonth(dlg, context, day.mon, day.year);
    const bool automatic =
        ReadSettingInt(context.kind == ForwardKind::Calls ? keys::AutoCallForward
                                                          : keys::AutoTaskForward) != 0;
    plat::CheckDlgButton(dlg, kIdAutomatic, automatic ? plat::Checked : plat::Unchecked);
}

LResult Command(HWnd dlg, ForwardContext& context, int id, unsigned code) {
    const DaySelectState& grid = Grid();
    switch (id) {
    case kIdMonth:
        if (code == plat::CbnSelChange && ComboSelection(dlg, kIdMonth) >= 0)
            ShowMonth(dlg, context, ComboSelection(dlg, kIdMonth), grid.year);
        return 1;
    case kIdYear: {
        const int index = ComboSelection(dlg, kIdYear);
        if (code == plat::CbnSelChange && index >= 0 &&
            static_cast<std::size_t>(index) < context.years.size())
            ShowMonth(dlg, context, grid.mon, context.years[static_cast<std::size_t>(index)]);
        return 1;
    }
    case kIdGrid: // the grid keeps the picked day in its state
        return 1;
    case kIdAutomatic:
        plat::CheckDlgButton(dlg, kIdAutomatic,
                             plat::IsDlgButtonChecked(dlg, kIdAutomatic) == plat::Checked
                                 ? plat::Unchecked
                                 : plat::Checked);
        return 1;
    case kIdForward:
        StoreAutoForwardSetting(context.kind,
                                plat::IsDlgButtonChecked(dlg, kIdAutomatic) == plat::Checked);
        context.target = TimeOfDateYMD({static_cast<std::uint8_t>(grid.year),
                                        static_cast<std::uint8_t>(grid.mon),
                                        static_cast<std::uint8_t>(grid.day)});
        plat::EndDialog(dlg, 1);
        return 1;
    case kIdCancel:
        plat::EndDialog(dlg, 0);
        return 1;
    default:
        return 0;
    }
}

} // namespace

LResult FORWARDDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::InitDialog: {
        auto* context = reinterpret_cast<ForwardContext*>(lp);
        plat::SetWindowData(dlg, reinterpret_cast<std::intptr_t>(context));
        Init(dlg, *context);
        return 1;
    }
    case Msg::Command:
        if (auto* context = ContextOf(dlg))
            return Command(dlg, *context, static_cast<int>(plat::LowWord(wp)), plat::HighWord(wp));
        return 0;
    default:
        return 0;
    }
}

int RunForwardDialog(HWnd owner, ScheduleDays& days, ForwardKind kind, const ForwardHooks& hooks) {
    TimeValue& current = kind == ForwardKind::Calls ? days.currentDay : days.taskDay;
    if (current == 0) current = plat::Now();
    RegisterDaySelectClass();
    ForwardContext context;
    context.kind = kind;
    context.opening = current;
    if (plat::DialogBox(kForwardTemplate, owner, FORWARDDLGPROC,
                        reinterpret_cast<LParam>(&context)) != 1)
        return -1;
    return ForwardCurrentDay(days, kind, context.target, hooks);
}

} // namespace qln
