/*
 * Runs the modal dialog that asks for a first year and a number of years, and hands both texts to
 * CreateYearsFromDialog. CreateYearFiles passes the address of its context as the creation
 * parameter. The procedure stores it in the window data at InitDialog and reads it back for later
 * messages, so the context must outlive the dialog.
 */
#include "organizer/schedule/ui/year_dialogs.h"

#include "organizer/base/string_ids.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"
#include "platform/user/dialog.h"
#include "platform/user/message_loop.h"

#include <algorithm>

namespace qln {
namespace {

constexpr int kTemplateCreateYears = 44;
constexpr int kYearField = 100;
constexpr int kCountField = 101;

} // namespace

plat::LResult CREATEYEARSDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp) {
    auto* context = reinterpret_cast<CreateYearsContext*>(plat::GetWindowData(dlg));
    switch (msg) {
    case plat::Msg::InitDialog: {
        context = reinterpret_cast<CreateYearsContext*>(lp);
        plat::SetWindowData(dlg, lp);
        if (context)
            plat::SetWindowText(dlg, CreateYearsCaption(plat::GetWindowText(dlg), context->kind));
        const CreateYearsDefaults defaults = CreateYearsDialogDefaults(plat::Now());
        plat::SetDlgItemText(dlg, kYearField, defaults.year);
        plat::SetDlgItemText(dlg, kCountField, defaults.count);
        return 1;
    }
    case plat::Msg::Command:
        switch (plat::LowWord(wp)) {
        case plat::IdOk: {
            // With no days to create in, the press counts as handled and the dialog stays up.
            if (!context || !context->days) return 1;
            CreatingDialog progress(dlg, context->pauseMs);
            const auto outcome = CreateYearsFromDialog(
                *context->days, context->kind, plat::GetDlgItemText(dlg, kYearField),
                plat::GetDlgItemText(dlg, kCountField), &progress, context->created);
            // On KeepOpen the typed texts stay in their fields for correction; the 1 passed here
            // becomes the result of DialogBox.
            if (outcome == CreateYearsOutcome::Close) plat::EndDialog(dlg, 1);
            return 1;
        }
        case plat::IdCancel:
            plat::EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

int CreateYearFiles(plat::HWnd owner, CreateYearsContext& context) {
    const int result = plat::DialogBox(kTemplateCreateYears, owner, CREATEYEARSDLGPROC,
                                       reinterpret_cast<plat::LParam>(&context));
    // Cancel ends the dialog with 0, and a negative result is folded into 0 too.
    return result > 0 ? 1 : 0;
}

} // namespace qln
