/*
 * Shows the due alarms in a modal box and writes the user's answers into the AlarmCheck as marks.
 * AlarmTimerTick hands CheckAlarms a callback to RunAlarmBox, which stops the timer, runs the
 * dialog and starts the timer again. Inside the box a child control runs a timer of its own: its
 * first paint disables the box, 30 steps move the word and beep, and the last step enables the box
 * again. Both windows keep their state in their window data: the control owns a Sweep from Create
 * to Destroy, while the dialog borrows an AlarmBox from RunAlarmBox's stack frame.
 */
#include "organizer/views/ui/alarm_box.h"

#include "organizer/base/string_ids.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"
#include "platform/user/dialog.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

constexpr int kAlarmTemplate = 1024;
constexpr unsigned kAlarmPeriod = 60000;

enum : int {
    kIdList = 12,
    kIdSnooze = 110,
    kIdDelete = 120,
    kIdOk = 130,
    // The standard cancel id, which a dialog also sends for Esc.
    kIdClose = 2,
};

// ---- the sweep --------------------------------------------------------------

constexpr unsigned kSweepTimer = 1;
constexpr unsigned kSweepStepMs = 50; // 30 steps: a second and a half
constexpr int kSweepSteps = 30;
constexpr int kSweepShift = 30;
constexpr plat::Rgb kRed{255, 0, 0};
constexpr plat::Rgb kWhite{255, 255, 255};

struct Sweep {
    bool started = false;
    int step = 0;         // steps done
    int x = 0;            // where the word goes next
    HWnd focus = nullptr; // the box's control that had the focus when the sweep began
};

Sweep* SweepOf(HWnd w) {
    return reinterpret_cast<Sweep*>(plat::GetWindowData(w));
}

const std::string& AlarmWord() {
    static const std::string word = "Alarm";
    return word;
}

void DrawWord(plat::DC& dc, int x, int y) {
    dc.SetBkMode(plat::BkMode::Transparent);
    dc.SetTextColor(kRed);
    dc.TextOut(x, y, AlarmWord());
}

int WordTop(const plat::DC& dc, const plat::Rect& client) {
    return std::max(0, (client.Height() - dc.GetTextExtent(AlarmWord()).cy) / 2);
}

void DrawCentred(plat::DC& dc, const plat::Rect& client) {
    dc.FillRect(client, plat::Brush::Solid(kWhite));
    const int width = dc.GetTextExtent(AlarmWord()).cx;
    DrawWord(dc, std::max(0, (client.Width() - width) / 2), WordTop(dc, client));
}

// One step, drawn outside the paint so that it reaches the screen on its own.
void SweepStep(HWnd w, Sweep& sweep) {
    plat::HDC dc = plat::GetDC(w);
    if (dc) {
        if (const plat::Font* font = plat::GetWindowFont(plat::GetParent(w)))
            dc->SelectObject(*font);
        const plat::Rect client = plat::GetClientRect(w);
        const int width = dc->GetTextExtent(AlarmWord()).cx;
        // In a control 200 wide with a word 40 wide, x = 150 still fits (190); at the next step x
        // = 180 would end at 220, so the word starts again at 0 on a cleared control.
        if (sweep.x + width > client.Width() && sweep.x > 0) {
            sweep.x = 0;
            dc->FillRect(client, plat::Brush::Solid(kWhite));
        }
        dc->FillRect({0, 0, sweep.x, client.Height()}, plat::Brush::Solid(kWhite));
        DrawWord(*dc, sweep.x, WordTop(*dc, client));
        plat::ReleaseDC(w, dc);
    }
    // Beep and count also run without a DC, so the steps still reach 30 and the box is enabled
    // again.
    plat::Beep();
    sweep.x += kSweepShift;
    if (++sweep.step < kSweepSteps) return;
    plat::KillTimer(w, kSweepTimer);
    // The repaint finds all steps done and draws the word centred.
    plat::InvalidateRect(w, nullptr, true);
    HWnd box = plat::GetParent(w);
    // The box is enabled before the focus goes back, since the controls of a disabled box get no
    // input. The saved control may have gone in the meantime, hence the tests before SetFocus.
    plat::EnableWindow(box, true);
    if (sweep.focus && plat::IsWindow(sweep.focus) && plat::IsChild(box, sweep.focus))
        plat::SetFocus(sweep.focus);
}

// Redraws what the last step showed. x already holds the next place, so the word goes to x - 30:
// after the first step x is 30 and the word is drawn at 0.
void PaintSweep(HWnd w, Sweep& sweep) {
    plat::PaintStruct ps;
    plat::HDC dc = plat::BeginPaint(w, ps);
    if (dc) {
        if (const plat::Font* font = plat::GetWindowFont(plat::GetParent(w)))
            dc->SelectObject(*font);
        const plat::Rect client = plat::GetClientRect(w);
        if (sweep.step >= kSweepSteps)
            DrawCentred(*dc, client);
        else if (sweep.started)
            DrawWord(*dc, std::max(0, sweep.x - kSweepShift), WordTop(*dc, client));
    }
    plat::EndPaint(w, ps);
    // The first paint starts the sweep; the box takes no input until it ends.
    if (!sweep.started) {
        sweep.started = true;
        // Read before the box is disabled, because that can take the focus away.
        sweep.focus = plat::GetFocus();
        plat::EnableWindow(plat::GetParent(w), false);
        plat::SetTimer(w, kSweepTimer, kSweepStepMs);
    }
}

