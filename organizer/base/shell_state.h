#pragma once
// The shell's global state: the main window and the view it shows. One
// instance, created at start-up and kept to the end.

#include "platform/kernel/clock.h"
#include "platform/kernel/handles.h"

#include <optional>

#include <string>
#include <string_view>

namespace qln {

// The views, named by the menu command that selects each.
enum View : int {
    ViewNone = 0,
    ViewCardfile = 141,
    ViewTask = 145,
    ViewReport = 200,
    ViewIndexList = 201,
    ViewWeekEvents = 321,
    ViewMonth = 322,
    ViewWeekCalls = 357,
    ViewWeekTasks = 358,
    ViewCalendar = 400,
};

struct ShellState {
    plat::HWnd MainWindow = nullptr;
    int CurrentView = ViewCardfile;
    int PreviousView = ViewNone; // 400, 145 or 200 while the index list or a glance view shows
    // The day the calendar or task view is entered on instead of today: a date
    // selected in a card's note, or a day double-clicked in a glance view.
    std::optional<plat::TimeValue> carriedDate;
};

ShellState& Shell();

// The main window's caption for a view: "Quillon - " + what the view shows.
std::string CaptionOf(int view, std::string_view cardfilePath, std::string_view reportPath);

} // namespace qln
