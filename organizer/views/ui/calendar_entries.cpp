/*
 * Runs the two modal dialogs that edit one row of the current day, a call or an event.
 * OpenCallEntry and OpenEventEntry copy the day, lend the dialog a context from their own stack,
 * and compare day and copy afterwards to tell the caller whether something changed. InitDialog
 * stores the context in the window data and fills the controls; OK gathers the controls into an
 * answer and applies it to the live day. The code the dialog ends with goes to a closing
 * Apply...Result call. Forwarding moves the event while the dialog is still open.
 */
#include "organizer/views/ui/calendar_entries.h"

#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/ui/edit_helpers.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/intl.h"
#include "organizer/schedule/schedule_state.h"
#include "organizer/views/call_rows.h"
#include "organizer/views/event_entry.h"
#include "organizer/views/event_forward.h"
#include "organizer/views/ui/event_forward_dialog.h"
#include "platform/kernel/message_box.h"
#include "platform/user/dialog.h"

#include <string>
#include <vector>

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
    // The three status ids must stay consecutive, because CheckRadioButton gets the first and last
    // of the range and unchecks the others in it. Urgent lies outside the range and is independent
    // of the status.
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

// Gives 0 for a status without a button, and CallEntryInit then checks none of the three.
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

// Answers 0 when no button is checked, a state the user reaches by clicking the checked one.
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
    // The limit holds for what the user types or pastes; a longer stored note set below is not cut
    // by it.
    plat::SendDlgItemMessage(dlg, kIdNote, Msg::EditLimitText, kCallNoteTyped);
    plat::SetDlgItemText(dlg, kIdNote, opening.note);
}

