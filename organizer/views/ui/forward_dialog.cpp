/*
 * Asks for the day that unfinished calls or tasks go to, then forwards them there.
 * RunForwardDialog keeps a ForwardContext on its stack and passes it as the dialog's creation
 * parameter; FORWARDDLGPROC stores the pointer as window data so that later commands find it.
 * While the dialog is open the picked day lives in the shared day-select state, which the combos
 * and the grid both use, and it reaches the context only when the forward button closes the
 * dialog.
 */
#include "organizer/views/ui/forward_dialog.h"

#include "organizer/base/settings.h"
#include "organizer/base/ui/edit_helpers.h"
#include "organizer/schedule/dates.h"
#include "organizer/views/day_select.h"
#include "organizer/views/ui/day_select_window.h"
#include "organizer/views/ui/month_year_combos.h"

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
};

struct ForwardContext {
    ForwardKind kind = ForwardKind::Calls;
    TimeValue opening = 0;
    MonthYearCombos combos{kIdGrid};
    TimeValue target = 0; // the chosen day once "&Forward" closed the dialog
};

ForwardContext* ContextOf(HWnd dlg) {
    return reinterpret_cast<ForwardContext*>(plat::GetWindowData(dlg));
}

void Init(HWnd dlg, ForwardContext& context) {
    plat::SetWindowText(dlg, ForwardDialogCaption(plat::GetWindowText(dlg), context.kind));
    // Day-select flags are shared between dialogs, so a multi-day mode left on elsewhere has to be
    // cleared before this grid opens.
    DaySelectGlobals().multiDayMode = false;
    const DateYMD day = DateYMDOf(context.opening);
    context.combos.Fill(dlg, YearChoicesAround(YearCodeOfTime(plat::Now()), {day.year}), day);
    const bool automatic =
        ReadSettingInt(context.kind == ForwardKind::Calls ? keys::AutoCallForward
                                                          : keys::AutoTaskForward) != 0;
    plat::CheckDlgButton(dlg, kIdAutomatic, automatic ? plat::Checked : plat::Unchecked);
}

LResult Command(HWnd dlg, ForwardContext& context, int id, unsigned code) {
    if (context.combos.Command(dlg, id, code)) return 1;
    switch (id) {
    case kIdGrid: // the grid keeps the picked day in its state
        return 1;
    case kIdAutomatic:
        // The mark is flipped by hand, so the template's button must not be an auto check box,
        // which would flip it a second time.
        plat::CheckDlgButton(dlg, kIdAutomatic,
                             plat::IsDlgButtonChecked(dlg, kIdAutomatic) == plat::Checked
                                 ? plat::Unchecked
                                 : plat::Checked);
        return 1;
    case kIdForward:
        // Read while the controls still exist. Cancel skips this, so the stored setting changes
        // only on a forward.
        StoreAutoForwardSetting(context.kind,
                                plat::IsDlgButtonChecked(dlg, kIdAutomatic) == plat::Checked);
        context.target = context.combos.Day();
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
    // A reference into the caller's days: filling in today below stays there even when the dialog
    // is cancelled.
    TimeValue& current = kind == ForwardKind::Calls ? days.currentDay : days.taskDay;
    if (current == 0) current = plat::Now();
    RegisterDaySelectClass();
    ForwardContext context;
    context.kind = kind;
    context.opening = current;
    // The context may live on the stack because DialogBox returns only after the dialog has
    // closed.
    if (plat::DialogBox(kForwardTemplate, owner, FORWARDDLGPROC,
                        reinterpret_cast<LParam>(&context)) != 1)
        return -1;
    return ForwardCurrentDay(days, kind, context.target, hooks);
}

} // namespace qln
