#pragma once
// The day page of the calendar and task windows: the page frame, the big day
// number, the weekday, month and year (with the month and year scroll bars
// beside them), the special day and the month grid; and the status strip
// both windows have along their bottom.

#include "organizer/views/calendar_page.h"
#include "platform/gdi/dc.h"
#include "platform/user/window.h"

#include <string>

namespace qln {

struct DayPageFonts {
    plat::Font normal, strike, big, page, grid;
};

// "Helv" of 13/96 inch (and its struck-out form), 37/96 and 24/96 inch for
// the day number and the weekday, and the grid's "Tms Rmn" (string 1030) of
// 13/96 by 5/96 inch, for a display of `dpiY` pixels per inch.
DayPageFonts CreateDayPageFonts(int dpiY);

// The fonts for a window's display, with the window's font height and
// character width (of "x") in the normal font put into `g`.
DayPageFonts CreateWindowDayPageFonts(plat::HWnd w, CalendarGeometry& g);

void PaintDayPage(plat::DC& dc, const CalendarGeometry& g, const DayPageFonts& fonts,
                  plat::TimeValue day, plat::HWnd monthBar, plat::HWnd yearBar);

// The rows a status-strip panel names: "first + 1 - last shown".
std::string ShownItems(int first, int visible, int rows);

// The status strip below the lists: `left` and `right` in its panels, the
// text of a conference covering `day` in its centre.
void PaintStatusStrip(plat::DC& dc, const CalendarGeometry& g, const std::string& left,
                      const std::string& right, plat::TimeValue day);

} // namespace qln
