/*
 * Moves the main window from one view to another and answers small questions about views and
 * printers. SwitchView works in three stages: it leaves the old view through the ViewHost (saving,
 * closing notes, hiding windows), records the new view in the ShellState, then shows and enters
 * the new one and refreshes caption, menu and painting. Once the request is accepted, only a front
 * card that cannot be committed stops the switch. The ShellState carries two things between
 * switches: the view that was left for the index list or a glance view, and a date picked in a
 * glance view.
 */
#include "organizer/shell/views.h"

#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "platform/kernel/string_table.h"

namespace qln {
namespace {

bool IsIndexOrGlance(int view) {
    return view == ViewIndexList || IsGlanceView(view);
}
// Only the branches that leave the cardfile, calendar and task views ask this; a switch from one
// of those is what hides the bar for the others.
bool HidesBar(int view) {
    return view == ViewReport || IsIndexOrGlance(view);
}

// Anything but calendar and task falls to the report window, so the cardfile, which has no single
// window, must not be passed in.
Child WindowOf(int view) {
    switch (view) {
    case ViewCalendar:
        return Child::Calendar;
    case ViewTask:
        return Child::Task;
    default:
        return Child::Report;
    }
}

} // namespace

bool IsViewCommand(unsigned c) {
    switch (c) {
    case ViewCardfile:
    case ViewTask:
    case ViewReport:
    case ViewIndexList:
    case ViewWeekEvents:
    case ViewMonth:
    case ViewWeekCalls:
    case ViewWeekTasks:
    case ViewCalendar:
        return true;
    default:
        return false;
    }
}

bool IsGlanceView(int v) {
    return v == ViewWeekEvents || v == ViewWeekCalls || v == ViewWeekTasks || v == ViewMonth;
}

int MenuResourceOf(int view) {
    switch (view) {
    case ViewCardfile:
        return 2;
    case ViewCalendar:
        return 3;
    case ViewTask:
        return 4;
    case ViewReport:
        return 5;
    default:
        return 6;
    }
}

// Cuts the third comma field out: "Laser,DRV,LPT1:" gives the port "LPT1:" and true,
// "Laser,DRV,None" gives false. Fewer than two commas means no port and false; text after a third
// comma is ignored.
bool PrinterAvailable(std::string_view device) {
    if (device.empty()) return false;
    auto first = device.find(',');
    if (first == std::string_view::npos) return false;
    auto second = device.find(',', first + 1);
    if (second == std::string_view::npos) return false;
    std::string_view port = device.substr(second + 1);
    port = port.substr(0, port.find(','));
    return !FindTextNoCase(port, "None");
}

bool SwitchView(ShellState& shell, int view, ViewHost& host) {
    const int from = shell.CurrentView;
    if (view == from || !IsViewCommand(static_cast<unsigned>(view))) return false;

    if (from == ViewCalendar || from == ViewTask) host.CloseCurrentCardNote();

    bool dateCarried = false;
    switch (from) {
    case ViewCardfile:
        host.DestroyFindNext();
        // the date comes first: committing the front card closes the note
        if (view == ViewCalendar) dateCarried = host.NoteSelectionGivesDate();
        // Must stay ahead of the hiding calls and of the change to CurrentView: on failure the
        // card windows still show and the shell state is as it was.
        if (!host.CommitFrontCard()) return false;
        host.CloseNoteWindow();
        host.ShowChild(Child::CardEdit, false);
        host.ShowChild(Child::Pin, false);
        if (HidesBar(view)) host.ShowChild(Child::ButtonBar, false);
        break;
    case ViewCalendar:
    case ViewTask:
        if (from == ViewCalendar)
            host.SaveCalendarAndCallDay();
        else
            host.SaveTaskDay();
        host.ShowChild(WindowOf(from), false);
        if (HidesBar(view)) host.ShowChild(Child::ButtonBar, false);
        break;
    case ViewReport:
        host.ShowChild(Child::Report, false);
        break;
    default:
        // The index list and glance views have no child window here, so the one hidden is that of
        // the view they were opened from.
        if (shell.PreviousView != ViewNone) host.ShowChild(WindowOf(shell.PreviousView), false);
        // A day double-clicked in a glance view is carried to the view it opens.
        if (IsGlanceView(from)) dateCarried = shell.carriedDate.has_value();
        break;
    }

    // Steps between the index list and glance views leave PreviousView alone: calendar, then
    // month, then index list still has ViewCalendar in it.
    if (IsIndexOrGlance(view) && (from == ViewCalendar || from == ViewTask || from == ViewReport))
        shell.PreviousView = from;
    else if (view == ViewCardfile && IsIndexOrGlance(from))
        shell.PreviousView = ViewNone;
    shell.CurrentView = view;

    switch (view) {
    case ViewCardfile:
        host.ShowChild(Child::CardEdit, true);
        host.ShowChild(Child::Pin, true);
        host.ShowChild(Child::ButtonBar, true);
        host.EnterCardfile();
        host.ShowChild(Child::IconStrip, true);
        host.FocusChild(Child::CardEdit);
        break;
    case ViewCalendar:
    case ViewTask:
        if (view == ViewCalendar)
            host.EnterCalendar(dateCarried);
        else
            host.EnterTask(dateCarried);
        host.ShowChild(Child::ButtonBar, true);
        host.ShowChild(WindowOf(view), true);
        host.ShowChild(Child::IconStrip, true);
        host.FocusChild(WindowOf(view));
        break;
    case ViewReport:
        host.ShowChild(Child::Report, true);
        host.ShowChild(Child::IconStrip, true);
        host.EnterReport();
        host.FocusChild(Child::Report);
        break;
    case ViewIndexList:
        host.ShowChild(Child::IconStrip, false);
        host.EnterIndexList();
        host.FocusMainWindow();
        break;
    default:
        host.ShowChild(Child::IconStrip, true);
        host.EnterGlance(view);
        host.FocusMainWindow();
        break;
    }

    // Cleared after the Enter calls, so a carried date is still in the state while the new view is
    // set up, and cleared for every target so it cannot reach a later switch.
    shell.carriedDate.reset();
    host.SetCaption(CaptionOf(view, host.CardfilePath(), host.ReportPath()));
    host.SetMenuResource(MenuResourceOf(view));
    host.RepaintAll();
    return true;
}

} // namespace qln
