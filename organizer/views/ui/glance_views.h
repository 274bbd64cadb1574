#pragma once
// The week and month at a glance, painted straight into the main window's
// client area (views 321, 357, 358 and 322), and the presses there: an arrow
// steps the shown date, a double click on a day opens it in the calendar or
// task view.

#include "organizer/views/glance.h"
#include "platform/gdi/dc.h"
#include "platform/user/window.h"

#include <array>
#include <vector>

namespace qln {

void PaintWeekView(plat::DC& dc, plat::HWnd main, int view);
void PaintMonthView(plat::DC& dc, plat::HWnd main);
// Either one, by the view.
void PaintGlanceView(plat::DC& dc, plat::HWnd main, int view);

// Where a view's cells lie in the main window (as painted), and the height of
// a week cell's heading box: what the presses are tested against.
std::array<GlanceBox, kWeekCells> WeekViewCells(plat::HWnd main, int* headingHeight = nullptr);
std::vector<GlanceBox> MonthViewCells(plat::HWnd main);
GlanceBox GlanceArea(plat::HWnd main);

// A press on an arrow steps the shown date and repaints the whole client
// area; true when it stepped.
bool GlancePress(plat::HWnd main, int view, plat::Point p);
// A double click on a day's heading (weeks) or box (month): the day is
// carried to the calendar view (the task view for the task week) and its
// command posted to the main window. True when it hit a day.
bool GlanceDoubleClick(plat::HWnd main, int view, plat::Point p);

} // namespace qln
