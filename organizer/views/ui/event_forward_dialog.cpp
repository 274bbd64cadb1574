/*
 * Asks for the day and time an event is forwarded to. RunEventForwardDialog keeps a context on its
 * stack and passes it through the dialog's creation parameter into the window data, where the
 * command handling finds it. Each change in the controls refreshes the date and time lines, but
 * the target is filled only on OK, and Cancel yields nothing.
 */
#include "organizer/views/ui/event_forward_dialog.h"

#include "organizer/base/ui/edit_helpers.h"
#include "organizer/views/day_select.h"
#include "organizer/views/event_forward.h"
#include "organizer/views/ui/day_select_window.h"
#include "organizer/views/ui/month_year_combos.h"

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
    kIdHour = 302,
    kIdMinutes = 303,
    kIdDateLine = 304,
    kIdTimeLine = 305,
    kIdGrid = 901,
};

struct EventForwardContext {
    MonthYearCombos combos{kIdGrid};
    ForwardTarget target;
};

// Null until InitDialog has stored the pointer, which is why the Command case checks it.
EventForwardContext* ContextOf(HWnd dlg) {
    return reinterpret_cast<EventForwardContext*>(plat::GetWindowData(dlg));
}

// A negative selection counts as the first item. Items run from hour 5, so item 3 means 8.
int ChosenHour(HWnd dlg) {
    return kForwardFirstHour + std::max(0, ComboSelection(dlg, kIdHour));
}

int ChosenMinutes(HWnd dlg) {
    return ComboSelection(dlg, kIdMinutes) == 1 ? 30 : 0;
}

void ShowLines(HWnd dlg, const EventForwardContext& context) {
    const DaySelectState& grid = context.combos.Grid();
    plat::SetDlgItemText(dlg, kIdDateLine, ForwardDateLine(grid.mon, grid.year, grid.day));
    plat::SetDlgItemText(dlg, kIdTimeLine, ForwardTimeLine(ChosenHour(dlg), ChosenMinutes(dlg)));
}

void Init(HWnd dlg, EventForwardContext& context) {
    // The mode is shared by all day grids; if another dialog left it on, clicks here would go into
    // the multi-day list and not reach this dialog.
    DaySelectGlobals().multiDayMode = false;
    const TimeValue now = plat::Now();
    std::vector<std::string> hours;
    for (int hour = kForwardFirstHour; hour <= kForwardLastHour; ++hour)
        hours.push_back(std::to_string(hour));
    FillCombo(dlg, kIdHour, hours);
    FillCombo(dlg, kIdMinutes, {"00", "30"});
    // At 3 o'clock this gives 5 and item 0; at 14:20 it gives 14 and item 9, with the minutes on
    // 00.
    const int hour = std::clamp(LocalTimeOf(now).tm_hour, kForwardFirstHour, kForwardLastHour);
    SelectComboItem(dlg, kIdHour, hour - kForwardFirstHour);
    SelectComboItem(dlg, kIdMinutes, 0);
    const DateYMD today = DateYMDOf(now);
    // Must come before ShowLines, which takes its date from the combos' grid state.
    context.combos.Fill(dlg, YearChoicesAround(today.year), today);
    ShowLines(dlg, context);
}

LResult Command(HWnd dlg, EventForwardContext& context, int id, unsigned code) {
    // The month and year combos get the first look at a command; when they take it, the date line
    // is renewed and nothing below runs.
    if (context.combos.Command(dlg, id, code)) {
        ShowLines(dlg, context);
        return 1;
    }
    switch (id) {
    case kIdHour:
    case kIdMinutes:
        if (code == plat::CbnSelChange) ShowLines(dlg, context);
        return 1;
    case kIdGrid: // the grid keeps the picked day in its state
        ShowLines(dlg, context);
        return 1;
    case kIdOk:
        context.target.day = context.combos.Day();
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
        // Stored before Init so that a command arriving while the controls are being filled
        // already finds its context.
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
    // The class must exist before the dialog creates its controls, or the grid could not be made.
    RegisterDaySelectClass();
    EventForwardContext context;
    // Any result other than the 1 from OK counts as no choice. The context outlives the dialog
    // because DialogBox returns only once it has closed.
    if (plat::DialogBox(kEventForwardTemplate, owner, EVENTFORWARDDLGPROC,
                        reinterpret_cast<LParam>(&context)) != 1)
        return std::nullopt;
    return context.target;
}

} // namespace qln