// ---- the box ----------------------------------------------------------------

struct AlarmBox {
    // Borrowed from RunAlarmBox's caller; the marks written to its `due` remain after the box
    // closes.
    AlarmCheck* check = nullptr;
    std::vector<std::size_t> listed; // due alarms still in the list, in its order
};

AlarmBox* BoxOf(HWnd dlg) {
    return reinterpret_cast<AlarmBox*>(plat::GetWindowData(dlg));
}

void Init(HWnd dlg, AlarmBox& box) {
    for (std::size_t i = 0; i < box.check->due.size(); ++i) {
        const std::string line = AlarmLine(box.check->copy, box.check->due[i].slot);
        plat::SendDlgItemMessage(dlg, kIdList, Msg::ListAddString, 0,
                                 reinterpret_cast<LParam>(line.c_str()));
        box.listed.push_back(i);
    }
}

// The due alarm of the selected line, or null without a selection.
DueAlarm* Selected(HWnd dlg, AlarmBox& box, int& line) {
    line = static_cast<int>(plat::SendDlgItemMessage(dlg, kIdList, Msg::ListGetCurSel));
    // The list box answers -1 when no line is selected.
    if (line < 0 || static_cast<std::size_t>(line) >= box.listed.size()) return nullptr;
    return &box.check->due[box.listed[static_cast<std::size_t>(line)]];
}

LResult Command(HWnd dlg, AlarmBox& box, int id) {
    int line = -1;
    switch (id) {
    case kIdSnooze:
        // The line stays in the list, so a snoozed alarm can still be deleted and then carries
        // both marks.
        if (DueAlarm* alarm = Selected(dlg, box, line)) alarm->marks |= AlarmMark::Snoozed;
        return 1;
    case kIdDelete:
        if (DueAlarm* alarm = Selected(dlg, box, line)) {
            alarm->marks |= AlarmMark::Deleted;
            plat::SendDlgItemMessage(dlg, kIdList, Msg::ListDeleteString,
                                     static_cast<WParam>(line));
            box.listed.erase(box.listed.begin() + line);
        }
        return 1;
    case kIdOk:
    case kIdClose:
        plat::EndDialog(dlg, 1);
        return 1;
    default:
        return 0;
    }
}

} // namespace

LResult ALARMPAINTWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::Create:
        plat::SetWindowData(w, reinterpret_cast<std::intptr_t>(new Sweep));
        return 0;
    case Msg::Destroy: {
        plat::KillTimer(w, kSweepTimer);
        // Frees the Sweep made at Create; with the window data cleared, SweepOf answers null for
        // messages that follow.
        std::unique_ptr<Sweep> gone(SweepOf(w));
        plat::SetWindowData(w, 0);
        return 0;
    }
    case Msg::Paint:
        if (Sweep* sweep = SweepOf(w)) {
            PaintSweep(w, *sweep);
            return 0;
        }
        break;
    case Msg::Timer:
        // A tick already queued when the timer was stopped would otherwise add a step after the
        // end.
        if (Sweep* sweep = SweepOf(w); sweep && wp == kSweepTimer && sweep->step < kSweepSteps)
            SweepStep(w, *sweep);
        return 0;
    default:
        break;
    }
    return plat::DefWindowProc(w, msg, wp, lp);
}

LResult ALARMDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::InitDialog: {
        auto* box = reinterpret_cast<AlarmBox*>(lp);
        plat::SetWindowData(dlg, reinterpret_cast<std::intptr_t>(box));
        Init(dlg, *box);
        return 1;
    }
    case Msg::Command:
        // The pointer is set at InitDialog; a command that comes earlier finds null and is left
        // unhandled.
        if (AlarmBox* box = BoxOf(dlg))
            return Command(dlg, *box, static_cast<int>(plat::LowWord(wp)));
        return 0;
    default:
        return 0;
    }
}

void RunAlarmBox(HWnd calendar, unsigned timerId, AlarmCheck& check) {
    AlarmBox box;
    box.check = &check;
    // The box's message loop also serves the calendar window, so a running timer could open a
    // second box over the first.
    plat::KillTimer(calendar, timerId);
    HWnd owner = calendar ? plat::GetTopLevel(calendar) : nullptr;
    plat::DialogBox(kAlarmTemplate, owner, ALARMDLGPROC, reinterpret_cast<LParam>(&box));
    if (calendar) plat::SetTimer(calendar, timerId, kAlarmPeriod);
}

void AlarmTimerTick(HWnd calendar, unsigned timerId, ScheduleDays& days, bool viewShowsToday,
                    const std::function<void()>& redrawIcons) {
    const bool shown = CheckAlarms(days, plat::Now(), viewShowsToday, [&](AlarmCheck& check) {
        RunAlarmBox(calendar, timerId, check);
    });
    // An empty `redrawIcons` is allowed; calling it untested would throw.
    if (shown && redrawIcons) redrawIcons();
}

} // namespace qln
