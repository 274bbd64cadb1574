#include "organizer/views/ui/event_forward_dialog.h"

#include "common/years.h"
#include "organizer/base/text.h"
#include "organizer/base/ui/edit_helpers.h"
#include "organizer/schedule/forwarding.h"
#include "organizer/views/day_select.h"
#include "organizer/views/event_forward.h"
#include "organizer/views/ui/day_select_window.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

constexpr int kEventForwardTemplate = 1001;

enum : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdMonth = 300,
    kIdYear = 301,
    kIdHour = 302,
    kIdMinutes = 303,
    kIdDateLine = 304,
    kIdTimeLine = 305,
    kIdGrid = 901,
};

struct EventForwardContext {
    std::vector<int> years;
    ForwardTarget target;
};

EventForwardContext* ContextOf(HWnd dlg) {
    return reinterpret_cast<EventForwardContext*>(plat::GetWindowData(dlg));
}

DaySelectState& Grid() {
    auto& shared = DaySelectGlobals();
    return shared.StateFor(kIdGrid, shared.taskView);
}

int ChosenHour(HWnd dlg) {
    return kForwardFirstHour + std::max(0, ComboSelection(dlg, kIdHour));
}

int ChosenMinutes(HWnd dlg) {
    return ComboSelection(dlg, kIdMinutes) == 1 ? 30 : 0;
}

void ShowLines(HWnd dlg) {
    const DaySelectState& grid = Grid();
    plat::SetDlgItemText(dlg, kIdDateLine, ForwardDateLine(grid.mon, grid.year, grid.day));
    plat::SetDlgItemText(dlg, kIdTimeLine, ForwardTimeLine(ChosenHour(dlg), ChosenMinutes(dlg)));
}

// Month and year chosen: the grid shows that month with the day kept in it.
void ShowMonth(HWnd dlg, const EventForwardContext& context, int mon, int yearCode) {
    DaySelectState& grid = Grid();
    SetDaySelectDay(grid, mon, yearCode, DayCutToMonth(yearCode, mon, grid.day));
    SelectComboItem(dlg, kIdMonth, mon);
    const auto year = std::find(context.years.begin(), context.years.end(), yearCode);
    if (year != context.years.end())
        SelectComboItem(dlg, kIdYear, static_cast<int>(year - context.years.begin()));
    plat::InvalidateRect(plat::GetDlgItem(dlg, kIdGrid), nullptr, true);
    ShowLines(dlg);
}

void Init(HWnd dlg, EventForwardContext& context) {
    DaySelectGlobals().multiDayMode = false;
    const TimeValue now = plat::Now();
    const DateYMD today = DateYMDOf(now);
    context.years = YearChoicesAround(today.year);
    std::vector<std::string> months, years, hours;
    for (int mon = 0; mon < 12; ++mon)
        months.push_back(MonthName(mon));
    for (int code : context.years)
        years.push_back(std::to_string(YearOfCode(code)));
    for (int hour = kForwardFirstHour; hour <= kForwardLastHour; ++hour)
        hours.push_back(std::to_string(hour));
    FillCombo(dlg, kIdMonth, months);
    FillCombo(dlg, kIdYear, years);
    FillCombo(dlg, kIdHour, hours);
    FillCombo(dlg, kIdMinutes, {"00", "30"});
    const int hour = std::clamp(LocalTimeOf(now).tm_hour, kForwardFirstHour, kForwardLastHour);
    SelectComboItem(dlg, kIdHour, hour - kForwardFirstHour);
    SelectComboItem(dlg, kIdMinutes, 0);
    Grid().day = today.day;
    ShowMonth(dlg, context, today.mon, today.year);
}

LResult Command(HWnd dlg, EventForwardContext& context, int id, unsigned code) {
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
    case kIdHour:
    case kIdMinutes:
        if (code == plat::CbnSelChange) ShowLines(dlg);
        return 1;
    case kIdGrid: // the grid keeps the picked day in its state
        ShowLines(dlg);
        return 1;
    case kIdOk:
        context.target.day = TimeOfDateYMD({static_cast<std::uint8_t>(grid.year),
                                            static_cast<std::uint8_t>(grid.mon),
                                            static_cast<std::uint8_t>(grid.day)});
        context.target.hour = ChosenHour(dlg);
        context.target.minutes = ChosenMinutes(dlg);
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

LResult EVENTFORWARDDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::InitDialog: {
        auto* context = reinterpret_cast<EventForwardContext*>(lp);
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

std::optional<ForwardTarget> RunEventForwardDialog(HWnd owner) {
    RegisterDaySelectClass();
    EventForwardContext context;
    if (plat::DialogBox(kEventForwardTemplate, owner, EVENTFORWARDDLGPROC,
                        reinterpret_cast<LParam>(&context)) != 1)
        return std::nullopt;
    return context.target;
}

} // namespace qln
