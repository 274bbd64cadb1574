/*
 * Paints the day page and the status strip onto a device context the caller supplies, and makes
 * the fonts for them. CreateWindowDayPageFonts comes first: it measures the normal font into the
 * geometry, and nearly every position below is worked out from that font height and character
 * width. PaintDayPage then lays down the frame, the date texts, the special day and the month grid
 * in that order, each over what is already there. Nothing is remembered between paints, but
 * painting also moves the month and year bars.
 */
#include "organizer/views/ui/day_page.h"

#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "organizer/schedule/dates.h"
#include "organizer/views/day_select.h"
#include "organizer/views/special_days.h"
#include "platform/kernel/string_table.h"

#include <algorithm>
#include <string>

namespace qln {
namespace {

constexpr plat::Rgb kBlack{0, 0, 0};
constexpr plat::Rgb kWhite{255, 255, 255};
constexpr plat::Rgb kLightGrey{192, 192, 192};
constexpr plat::Rgb kDarkGrey{128, 128, 128};
constexpr plat::Rgb kRed{255, 0, 0};

// A width of 0 leaves the proportions to the face, as in a Windows LOGFONT; only the grid font
// asks for a width of its own.
plat::Font MakeFont(const std::string& face, int height, int width, int weight,
                    bool strike = false) {
    plat::LogFont f;
    f.face = face;
    f.height = height;
    f.width = width;
    f.weight = weight;
    f.strikeOut = strike;
    return plat::Font::Create(f);
}

// The previous pen goes back before returning, so callers can draw lines in mixed colours without
// the pen leaking into later drawing.
void Line(plat::DC& dc, plat::Rgb colour, plat::Point a, plat::Point b) {
    plat::Pen old = dc.SelectObject(plat::Pen::Create(plat::PenStyle::Solid, 1, colour));
    dc.MoveTo(a);
    dc.LineTo(b);
    dc.SelectObject(old);
}

// Black, offset right and down, then light grey on top: a raised look.
void Raised(plat::DC& dc, int x, int y, int offset, const std::string& text) {
    // The shadow has to come first or it would cover the text. With offset 1 it lies 2 pixels
    // right and 1 down. The background mode must be transparent, as PaintDayPage sets it, or the
    // second text's background would wipe out the shadow.
    dc.SetTextColor(kBlack);
    dc.TextOut(x + 2 * offset, y + offset, text);
    dc.SetTextColor(kLightGrey);
    dc.TextOut(x, y, text);
}

// Right and bottom are exclusive, so the dark edges are drawn at -1 and stay inside the cell,
// clear of its neighbour. Each line starts where the one before ended, which closes the corners.
void RaisedCell(plat::DC& dc, const plat::Rect& r) {
    dc.FillRect(r, plat::Brush::Solid(kLightGrey));
    Line(dc, kWhite, {r.left, r.bottom - 1}, {r.left, r.top});
    Line(dc, kWhite, {r.left, r.top}, {r.right - 1, r.top});
    Line(dc, kDarkGrey, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1});
    Line(dc, kDarkGrey, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1});
}

void PaintFrame(plat::DC& dc, const CalendarGeometry& g) {
    // The height follows the font: at 16 pixels the page ends at 7 * 16 + 15 = 127. Dark lines at
    // the top and left with white ones at the bottom and right make it look sunken, the reverse of
    // RaisedCell.
    const plat::Rect page{8, 2, g.Middle() - 2 * g.charWidth + 1, 7 * g.fontHeight + 15};
    dc.FillRect(page, plat::Brush::Solid(kWhite));
    Line(dc, kDarkGrey, {page.left, page.bottom}, {page.left, page.top});
    Line(dc, kDarkGrey, {page.left, page.top}, {page.right, page.top});
    Line(dc, kWhite, {page.right, page.top}, {page.right, page.bottom});
    Line(dc, kWhite, {page.right, page.bottom}, {page.left, page.bottom});
    // Thin ruled pairs down the left half.
    for (int x = 2; x < 8; x += 3)
        Line(dc, kLightGrey, {x, 6}, {x, g.ListBottom()});
    // The double line at the middle of the window.
    for (int x : {g.Middle() - 1, g.Middle() + 1})
        Line(dc, kDarkGrey, {x, 6}, {x, g.height});
    // Fills the one-pixel gap between the two dark lines, which gives the divider its groove.
    Line(dc, kWhite, {g.Middle(), 6}, {g.Middle(), g.height});
}

