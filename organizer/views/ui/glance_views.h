#pragma once
// The week and month at a glance, painted straight into the main window's
// client area (views 321, 357, 358 and 322), and the presses there: an arrow
// steps the shown date, a double click on a day opens it in the calendar or
// task view.

#include "platform/gdi/dc.h"
#include "platform/user/window.h"

namespace qln {

void PaintWeekView(plat::DC& dc, plat::HWnd main, int view);
void PaintMonthView(plat::DC& dc, plat::HWnd main);
// Either one, by the view.
void PaintGlanceView(plat::DC& dc, plat::HWnd main, int view);

// A press on an arrow steps the shown date and repaints the whole client
// area; true when it stepped.
bool GlancePress(plat::HWnd main, int view, plat::Point p);
// A double click on a day's heading (weeks) or box (month): the day is
// carried to the calendar view (the task view for the task week) and its
// command posted to the main window. True when it hit a day.
bool GlanceDoubleClick(plat::HWnd main, int view, plat::Point p);

} // namespace qln
