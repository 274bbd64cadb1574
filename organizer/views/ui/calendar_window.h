#pragma once
// The calendar view's window (class "CALENDAR"): the day page with its month
// grid, the day's calls and its 38 event slots, typed into through one edit
// control, the RowEditor (130), that moves from row to row.

#include "organizer/base/menu_context.h"
#include "organizer/views/calendar_page.h"
#include "platform/kernel/clock.h"
#include "platform/user/window.h"

#include <optional>

namespace qln {

plat::LResult CALENDARWNDPROC(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// What the shell asks of the window.
// Entering the view: today, or the day carried from the cardfile's note.
void EnterCalendar(std::optional<plat::TimeValue> carried);
// Leaving it, or before others read the year files: the RowEditor's text
// committed, the calendar and call days written back.
void SaveCalendarAndCallDay();
// The shown day read again from the year files and redrawn (after others
// wrote into them, e.g. a forward of its calls).
void ReloadCalendarDay();
// The Edit menu's 393-396 and 385 on the RowEditor's row.
void CalendarBufferCommand(unsigned command);
// The side the RowEditor sits on and what the buffer holds, for the Edit menu.
void FillCalendarMenuContext(MenuContext& context);
// The "Predefined Events" list read again from its file.
void RefillPredefinedEvents();
// The main window was minimised or restored: the children hide or show.
void CalendarMinimized(bool minimized);

// Where the window's rows lie and where its RowEditor sits.
struct CalendarWindowView {
    CalendarGeometry geometry;
    int firstSlot = 0, firstCall = 0;
    SlotKind side = SlotKind::Call;
    int row = 0;
    plat::HWnd editor = nullptr;
};
CalendarWindowView CurrentCalendarView();

} // namespace qln