// Works on a local DaySelectState set from the day, so painting here leaves the state of the
// dialogs' grids alone. Grid row 0 holds the weekday letters and the days start at row 1. The
// false passed to the day_select functions asks for the month layout, not the multi-day one.
void PaintGrid(plat::DC& dc, const CalendarGeometry& g, const DayPageFonts& fonts,
               plat::TimeValue day) {
    const MonthGrid grid = MonthGridOf(g);
    const DateYMD d = DateYMDOf(day);
    DaySelectState state;
    SetDaySelectDay(state, d.mon, d.year, d.day);
    plat::Font old = dc.SelectObject(fonts.grid);
    static const char* const kLetters[7] = {"S", "M", "T", "W", "T", "F", "S"};
    const auto centred = plat::DrawTextFormat::Center | plat::DrawTextFormat::VCenter |
                         plat::DrawTextFormat::SingleLine;
    for (int col = 0; col < 7; ++col) {
        plat::Rect r{grid.left + col * grid.column, grid.top, grid.left + (col + 1) * grid.column,
                     grid.top + grid.rowHeight};
        dc.SetTextColor(col == 0 ? kRed : kBlack);
        dc.DrawText(kLetters[col], r, centred);
    }
    const int rows = DaySelectRows(state, false);
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= 7; ++col) {
            // Columns and rows count from 1 here, while the letters' loop counts from 0. Cell 0
            // means no day falls there, so what was painted before stays visible.
            const int n = DayOfCell(state, false, col, row);
            if (n == 0) continue;
            plat::Rect r{grid.left + (col - 1) * grid.column, grid.top + row * grid.rowHeight,
                         grid.left + col * grid.column, grid.top + (row + 1) * grid.rowHeight};
            RaisedCell(dc, r);
            dc.SetTextColor(col == 1 ? kRed : kBlack);
            dc.DrawText(std::to_string(n), r, centred);
            // Inverting comes after the number is drawn, so both flip: black on grey 192 turns
            // into white on grey 63.
            if (n == d.day) dc.InvertRect(r);
        }
    }
    dc.SelectObject(old);
}

} // namespace

DayPageFonts CreateDayPageFonts(int dpiY) {
    DayPageFonts f;
    // Whole-number arithmetic rounds down: 96 dpi gives 13 and 120 dpi gives 1560 / 96 = 16. The
    // floor of 1 matters because a height of 0 would ask for a default size instead of a tiny one.
    const int body = std::max(dpiY * 13 / 96, 1);
    f.normal = MakeFont("Helv", body, 0, 400);
    f.strike = MakeFont("Helv", body, 0, 400, true);
    f.big = MakeFont("Helv", std::max(dpiY * 37 / 96, 1), 0, 700);
    f.page = MakeFont("Helv", std::max(dpiY * 24 / 96, 1), 0, 700);
    std::string grid = plat::LoadString(kIdsFontTmsRmn, 32);
    // Keeps the grid in its usual face when the string table yields nothing.
    if (grid.empty()) grid = "Tms Rmn";
    f.grid = MakeFont(grid, body, std::max(dpiY * 5 / 96, 1), 400);
    return f;
}

DayPageFonts CreateWindowDayPageFonts(plat::HWnd w, CalendarGeometry& g) {
    plat::HDC dc = plat::GetDC(w);
    // Without a device context the fonts are made for 96 dpi, and the font height and character
    // width in g stay as the caller left them.
    const int dpi = dc ? std::max(dc->GetDeviceCaps(plat::DeviceCap::LogPixelsY), 1) : 96;
    DayPageFonts fonts = CreateDayPageFonts(dpi);
    if (dc) {
        // The normal font must be selected while measuring, since the metrics are those of the
        // current font. The floors of 1 keep later layout sums from working with zero, and the old
        // font returns before the context is released.
        plat::Font old = dc->SelectObject(fonts.normal);
        g.fontHeight = std::max(dc->GetTextMetrics().height, 1);
        g.charWidth = std::max(dc->GetTextExtent("x").cx, 1);
        dc->SelectObject(old);
        plat::ReleaseDC(w, dc);
    }
    return fonts;
}

