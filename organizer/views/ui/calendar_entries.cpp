#include "organizer/views/ui/calendar_entries.h"

#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/intl.h"
#include "organizer/schedule/schedule_state.h"
#include "organizer/views/call_rows.h"
#include "platform/kernel/message_box.h"
#include "platform/user/dialog.h"

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

constexpr int kCallEntryTemplate = 1003;
constexpr std::size_t kCallNoteTyped = 60;

// Control ids of template 1003.
enum : int {
    kIdCancel = 2,
    kIdNote = 11,
    kIdOk = 38,
    kIdPlease = 101,
    kIdRyc = 102,
    kIdWcb = 103,
    kIdUrgent = 104,
};

struct CallEntryContext {
    CallDay* day = nullptr;
    int row = 0;
    plat::TimeValue date = 0;
};

int ButtonOfStatus(std::uint8_t status) {
    switch (status) {
    case CallFlag::CallPlease:
        return kIdPlease;
    case CallFlag::CallRYC:
        return kIdRyc;
    case CallFlag::CallWCB:
        return kIdWcb;
    default:
        return 0;
    }
}

std::uint8_t CheckedStatus(HWnd dlg) {
    if (plat::IsDlgButtonChecked(dlg, kIdPlease)) return CallFlag::CallPlease;
    if (plat::IsDlgButtonChecked(dlg, kIdRyc)) return CallFlag::CallRYC;
    if (plat::IsDlgButtonChecked(dlg, kIdWcb)) return CallFlag::CallWCB;
    return 0;
}

void CallEntryInit(HWnd dlg, const CallEntryContext& context) {
    const CallEntryAnswer opening = CallEntryOpening(*context.day, context.row);
    if (const int button = ButtonOfStatus(opening.status))
        plat::CheckRadioButton(dlg, kIdPlease, kIdWcb, button);
    plat::CheckDlgButton(dlg, kIdUrgent, opening.urgent ? 1 : 0);
    plat::SendDlgItemMessage(dlg, kIdNote, Msg::EditLimitText, kCallNoteTyped);
    plat::SetDlgItemText(dlg, kIdNote, opening.note);
}

void CallEntryOkPressed(HWnd dlg, const CallEntryContext& context) {
    CallEntryAnswer answer;
    answer.status = CheckedStatus(dlg);
    answer.urgent = plat::IsDlgButtonChecked(dlg, kIdUrgent) != 0;
    answer.note = plat::GetDlgItemText(dlg, kIdNote);
    const CallEntryOk ok = ApplyCallEntryOk(*context.day, context.row, answer);
    if (!ok.noteFitted)
        ShowMessage(kIdsNotEnoughSpaceFor, FormatDateStamp(context.date, LoadIntlSettings()),
                    plat::MbOk | plat::MbIconStop);
    plat::EndDialog(dlg, ok.result);
}

LResult CALLENTRYDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    auto* context = reinterpret_cast<CallEntryContext*>(plat::GetWindowData(dlg));
    switch (msg) {
    case Msg::InitDialog:
        context = reinterpret_cast<CallEntryContext*>(lp);
        plat::SetWindowData(dlg, reinterpret_cast<std::intptr_t>(context));
        CallEntryInit(dlg, *context);
        return 1;
    case Msg::Command: {
        if (!context) return 0;
        const int id = static_cast<int>(plat::LowWord(wp));
        if (plat::HighWord(wp) != plat::BnClicked) return 0;
        switch (id) {
        case kIdPlease:
        case kIdRyc:
        case kIdWcb:
            // A click on the checked button leaves the call without a status.
            if (plat::IsDlgButtonChecked(dlg, id))
                plat::CheckDlgButton(dlg, id, 0);
            else
                plat::CheckRadioButton(dlg, kIdPlease, kIdWcb, id);
            return 1;
        case kIdOk:
            CallEntryOkPressed(dlg, *context);
            return 1;
        case kIdCancel:
            plat::EndDialog(dlg, kCallEntryCancelled);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

} // namespace

bool OpenEventEntry(HWnd, int) {
    return false;
}

bool OpenCallEntry(HWnd owner, int row) {
    ScheduleDays& days = Schedule().days;
    if (days.calls.state == kDayNoFile || row < 0 || row >= kCallRows) return false;
    CallDay& day = days.calls.day;
    const CallDay before = day;
    CallEntryContext context{&day, row, days.currentDay};
    const int result = plat::DialogBox(kCallEntryTemplate, owner, CALLENTRYDLGPROC,
                                       reinterpret_cast<LParam>(&context));
    ApplyCallEntryResult(day, row, result);
    return day.callheader != before.callheader || day.text != before.text;
}

} // namespace qln
