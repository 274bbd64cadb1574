/*
 * Runs the modal dialog that edits a list of predefined texts, for events or, in task mode, for
 * tasks. RunPredefinedSetup commits pending calendar rows, builds a SetupContext on its own stack
 * and passes its address through DialogBox; the procedure keeps that pointer in the window data
 * and hands commands to Command. Command gives the edit text and the list selection to
 * PredefinedSetup, and Answer turns the returned SetupResult into a refilled list, a beep or a
 * message. A list-box index is used directly as an index into setup.Items().
 */
#include "organizer/views/ui/predefined_dialog.h"

#include "organizer/base/data_directory.h"
#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/schedule/schedule_state.h"
#include "organizer/views/predefined_setup.h"
#include "platform/kernel/message_box.h"
#include "platform/user/dialog.h"

#include <string>

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

constexpr int kSetupTemplate = 30;

enum : int {
    // Id 2 is the standard cancel id of Windows dialogs, so under standard dialog handling Esc
    // ends this dialog like the button, with result 1.
    kIdOk = 2,
    kIdSelection = 11,
    kIdList = 45,
    kIdAdd = 110,
    kIdChange = 120,
    kIdDelete = 130,
};

struct SetupContext {
    PredefinedSetup setup;
    bool taskMode = false;
};

void FillList(HWnd dlg, const PredefinedSetup& setup) {
    plat::SendDlgItemMessage(dlg, kIdList, Msg::ListResetContent);
    for (const std::string& item : setup.Items())
        plat::SendDlgItemMessage(dlg, kIdList, Msg::ListAddString, 0,
                                 reinterpret_cast<LParam>(item.c_str()));
}

int SelectedItem(HWnd dlg) {
    return static_cast<int>(plat::SendDlgItemMessage(dlg, kIdList, Msg::ListGetCurSel));
}

// Only Changed touches the list box. Refilling drops the selection, so a caller that wants a row
// selected again passes its index; -1 leaves none selected.
void Answer(HWnd dlg, const PredefinedSetup& setup, SetupResult result, int select) {
    switch (result) {
    case SetupResult::Changed:
        FillList(dlg, setup);
        if (select >= 0)
            plat::SendDlgItemMessage(dlg, kIdList, Msg::ListSetCurSel, static_cast<WParam>(select));
        break;
    case SetupResult::Beep:
        plat::Beep();
        break;
    case SetupResult::OddBackslashes:
        ShowMessage(kIdsEvenBackslashes, {}, plat::MbOk | plat::MbIconStop);
        break;
    case SetupResult::Nothing:
        break;
    }
}

void Init(HWnd dlg, const SetupContext& context) {
    if (context.taskMode) {
        // The word after the caption's first blank names what is set up.
        std::string caption = plat::GetWindowText(dlg);
        // With the caption "Edit Event Texts", from is 4 and to is 10, so the five characters
        // between them become "Task". Without a second blank the replacement runs to the end;
        // without a first the caption stays as it is.
        const std::size_t from = caption.find(' ');
        if (from != std::string::npos) {
            const std::size_t to = caption.find(' ', from + 1);
            caption.replace(from + 1, (to == std::string::npos ? caption.size() : to) - from - 1,
                            "Task");
            plat::SetWindowText(dlg, caption);
        }
    }
    plat::SendDlgItemMessage(dlg, kIdSelection, Msg::EditLimitText, kPredefinedEditMax);
    FillList(dlg, context.setup);
}

LResult Command(HWnd dlg, SetupContext& context, int id, unsigned code) {
    PredefinedSetup& setup = context.setup;
    switch (id) {
    case kIdList:
        if (code == plat::LbnSelChange) {
            // The index is -1 when no row is selected, hence the range check before it is used on
            // Items().
            const int index = SelectedItem(dlg);
            if (index >= 0 && index < static_cast<int>(setup.Items().size()))
                plat::SetDlgItemText(dlg, kIdSelection,
                                     setup.Items()[static_cast<std::size_t>(index)]);
        }
        return 1;
    case kIdAdd:
        Answer(dlg, setup, setup.Add(plat::GetDlgItemText(dlg, kIdSelection)), -1);
        return 1;
    case kIdChange: {
        const int index = SelectedItem(dlg);
        // The index is read before Answer empties the list box, then used again to reselect the
        // changed row.
        Answer(dlg, setup, setup.Change(index, plat::GetDlgItemText(dlg, kIdSelection)), index);
        return 1;
    }
    case kIdDelete:
        Answer(dlg, setup, setup.Delete(SelectedItem(dlg)), -1);
        return 1;
    case kIdOk:
        plat::EndDialog(dlg, 1);
        return 1;
    default:
        return 0;
    }
}

LResult PREDEFINEDSETUPDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    auto* context = reinterpret_cast<SetupContext*>(plat::GetWindowData(dlg));
    switch (msg) {
    case Msg::InitDialog:
        context = reinterpret_cast<SetupContext*>(lp);
        plat::SetWindowData(dlg, reinterpret_cast<std::intptr_t>(context));
        Init(dlg, *context);
        return 1;
    case Msg::Command:
        // Messages can arrive before InitDialog has stored the context, while the window data is
        // still null.
        if (!context) return 0;
        return Command(dlg, *context, static_cast<int>(plat::LowWord(wp)), plat::HighWord(wp));
    default:
        return 0;
    }
}

} // namespace

bool RunPredefinedSetup(HWnd owner, bool taskMode) {
    ScheduleDays& days = Schedule().days;
    // Each hook may be unset. Both run before the dialog opens, so rows still being edited are
    // committed first.
    if (days.commitEventRow) days.commitEventRow();
    if (days.commitCallRow) days.commitCallRow();
    SetupContext context{
        PredefinedSetup(DataPath(taskMode ? kIdsPredefinedTasksFile : kIdsPredefinedEventsFile)),
        taskMode};
    // DialogBox returns after the dialog has closed, so the local context outlives every use of
    // its pointer. A result other than 1 gives false.
    return plat::DialogBox(kSetupTemplate, owner, PREDEFINEDSETUPDLGPROC,
                           reinterpret_cast<LParam>(&context)) == 1;
}

} // namespace qln