void PaintDayPage(plat::DC& dc, const CalendarGeometry& g, const DayPageFonts& fonts,
                  plat::TimeValue day, plat::HWnd monthBar, plat::HWnd yearBar) {
    // The date is split in local time, so the page changes day at local midnight.
    const std::tm tm = LocalTimeOf(day);
    PaintFrame(dc, g);
    dc.SetBkMode(plat::BkMode::Transparent);
    plat::Font old = dc.SelectObject(fonts.big);
    const int x = 2 * g.charWidth + 8;
    Raised(dc, x, 6, 1, std::to_string(tm.tm_mday));
    // Measured while the big font is still selected, because the weekday line starts right below
    // it. The digit stands in for any text, as the extent's height depends on the font alone. The
    // month line is placed the same way from the page font.
    const int numberHeight = dc.GetTextExtent("8").cy;
    dc.SelectObject(fonts.page);
    const int weekdayY = 6 + numberHeight;
    Raised(dc, x, weekdayY, 1, WeekdayName(tm.tm_wday));
    const int monthY = weekdayY + dc.GetTextExtent("8").cy + 2;
    dc.SelectObject(fonts.normal);
    dc.SetTextColor(kBlack);
    const std::string month = MonthName(tm.tm_mon);
    const std::string year = std::to_string(tm.tm_year + 1900);
    dc.TextOut(x, monthY, month);
    dc.TextOut(x, monthY + g.fontHeight + 4, year);
    const int barWidth = 4 * g.charWidth;
    // The bars follow the width of the month and year texts, so they are placed again on each
    // paint, measured in the normal font selected above. Either handle may be null. The final
    // false asks for no immediate repaint.
    if (monthBar)
        plat::MoveWindow(monthBar, x + dc.GetTextExtent(month).cx + g.charWidth, monthY, barWidth,
                         g.fontHeight, false);
    if (yearBar)
        plat::MoveWindow(yearBar, x + dc.GetTextExtent(year).cx + g.charWidth,
                         monthY + g.fontHeight + 4, barWidth, g.fontHeight, false);

    // The special day, in red, from 9 character widths up to the month grid.
    const std::string special = SpecialDayName(ProgramSpecialDayLists().specialDays, day);
    if (!special.empty()) {
        dc.SetTextColor(kRed);
        // With a font height of 16 the text gets the band from 24 to 42, and it stops 2 pixels
        // short of the grid.
        plat::Rect r{9 * g.charWidth, g.fontHeight * 3 / 2, MonthGridOf(g).left - 2,
                     g.fontHeight * 5 / 2 + 2};
        dc.DrawText(special, r, plat::DrawTextFormat::SingleLine);
    }
    // This is the font from before the first selection; the ones handed back by the later
    // SelectObject calls are our own and can be dropped. PaintGrid saves and restores for itself.
    dc.SelectObject(old);
    PaintGrid(dc, g, fonts, day);
}

// Turns a zero-based first row into counted-from-one text: first 0 with 10 visible of 38 gives "1
// - 10", and first 30 gives "31 - 38", cut at the row count.
std::string ShownItems(int first, int visible, int rows) {
    return std::to_string(first + 1) + " - " + std::to_string(std::min(first + visible, rows));
}

void PaintStatusStrip(plat::DC& dc, const CalendarGeometry& g, const std::string& left,
                      const std::string& right, plat::TimeValue day) {
    const plat::Rect bar{0, g.ListBottom(), g.width, g.height};
    dc.FillRect(bar, plat::Brush::Solid(kLightGrey));
    Line(dc, kWhite, {0, bar.top}, {g.width, bar.top});
    dc.SetTextColor(kBlack);
    const int y = bar.top + (kStatusBarHeight - g.fontHeight) / 2;
    dc.TextOut(4, y, left);
    // Right-aligned by its measured width, with the same 4 pixel margin as the left panel.
    dc.TextOut(g.width - dc.GetTextExtent(right).cx - 4, y, right);
    const std::string conference = ConferenceText(ProgramSpecialDayLists().conferences, day);
    if (!conference.empty()) {
        // The middle half of the strip: 200 to 600 in a window 800 wide. It is drawn last, so a
        // conference text lies over a panel text that reaches this far.
        plat::Rect centre{g.width / 4, bar.top, g.width * 3 / 4, bar.bottom};
        dc.DrawText(conference, centre,
                    plat::DrawTextFormat::Center | plat::DrawTextFormat::VCenter |
                        plat::DrawTextFormat::SingleLine);
    }
}

} // namespace qln