void CallEntryOkPressed(HWnd dlg, const CallEntryContext& context) {
    CallEntryAnswer answer;
    answer.status = CheckedStatus(dlg);
    answer.urgent = plat::IsDlgButtonChecked(dlg, kIdUrgent) != 0;
    answer.note = plat::GetDlgItemText(dlg, kIdNote);
    const CallEntryOk ok = ApplyCallEntryOk(*context.day, context.row, answer);
    // A note that does not fit is only reported: the dialog still closes with the result.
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
        // The window data is set at InitDialog; a command that comes earlier finds null.
        if (!context) return 0;
        const int id = static_cast<int>(plat::LowWord(wp));
        // The note's edit control reports its changes through Command too, with other codes; only
        // clicks go on.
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

constexpr int kEventEntryTemplate = 28;

// Control ids of template 28.
enum : int {
    // 104 is also kIdUrgent of the call dialog: ids only have to differ within one template.
    // kIdCancel, kIdNote and kIdOk above serve both dialogs.
    kIdHoursLabel = 104,
    kIdMinutesLabel = 105,
    kIdLeadTimeLabel = 106,
    kIdAlarm = 120,
    kIdUnconfirmed = 121,
    kIdHours = 130,
    kIdMinutes = 131,
    kIdStamp = 150,
    kIdLeadTime = 160,
    kIdForward = 170,
    kIdEventTime = 180,
};

struct EventEntryContext {
    ScheduleDays* days = nullptr;
    int slot = 0;
    // Taken from the opening and handed to ApplyEventEntryOk, so that OK goes by the state the
    // controls were given.
    bool durationEnabled = true;
    // Set once the event has gone to another day; Cancel reads it.
    bool forwarded = false;
    // Built from the slot's title when the dialog opens; OK stamps this copy.
    std::string stampLine;
};

void SetCheck(HWnd dlg, int id, bool checked) {
    plat::CheckDlgButton(dlg, id, checked ? plat::Checked : plat::Unchecked);
}

bool Checked(HWnd dlg, int id) {
    return plat::IsDlgButtonChecked(dlg, id) == plat::Checked;
}

void EventEntryInit(HWnd dlg, EventEntryContext& context) {
    const CalendarDay& day = context.days->calendar.day;
    const int slot = context.slot;
    const EventEntryOpening opening = EventEntryOpeningOf(day, slot);
    const EventEntryFields& f = opening.fields;
    // The time is appended to the text the control already has, so running this twice would show
    // it twice.
    plat::SetDlgItemText(dlg, kIdEventTime,
                         plat::GetDlgItemText(dlg, kIdEventTime) + SlotTimeText(slot));
    SetCheck(dlg, kIdAlarm, f.alarm);
    SetCheck(dlg, kIdUnconfirmed, f.unconfirmed);
    plat::EnableDlgItem(dlg, kIdUnconfirmed, opening.unconfirmedEnabled);

    std::vector<std::string> hours;
    // Item h reads h, so the selected index is the number of hours itself: with 3 offered the
    // items are 0, 1, 2, 3.
    for (int h = 0; h <= opening.hoursOffered; ++h)
        hours.push_back(std::to_string(h));
    FillCombo(dlg, kIdHours, hours);
    FillCombo(dlg, kIdMinutes, {"0", "30"});
    SelectComboItem(dlg, kIdHours, f.hours);
    // 0 minutes is item 0 and 30 minutes item 1; EventEntryOkPressed turns the index back into
    // minutes.
    SelectComboItem(dlg, kIdMinutes, f.minutes / 30);
    context.durationEnabled = opening.durationEnabled;
    for (int id : {kIdHours, kIdMinutes, kIdHoursLabel, kIdMinutesLabel, kIdLeadTimeLabel})
        plat::EnableDlgItem(dlg, id, opening.durationEnabled);

    FillCombo(dlg, kIdLeadTime, {"0", "15", "30", "45", "60", "120"});
    plat::SetDlgItemText(dlg, kIdLeadTime, f.leadTime);

    context.stampLine =
        EventStampLine(context.days->currentDay, slot,
                       EntryTitle(day.text, static_cast<std::size_t>(slot)), LoadIntlSettings());
    plat::EnableDlgItem(dlg, kIdStamp, CanStampFrontCard(context.stampLine));

    plat::SendDlgItemMessage(dlg, kIdNote, Msg::EditLimitText, kEventNoteTyped);
    plat::SetDlgItemText(dlg, kIdNote, f.note);
}

void EventEntryOkPressed(HWnd dlg, EventEntryContext& context) {
    EventEntryFields answer;
    answer.alarm = Checked(dlg, kIdAlarm);
    answer.unconfirmed = Checked(dlg, kIdUnconfirmed);
    // The lead time is read as text, unlike hours and minutes, which are read as item indexes.
    answer.leadTime = plat::GetDlgItemText(dlg, kIdLeadTime);
    // A negative index, as for a list without a selection, counts as 0 hours.
    answer.hours = std::max(0, ComboSelection(dlg, kIdHours));
    answer.minutes = ComboSelection(dlg, kIdMinutes) == 1 ? 30 : 0;
    answer.note = plat::GetDlgItemText(dlg, kIdNote);
    // Handed to ApplyEventEntryOk as a callback, so that the question box stays in the dialog's
    // code; Yes gives true.
    const auto askOverlap = [] {
        return ShowMessage(kIdsOverlappedSchedule, {}, plat::MbYesNo | plat::MbIconQuestion) ==
               plat::IdYes;
    };
    ScheduleDays& days = *context.days;
    const EventEntryOk ok = ApplyEventEntryOk(days.calendar.day, context.slot, answer,
                                              context.durationEnabled, askOverlap);
    if (ok.duration != DurationResult::Applied) {
        ShowMessage(ok.duration == DurationResult::TooLong ? kIdsEventTooLong : kIdsEventConflict,
                    {}, plat::MbOk | plat::MbIconStop);
        // The dialog stays open with what was entered, so the user can choose another duration or
        // cancel.
        return;
    }
    if (!ok.noteFitted)
        ShowMessage(kIdsNotEnoughSpaceFor, FormatDateStamp(days.currentDay, LoadIntlSettings()),
                    plat::MbOk | plat::MbIconStop);
    // The stamp comes only after the duration was accepted, and a disabled box does not count even
    // when checked.
    if (Checked(dlg, kIdStamp) && plat::IsWindowEnabled(plat::GetDlgItem(dlg, kIdStamp)))
        StampFrontCard(context.stampLine);
    plat::EndDialog(dlg, ok.result);
}

// "&Forward >>": the event goes to the day and time chosen; the dialog then
// stands for the emptied slot.
bool ForwardEvent(HWnd dlg, EventEntryContext& context) {
    const auto target = RunEventForwardDialog(dlg);
    if (!target) return false;
    if (MoveEventToDay(*context.days, context.slot, target->day,
                       ForwardTargetSlot(target->hour, target->minutes)) != EventForward::Moved)
        return false;
    // Reached only after the move, so a cancelled choice or a refused move leaves the controls as
    // they were.
    context.forwarded = true;
    for (int id : {kIdAlarm, kIdUnconfirmed, kIdStamp})
        SetCheck(dlg, id, false);
    plat::SetDlgItemText(dlg, kIdNote, "");
    SelectComboItem(dlg, kIdHours, 0);
    return true;
}

LResult EVENTENTRYDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    auto* context = reinterpret_cast<EventEntryContext*>(plat::GetWindowData(dlg));
    switch (msg) {
    case Msg::InitDialog:
        context = reinterpret_cast<EventEntryContext*>(lp);
        plat::SetWindowData(dlg, reinterpret_cast<std::intptr_t>(context));
        EventEntryInit(dlg, *context);
        return 1;
    case Msg::Command: {
        if (!context || plat::HighWord(wp) != plat::BnClicked) return 0;
        switch (const int id = static_cast<int>(plat::LowWord(wp))) {
        case kIdAlarm:
        case kIdUnconfirmed:
        case kIdStamp:
            // The check is flipped here by hand; buttons that also flipped themselves would undo
            // it.
            SetCheck(dlg, id, !Checked(dlg, id));
            return 1;
        case kIdOk:
            EventEntryOkPressed(dlg, *context);
            return 1;
        case kIdCancel:
            // Cancel does not take back a move made by Forward, so the result is worked out from
            // `forwarded` as well as from the slot.
            plat::EndDialog(dlg, EventEntryCancelResult(context->days->calendar.day, context->slot,
                                                        context->forwarded));
            return 1;
        case kIdForward:
            // The dialog stays open whether or not the event moved.
            ForwardEvent(dlg, *context);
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

bool OpenEventEntry(HWnd owner, int slot) {
    ScheduleDays& days = Schedule().days;
    if (days.calendar.state == kDayNoFile || !IsSlot(slot)) return false;
    // A full copy is needed, since the dialog writes to the live day while it is open.
    const CalendarDay before = days.calendar.day;
    EventEntryContext context;
    context.days = &days;
    context.slot = slot;
    const int result = plat::DialogBox(kEventEntryTemplate, owner, EVENTENTRYDLGPROC,
                                       reinterpret_cast<LParam>(&context));
    // A dialog that could not be shown answers -1, which changes nothing.
    ApplyEventEntryResult(days.calendar.day, slot, result);
    // `after` refers to the live day. Header bytes, lead times and text are compared by value, so
    // an OK that stores the same values again reports no change.
    const CalendarDay& after = days.calendar.day;
    return after.dayheader != before.dayheader || after.leadtime != before.leadtime ||
           after.text != before.text;
}

bool OpenCallEntry(HWnd owner, int row) {
    ScheduleDays& days = Schedule().days;
    if (days.calls.state == kDayNoFile || row < 0 || row >= kCallRows) return false;
    CallDay& day = days.calls.day;
    const CallDay before = day;
    // The context may live on this stack frame because DialogBox returns only when the dialog has
    // ended.
    CallEntryContext context{&day, row, days.currentDay};
    const int result = plat::DialogBox(kCallEntryTemplate, owner, CALLENTRYDLGPROC,
                                       reinterpret_cast<LParam>(&context));
    // Runs after Cancel too, with kCallEntryCancelled as the result, and before the comparison, so
    // that its changes count.
    ApplyCallEntryResult(day, row, result);
    return day.callheader != before.callheader || day.text != before.text;
}

} // namespace qln
