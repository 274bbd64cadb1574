/*
 * Shows the current report as a table in a window and handles its scrolling, selection, column
 * sizing and totals. REPORTWNDPROC hands each message to a handler; the report, its scroll
 * position and its selection live in the shared ReportState, while Win() holds the window's own
 * state. PaintReport lays out the table and records its edges and heights in Win(), and hit
 * testing, paging, selection and dragging work from those records, so they describe the last paint
 * and not a change made since. Changes therefore end in a repaint or a scroll that leads to one.
 * The functions at the end lend other code a measuring device, the painted layout and the step
 * that writes a built report and shows it.
 */
#include "organizer/reports/ui/report_window.h"

#include "organizer/base/string_ids.h"
#include "organizer/reports/report_numbers.h"
#include "platform/gdi/dc.h"
#include "platform/user/cursor.h"

#include <algorithm>
#include <cstdlib>

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

// Logical units per inch, so 20 to a point. The mapping and the conversions below share it, and at
// 96 dpi one device pixel is 15 units.
constexpr int kInch = 1440;
constexpr int kBorderZone = 2;   // device pixels either side of a column's right edge
constexpr int kCellIndent = 4;   // device pixels before a cell's text
constexpr int kMinimumWidth = 5; // device pixels a dragged column keeps
constexpr int kEmptyGridDigits = 4;
constexpr int kCursorBorder = 17, kCursorHeading = 18, kCursorCell = 19;
constexpr plat::Rgb kGridColor{128, 128, 128};

// What HitTest finds under a point. Border is the strip around a column's right edge in the
// heading, Corner the cell where the headings and row numbers meet.
enum class Zone { None, Border, Column, Row, Corner, Cell };
// The drag in progress: OnLButtonDown leaves Idle, OnLButtonUp returns to it. A further press is
// ignored until then.
enum class Mode { Idle, Border, Extend };
// Which axes ExtendTo may change; the other axis keeps the range set when the button went down.
enum class Extend { Columns, Rows, Cells };

// A column as the last paint laid it out, in logical units.
struct ColumnEdge {
    // The right edge is exclusive: it equals the left edge of the next column.
    int column, left, right;
};

// One instance, reset when its window is destroyed. Until the first paint the measures hold these
// defaults, and the column list is empty, so no column is hit.
struct ReportWindow {
    HWnd window = nullptr;
    int dpi = 96;
    // Measures of the last paint, logical units.
    int tableTop = 0, headingBottom = 0, rowHeight = 1, numberWidth = 0;
    int bottom = 0, right = 0;
    int totalWidth = 0;                // of a TOTAL column left without a width
    // One less than the first row or column in view when none fits completely, which makes a count
    // of last - first + 1 come out as zero.
    int lastRow = -1, lastColumn = -1; // the last fully visible ones
    std::vector<ColumnEdge> columns;
    Mode mode = Mode::Idle;
    Extend extend = Extend::Cells;
    // Where the selection drag began. An axis the pressed zone doesn't have is -1, for example the
    // row of a column heading.
    int anchorColumn = 0, anchorRow = 0;
    // dragStart is where the button went down, shifted when the table scrolls under the drag;
    // dragLine is the line's present place, -1 when none is drawn.
    int dragColumn = 0, dragStart = 0, dragLine = -1; // logical x
    std::unique_ptr<plat::DC> strip;                  // what lies under the line
    plat::Bitmap stripBitmap;
    // Recorded on every mouse move, because a SetCursor message carries no position.
    plat::Point mouse; // device pixels
    plat::HCursor cursors[3] = {};
};

ReportWindow& Win() {
    static ReportWindow w;
    return w;
}

ReportState& S() {
    return Reports();
}

// Logical units of n device pixels of the window.
int Px(int n) {
    // At 96 dpi Px(1) is 15 and at 120 dpi 12; where 1440 doesn't divide evenly the result is cut
    // down.
    return n * kInch / std::max(Win().dpi, 1);
}

// A logical length rounded up to whole device pixels.
int SnapUp(int logical) {
    const int dpi = std::max(Win().dpi, 1);
    // Adding kInch - 1 before the division rounds up. At 96 dpi 200 units are 13.3 pixels: (19200
    // + 1439) / 1440 gives 14, and 14 pixels are 210 units.
    return (logical * dpi + kInch - 1) / kInch * kInch / dpi;
}

// Whether logical units and device pixels convert exactly (96, 120, 144 dpi ...).
bool WholePixels() {
    // ScrollTo moves painted pixels only when this holds. At 168 dpi, for example, a pixel is no
    // whole number of units and row heights in pixels would drift.
    return kInch % std::max(Win().dpi, 1) == 0;
}

plat::Point ToLogical(plat::Point device) {
    return {device.x * kInch / std::max(Win().dpi, 1), device.y * kInch / std::max(Win().dpi, 1)};
}

plat::Point PointOf(LParam lp) {
    // The words are taken as signed: while the mouse is captured it can be left of or above the
    // window, and its coordinates are then negative.
    return {plat::LowSigned(static_cast<std::uintmax_t>(lp)),
            plat::HighSigned(static_cast<std::uintmax_t>(lp))};
}

bool Displayed() {
    return HasReport(S()) && S().displayed != ReportDisplay::None;
}

plat::LogFont DefaultFont() {
    plat::LogFont f;
    f.height = -200; // 10 points
    f.face = "Helv";
    f.pitchAndFamily = plat::pitchfamily::kVariablePitch | plat::pitchfamily::kSwiss;
    return f;
}

// A stored font that can't be decoded or lacks a face name gives the default, so painting always
// has a font to select.
plat::Font FontOf(FontRole role) {
    auto f = plat::DecodeLogFont(S().table.fonts[role]);
    if (!f || f->face.empty()) return plat::Font::Create(DefaultFont());
    return plat::Font::Create(*f);
}

int LineHeight(plat::HDC dc) {
    // Never below 1, so that heights built from it can serve as divisors and loop steps.
    return std::max(dc->GetTextMetrics().height, 1);
}

// An index outside the table has width 0, and so does a negative stored width. Callers can sum
// widths without checking.
int ColumnWidth(int column) {
    const auto& cols = S().table.columns;
    if (column < 0 || column >= static_cast<int>(cols.size())) return 0;
    const int width = cols[static_cast<std::size_t>(column)].width;
    // A builder may leave the TOTAL column's width at zero: shown, it is as
    // wide as its name.
    if (width <= 0 && IsTotalColumn(S(), column)) return Win().totalWidth;
    return std::max(width, 0);
}

std::string ColumnName(int column) {
    if (IsTotalColumn(S(), column)) return std::string(kTotalColumnName);
    const auto& cols = S().table.columns;
    return column >= 0 && column < static_cast<int>(cols.size())
               ? cols[static_cast<std::size_t>(column)].name
               : std::string();
}

void Line(plat::HDC dc, int x1, int y1, int x2, int y2) {
    dc->MoveTo({x1, y1});
    dc->LineTo({x2, y2});
}

// Light gray, a black frame, white top and left edges.
void RaisedCell(plat::HDC dc, const plat::Rect& r) {
    // The rectangle's right and bottom are exclusive, so the frame is drawn one pixel inside them.
    // LineTo leaves out its end point; each side of the frame starts where the one before it
    // stopped, which fills the corners. Pens of width 0 are one device pixel wide under any
    // mapping.
    dc->FillRect(r, plat::Brush::Solid(plat::colors::kLightGray));
    plat::Pen black = plat::Pen::Create(plat::PenStyle::Solid, 0, plat::colors::kBlack);
    plat::Pen old = dc->SelectObject(black);
    const int p = Px(1);
    Line(dc, r.left, r.top, r.right - p, r.top);
    Line(dc, r.right - p, r.top, r.right - p, r.bottom - p);
    Line(dc, r.right - p, r.bottom - p, r.left, r.bottom - p);
    Line(dc, r.left, r.bottom - p, r.left, r.top);
    dc->SelectObject(plat::Pen::Create(plat::PenStyle::Solid, 0, plat::colors::kWhite));
    Line(dc, r.left + p, r.bottom - 2 * p, r.left + p, r.top + p);
    Line(dc, r.left + p, r.top + p, r.right - 2 * p, r.top + p);
    dc->SelectObject(old);
}

void CellText(plat::HDC dc, const plat::Rect& r, std::string_view text, bool centred) {
    plat::Rect box = r;
    if (!centred) box.left += Px(kCellIndent);
    using F = plat::DrawTextFormat;
    dc->DrawText(text, box,
                 F::SingleLine | F::VCenter | F::NoPrefix | (centred ? F::Center : F::Left));
}

void GridLines(plat::HDC dc, const std::vector<int>& xs, const std::vector<int>& ys, int left,
               int top, int right, int bottom) {
    plat::Pen grid = plat::Pen::Create(plat::PenStyle::Solid, 0, kGridColor);
    plat::Pen old = dc->SelectObject(grid);
    for (int x : xs)
        Line(dc, x, top, x, bottom);
    for (int y : ys)
        Line(dc, left, y, right, y);
    dc->SelectObject(old);
}

void PaintEmptyGrid(plat::HDC dc, const plat::Rect& client) {
    plat::Font old = dc->SelectObject(plat::Font::Create(DefaultFont()));
    dc->SetBkMode(plat::BkMode::Transparent);
    // The lower limit of eight pixels keeps the step of the column loop positive even if the text
    // measures nothing.
    const int cellWidth = std::max(dc->GetTextExtent("0").cx * kEmptyGridDigits, Px(8));
    const int cellHeight = LineHeight(dc) + Px(2);
    RaisedCell(dc, {0, 0, cellWidth, cellHeight});
    std::vector<int> xs, ys;
    int label = 0;
    for (int x = cellWidth; x < client.right; x += cellWidth, ++label) {
        RaisedCell(dc, {x, 0, x + cellWidth, cellHeight});
        std::string name;
        // Letters are added from the right, and the - 1 makes Z be followed by AA. Label 25 gives
        // Z; label 27 gives B, then 27 / 26 - 1 = 0 gives A in front, so AB.
        for (int n = label; n >= 0; n = n / 26 - 1)
            name.insert(name.begin(), static_cast<char>('A' + n % 26));
        CellText(dc, {x, 0, x + cellWidth, cellHeight}, name, true);
        xs.push_back(x + cellWidth - Px(1));
    }
    int row = 1;
    for (int y = cellHeight; y < client.bottom; y += cellHeight, ++row) {
        RaisedCell(dc, {0, y, cellWidth, y + cellHeight});
        CellText(dc, {0, y, cellWidth, y + cellHeight}, std::to_string(row), true);
        ys.push_back(y + cellHeight - Px(1));
    }
    GridLines(dc, xs, ys, cellWidth, cellHeight, client.right, client.bottom);
    dc->SelectObject(old);
}

// The selection's rectangle on the painted table; nothing when it is not in view.
std::optional<plat::Rect> SelectionRect() {
    // In a selection a first column of -1 takes in the row numbers and a first row of -1 the
    // heading. The selection can reach beyond the view, so each side is cut to what was painted.
    const ReportWindow& w = Win();
    const ReportSelection& sel = S().selection;
    if (!sel.active || w.columns.empty()) return std::nullopt;
    plat::Rect r;
    if (sel.firstColumn < 0) {
        r.left = 0;
    } else if (sel.firstColumn < w.columns.front().column) {
        r.left = w.numberWidth;
    } else {
        auto it = std::find_if(w.columns.begin(), w.columns.end(),
                               [&](const ColumnEdge& e) { return e.column == sel.firstColumn; });
        // The first selected column is not among the painted ones and not left of them, so the
        // selection lies wholly to the right.
        if (it == w.columns.end()) return std::nullopt;
        r.left = it->left;
    }
    if (sel.lastColumn < 0) {
        r.right = w.numberWidth;
    } else if (sel.lastColumn < w.columns.front().column) {
        return std::nullopt;
    } else {
        auto it = std::find_if(w.columns.begin(), w.columns.end(),
                               [&](const ColumnEdge& e) { return e.column == sel.lastColumn; });
        // A last column beyond the painted ones extends the rectangle to the end of the last
        // painted one.
        r.right = it == w.columns.end() ? w.columns.back().right : it->right;
    }
    const int firstRow = S().firstRow;
    // With the heading ending at 600, rows 270 high and row 10 first in view, row 12 starts at 600
    // + 2 * 270 = 1140. Rows above the view give a top inside the heading or higher, which the max
    // below corrects.
    auto rowTop = [&](int row) { return w.headingBottom + (row - firstRow) * w.rowHeight; };
    r.top = sel.firstRow < 0 ? w.tableTop : std::max(rowTop(sel.firstRow), w.headingBottom);
    r.bottom = sel.lastRow < 0 ? w.headingBottom : std::min(rowTop(sel.lastRow + 1), w.bottom);
    // A selection that includes the heading has its top at tableTop, so with its rows scrolled
    // away the rectangle could still be non-empty and cover part of the heading. This test drops
    // it.
    if (sel.lastRow >= 0 && sel.lastRow < firstRow) return std::nullopt;
    if (r.right <= r.left || r.bottom <= r.top) return std::nullopt;
    return r;
}

// Lays out from top to bottom: title, subtitles, headings, rows. Each measure goes into Win() as
// it is settled, and SelectionRect near the end already relies on them.
void PaintReport(plat::HDC dc, const plat::Rect& client) {
    ReportWindow& w = Win();
    ReportState& s = S();
    dc->SetBkMode(plat::BkMode::Transparent);
    dc->SetTextColor(plat::colors::kBlack);
    const plat::Font title = FontOf(kTitleFont), subtitle = FontOf(kSubtitleFont),
                     names = FontOf(kFieldNameFont), contents = FontOf(kContentsFont);
    plat::Font old = dc->SelectObject(title);
    int y = 0;
    const HeaderLines header = HeaderLinesOf(s.table.header);
    // Without a header no space is reserved and the table begins at the top of the window.
    if (!s.table.header.empty()) {
        const int band = LineHeight(dc);
        CellText(dc, {0, y, client.right, y + band}, header.title, true);
        y += band;
        dc->SelectObject(subtitle);
        const int line = LineHeight(dc);
        for (const std::string& text : header.subtitles) {
            dc->TextOut(0, y, text);
            y += line;
        }
    }
    // Whole device pixels from here down, so that a scroll by rows moves the
    // painted rows by whole pixels.
    w.tableTop = SnapUp(y);

    dc->SelectObject(contents);
    w.numberWidth =
        std::max(dc->GetTextExtent("9999").cx, dc->GetTextExtent(kSumRowLabel).cx) * 4 / 3;
    w.rowHeight = SnapUp(LineHeight(dc)) + Px(2);
    dc->SelectObject(names);
    w.totalWidth = dc->GetTextExtent(kTotalColumnName).cx + Px(2 * kCellIndent);
    const int headingHeight = SnapUp(LineHeight(dc) + 1) + Px(2);
    w.headingBottom = w.tableTop + headingHeight;
    w.bottom = client.bottom;
    w.right = client.right;

    RaisedCell(dc, {0, w.tableTop, w.numberWidth, w.headingBottom});
    w.columns.clear();
    w.lastColumn = s.firstColumn - 1;
    const int columnCount = ReportColumnCount(s);
    // Starts at the first column in view and stops after the one that reaches the window's right
    // edge. That one is painted and recorded even if cut off, but only a column that fits entirely
    // becomes lastColumn.
    for (int c = s.firstColumn, x = w.numberWidth; c < columnCount; ++c) {
        const int right = x + ColumnWidth(c);
        w.columns.push_back({c, x, right});
        RaisedCell(dc, {x, w.tableTop, right, w.headingBottom});
        CellText(dc, {x, w.tableTop, right, w.headingBottom}, ColumnName(c), true);
        if (right <= client.right) w.lastColumn = c;
        x = right;
        if (right >= client.right) break;
    }

    dc->SelectObject(contents);
    const int rowCount = ReportRowCount(s);
    // One more than the whole rows that fit, for the partial row at the bottom: 2400 units below
    // the heading with rows of 270 give 8 + 1 = 9. The next line limits this to the rows left in
    // the table.
    const int fit = std::max((client.bottom - w.headingBottom) / std::max(w.rowHeight, 1) + 1, 1);
    const int shown = std::max(std::min(fit, rowCount - s.firstRow), 0);
    std::vector<std::string> texts;
    if (shown > 0) {
        // Only the rows about to be painted are read from the report's file. If that fails the
        // rows still appear, with an empty text given to ShownCell.
        auto read = ReadReportRowTexts(s.path, s.table, static_cast<std::size_t>(s.firstRow),
                                       static_cast<std::size_t>(shown));
        if (read) texts = std::move(*read);
    }
    std::vector<int> ys;
    w.lastRow = s.firstRow - 1;
    const int tableRight = w.columns.empty() ? w.numberWidth : w.columns.back().right;
    int rowY = w.headingBottom;
    for (int r = s.firstRow; r < s.firstRow + shown; ++r, rowY += w.rowHeight) {
        const plat::Rect number{0, rowY, w.numberWidth, rowY + w.rowHeight};
        RaisedCell(dc, number);
        CellText(dc, number, RowLabel(s, r), true);
        const auto i = static_cast<std::size_t>(r - s.firstRow);
        const std::string_view text = i < texts.size() ? std::string_view(texts[i]) : "";
        for (const ColumnEdge& e : w.columns) {
            plat::Rect cell{e.left, rowY, e.right, rowY + w.rowHeight};
            // Clipping can only be narrowed, so each cell restores the context afterwards; without
            // that the next cell would be clipped to its intersection with this one and show
            // nothing.
            dc->SaveDC();
            dc->IntersectClipRect(cell);
            CellText(dc, cell, ShownCell(s, r, e.column, text), false);
            dc->RestoreDC(-1);
        }
        ys.push_back(rowY + w.rowHeight - Px(1));
        if (rowY + w.rowHeight <= client.bottom) w.lastRow = r;
    }
    std::vector<int> xs;
    for (const ColumnEdge& e : w.columns)
        xs.push_back(e.right - Px(1));
    // Drawn after the cells, on the last pixel of each row and column, so that cell text can't
    // cover the lines.
    GridLines(dc, xs, ys, w.numberWidth, w.headingBottom, tableRight, rowY);
    dc->SelectObject(old);
    // Inverting comes last, over finished cells. It must happen once per paint, since a second
    // inversion would undo the first.
    if (auto r = SelectionRect()) dc->InvertRect(*r);
    // From here on ScrollTo may move pixels, and double clicks and the cursor shapes respond to
    // the table.
    s.displayed = ReportDisplay::Painted;
}

// ---- scrolling ----------------------------------------------------------

void UpdateScrollBars() {
    HWnd wnd = Win().window;
    if (!wnd) return;
    const bool shown = Displayed();
    // A range of 0 to 0 hides the bar when no report is displayed. The ranges are set without
    // redrawing; the position calls below redraw each bar once.
    plat::SetScrollRange(wnd, plat::SbVert, 0, shown ? ReportRowCount(S()) + 1 : 0, false);
    plat::SetScrollRange(wnd, plat::SbHorz, 0, shown ? ReportColumnCount(S()) + 1 : 0, false);
    plat::SetScrollPos(wnd, plat::SbVert, S().firstRow, true);
    plat::SetScrollPos(wnd, plat::SbHorz, S().firstColumn, true);
}

void Repaint() {
    if (Win().window) plat::InvalidateRect(Win().window, nullptr, true);
}

int RowsBelowHeading() {
    const ReportWindow& w = Win();
    // Whole rows that fit, by the last paint. At least 1, so that paging moves even in a window
    // too low for a row.
    return std::max((w.bottom - w.headingBottom) / std::max(w.rowHeight, 1), 1);
}

// Columns that fit into the window's width to the left of the first one.
int ColumnsToTheLeft() {
    const ReportWindow& w = Win();
    // With 3000 units of room and columns of 1200, 1500 and 900 going left, two fit: 300 remain,
    // too few for the third. The result is at least 1, so a wide column can't stop paging.
    int room = w.right - w.numberWidth, n = 0;
    for (int c = S().firstColumn - 1; c >= 0; --c) {
        room -= ColumnWidth(c);
        if (room < 0) break;
        ++n;
    }
    return std::max(n, 1);
}

void ScrollTo(int row, int column) {
    ReportState& s = S();
    // The inner max keeps the upper bound at 0 for an empty table, since clamp needs its bounds in
    // order.
    row = std::clamp(row, 0, std::max(ReportRowCount(s) - 1, 0));
    column = std::clamp(column, 0, std::max(ReportColumnCount(s) - 1, 0));
    if (row == s.firstRow && column == s.firstColumn) return;
    const int rows = row - s.firstRow;
    const bool sameColumn = column == s.firstColumn;
    // The new position is stored before anything is invalidated, because the paint that follows
    // reads it to choose its rows.
    s.firstRow = row;
    s.firstColumn = column;
    UpdateScrollBars();
    // A scroll by fewer rows than fit moves the painted rows; only the strip
    // it uncovers is painted.
    ReportWindow& w = Win();
    // Pixels can be moved only if they show this report, the columns stay put, some rows remain in
    // view and a row is a whole number of pixels high. Otherwise the whole window is repainted.
    const bool strip = sameColumn && s.displayed == ReportDisplay::Painted && WholePixels() &&
                       std::abs(rows) < RowsBelowHeading() && w.window;
    if (!strip || rows == 0) {
        Repaint();
        return;
    }
    const plat::Rect client = plat::GetClientRect(w.window);
    const int dpi = std::max(w.dpi, 1);
    // The area starts below the heading, which keeps its place while the rows move.
    const plat::Rect area{0, w.headingBottom * dpi / kInch, client.right, client.bottom};
    // Scrolling down moves the picture up, hence the minus. At 96 dpi a row of 270 units is 18
    // pixels, so three rows down give -54. The uncovered strip is invalidated by the call and
    // painted with the next Paint message.
    plat::ScrollWindow(w.window, 0, -rows * (w.rowHeight * dpi / kInch), &area);
}

void OnScroll(bool vertical, WParam wp) {
    if (!Displayed()) return;
    const unsigned code = plat::LowWord(wp);
    const int position = static_cast<int>(plat::HighWord(wp));
    ReportState& s = S();
    const ReportWindow& w = Win();
    int row = s.firstRow, column = s.firstColumn;
    // One reference stands for the axis being scrolled, so both bars share the switch; the values
    // may leave the table here, as ScrollTo clamps them.
    int& at = vertical ? row : column;
    switch (code) {
    case plat::SbLineUp:
        --at;
        break;
    case plat::SbLineDown:
        ++at;
        break;
    case plat::SbPageUp:
        at -= vertical ? RowsBelowHeading() : ColumnsToTheLeft();
        break;
    case plat::SbPageDown:
        // Moves on by the columns fully in view: with 2 first and 5 last that is 4, making column
        // 6 the first. When not even one fits, the step is still 1.
        at += vertical ? RowsBelowHeading() : std::max(w.lastColumn - s.firstColumn + 1, 1);
        break;
    case plat::SbThumbPosition:
    case plat::SbThumbTrack:
        at = position;
        break;
    default:
        return;
    }
    ScrollTo(row, column);
}

// ---- mouse ----------------------------------------------------------------

struct Hit {
    Zone zone = Zone::None;
    int column = 0, row = 0;
};

Hit HitTest(plat::Point device) {
    const ReportWindow& w = Win();
    const plat::Point p = ToLogical(device);
    Hit h;
    // The title and subtitles above the table belong to no zone.
    if (p.x < 0 || p.y < w.tableTop) return h;
    const int rowCount = ReportRowCount(S());
    if (p.y < w.headingBottom) {
        if (p.x < w.numberWidth) return {Zone::Corner, -1, -1};
        // Edges are tested before the columns, because their zone overlaps the columns on both
        // sides. At 96 dpi an edge at 1500 answers from 1470 to 1530. Where two zones overlap, the
        // left column wins.
        for (const ColumnEdge& e : w.columns)
            if (std::abs(p.x - e.right) <= Px(kBorderZone)) return {Zone::Border, e.column, -1};
        for (const ColumnEdge& e : w.columns)
            if (p.x >= e.left && p.x < e.right) return {Zone::Column, e.column, -1};
        return h;
    }
    const int row = S().firstRow + (p.y - w.headingBottom) / std::max(w.rowHeight, 1);
    if (row >= rowCount) return h;
    if (p.x < w.numberWidth) return {Zone::Row, -1, row};
    for (const ColumnEdge& e : w.columns)
        if (p.x >= e.left && p.x < e.right) return {Zone::Cell, e.column, row};
    return h;
}

// The column or row under a point for extending a selection, scrolling when
// the point has left the table at an edge.
void ExtendTo(plat::Point device) {
    // Called for every mouse move of a selection drag, so holding the mouse beyond an edge scrolls
    // one step per move and not continuously.
    ReportWindow& w = Win();
    ReportState& s = S();
    const plat::Point p = ToLogical(device);
    const bool columns = w.extend != Extend::Rows, rows = w.extend != Extend::Columns;
    int column = w.anchorColumn, row = w.anchorRow;
    if (columns) {
        if (p.x >= w.right && s.firstColumn < ReportColumnCount(s) - 1) {
            ScrollTo(s.firstRow, s.firstColumn + 1);
        } else if (p.x < w.numberWidth && s.firstColumn > 0) {
            ScrollTo(s.firstRow, s.firstColumn - 1);
        }
        // ScrollTo has already changed firstColumn, but the recorded edges are still those of the
        // last paint. A point over no column counts as the last painted one, or as the first in
        // view when it is left of the cells.
        column = w.columns.empty() ? s.firstColumn : w.columns.back().column;
        if (p.x < w.numberWidth) column = s.firstColumn;
        for (const ColumnEdge& e : w.columns)
            if (p.x >= e.left && p.x < e.right) column = e.column;
    }
    if (rows) {
        if (p.y >= w.bottom && s.firstRow < ReportRowCount(s) - 1) {
            ScrollTo(s.firstRow + 1, s.firstColumn);
        } else if (p.y < w.headingBottom && s.firstRow > 0) {
            ScrollTo(s.firstRow - 1, s.firstColumn);
        }
        // A point above the rows counts as the first row in view, and the next line keeps one
        // below the table on its last row.
        row = s.firstRow + std::max(p.y - w.headingBottom, 0) / std::max(w.rowHeight, 1);
        row = std::min(row, ReportRowCount(s) - 1);
    }
    ReportSelection& sel = s.selection;
    if (columns) {
        // Taking the smaller and the larger keeps the range in order when the drag goes backwards:
        // anchor 5 and pointer 3 select 3 to 5.
        sel.firstColumn = std::min(w.anchorColumn, column);
        sel.lastColumn = std::max(w.anchorColumn, column);
    }
    if (rows) {
        sel.firstRow = std::min(w.anchorRow, row);
        sel.lastRow = std::max(w.anchorRow, row);
    }
    Repaint();
}

// The moving line of a border drag: the strip under it is saved first and
// put back when the line moves on.
void HideDragLine() {
    ReportWindow& w = Win();
    // Nothing to restore when no line is drawn. Since dragLine is reset at the end, a second call
    // has no effect.
    if (w.dragLine < 0 || !w.window || !w.strip) return;
    if (plat::HDC dc = plat::GetDC(w.window)) {
        dc->SaveDC();
        // The copy works in device pixels. RestoreDC brings back the report mapping, which the
        // window's context is meant to keep between uses.
        dc->SetMapMode(plat::MapMode::Text);
        const int height = plat::GetClientRect(w.window).bottom;
        dc->BitBlt(w.dragLine * w.dpi / kInch, 0, 1, height, *w.strip, 0, 0,
                   plat::RasterOp::SrcCopy);
        dc->RestoreDC(-1);
        plat::ReleaseDC(w.window, dc);
    }
    w.dragLine = -1;
}

void ShowDragLine(int x) {
    ReportWindow& w = Win();
    if (!w.window) return;
    plat::HDC dc = plat::GetDC(w.window);
    if (!dc) return;
    dc->SaveDC();
    dc->SetMapMode(plat::MapMode::Text);
    const int height = std::max(plat::GetClientRect(w.window).bottom, 1);
    const int px = x * w.dpi / kInch;
    // Created at the first line of a drag and reused for the rest of it; OnLButtonUp drops it.
    if (!w.strip) {
        w.strip = plat::DC::CreateCompatible(dc);
        w.stripBitmap = plat::CreateCompatibleBitmap(*dc, 1, height);
        w.strip->SelectObject(w.stripBitmap);
    }
    // The pixels must be saved before the line is drawn over them, or HideDragLine would put the
    // line itself back.
    w.strip->BitBlt(0, 0, 1, height, *dc, px, 0, plat::RasterOp::SrcCopy);
    dc->FillRect({px, 0, px + 1, height}, plat::Brush::Solid(plat::colors::kBlack));
    dc->RestoreDC(-1);
    plat::ReleaseDC(w.window, dc);
    w.dragLine = x;
}

void OnLButtonDown(HWnd wnd, plat::Point device) {
    ReportWindow& w = Win();
    ReportState& s = S();
    if (w.mode != Mode::Idle || !Displayed()) return;
    const Hit h = HitTest(device);
    const int lastColumn = ReportColumnCount(s) - 1, lastRow = ReportRowCount(s) - 1;
    ReportSelection& sel = s.selection;
    switch (h.zone) {
    case Zone::Border:
        w.mode = Mode::Border;
        w.dragColumn = h.column;
        w.dragStart = ToLogical(device).x;
        ShowDragLine(w.dragStart);
        // With the capture, moves and the release still arrive when the mouse is outside the
        // window, so the drag can end there.
        plat::SetCapture(wnd);
        return;
    case Zone::Column:
        // The order is active, first and last column, first and last row. The -1 puts the heading
        // into the selection along with all rows of the column.
        sel = {true, h.column, h.column, -1, lastRow};
        w.extend = Extend::Columns;
        break;
    case Zone::Row:
        sel = {true, -1, lastColumn, h.row, h.row};
        w.extend = Extend::Rows;
        break;
    case Zone::Corner:
        // The whole table with its headings. Nothing is left to extend, so no drag starts.
        sel = {true, -1, lastColumn, -1, lastRow};
        Repaint();
        return;
    case Zone::Cell:
        sel = {true, h.column, h.column, h.row, h.row};
        w.extend = Extend::Cells;
        break;
    case Zone::None:
        sel = {};
        Repaint();
        return;
    }
    w.anchorColumn = h.column;
    w.anchorRow = h.row;
    w.mode = Mode::Extend;
    plat::SetCapture(wnd);
    Repaint();
}

void OnMouseMove(plat::Point device, WParam keys) {
    ReportWindow& w = Win();
    // Stored before the button is tested, as OnSetCursor needs the position while no button is
    // down.
    w.mouse = device;
    if (!(keys & plat::MkLButton)) return;
    if (w.mode == Mode::Border) {
        // The line goes before any scrolling: its saved pixels belong at the old place in the old
        // picture.
        HideDragLine();
        // Leaving the window scrolls by a column, as long as the column being
        // sized stays in view; its start moves with the table.
        ReportState& s = S();
        const int x = ToLogical(device).x;
        int shift = 0;
        if (x >= w.right && s.firstColumn < w.dragColumn) {
            // Scrolling one column right moves the table left by the width of the column that
            // disappears. With 1200 units, a dragStart of 5000 becomes 3800, and the distance
            // dragged stays right for the final width.
            shift = -ColumnWidth(s.firstColumn);
            ScrollTo(s.firstRow, s.firstColumn + 1);
        } else if (x < 0 && s.firstColumn > 0) {
            shift = ColumnWidth(s.firstColumn - 1);
            ScrollTo(s.firstRow, s.firstColumn - 1);
        }
        if (shift != 0) {
            w.dragStart += shift;
            // Paints the scrolled table at once, so that ShowDragLine saves the new picture and
            // not the old one.
            plat::UpdateWindow(w.window);
        }
        ShowDragLine(std::clamp(x, 0, std::max(w.right - Px(1), 0)));
    } else if (w.mode == Mode::Extend) {
        ExtendTo(device);
    }
}

void OnLButtonUp(plat::Point device) {
    ReportWindow& w = Win();
    if (w.mode == Mode::Border) {
        HideDragLine();
        // The context goes before the bitmap, because a bitmap can't be deleted while it is
        // selected into one.
        w.strip.reset();
        w.stripBitmap = {};
        // At least 5 device pixels, in whole device pixels.
        const int logical = ColumnWidth(w.dragColumn) + ToLogical(device).x - w.dragStart;
        const int pixels = std::max((logical * w.dpi + kInch / 2) / kInch, kMinimumWidth);
        SetColumnWidth(S(), w.dragColumn, pixels * kInch / std::max(w.dpi, 1));
        Repaint();
    }
    // Releases the capture only if a drag had taken it; a release without one changes nothing.
    if (w.mode != Mode::Idle) plat::ReleaseCapture();
    w.mode = Mode::Idle;
}

void OnDoubleClick(plat::Point device) {
    // Needs a painted table, since the hit test relies on its edges. Reports of kind 1 get no
    // totals this way.
    if (S().displayed != ReportDisplay::Painted || S().table.kind == 1) return;
    const Hit h = HitTest(device);
    bool changed = false;
    if (h.zone == Zone::Corner) changed = ApplyTotals(S(), TotalsAt::Corner);
    if (h.zone == Zone::Column) changed = ApplyTotals(S(), TotalsAt::Column, h.column);
    if (h.zone == Zone::Row) changed = ApplyTotals(S(), TotalsAt::Row, h.row);
    if (changed) {
        // Totals can add or remove a row or column, so the ranges are set anew before the repaint.
        UpdateScrollBars();
        Repaint();
    }
}

bool OnSetCursor() {
    ReportWindow& w = Win();
    // False passes the message to the default procedure. During a drag the cursor is thus not
    // chosen by zone, even when the mouse crosses other parts of the table.
    if (w.mode != Mode::Idle || S().displayed != ReportDisplay::Painted) return false;
    const Zone zone = HitTest(w.mouse).zone;
    plat::HCursor cursor = zone == Zone::Border ? w.cursors[0]
                           : zone == Zone::Cell ? w.cursors[2]
                           : zone == Zone::None ? plat::LoadCursor(plat::StandardCursor::Arrow)
                                                : w.cursors[1];
    plat::SetCursor(cursor);
    return true;
}

void OnCreate(HWnd wnd) {
    ReportWindow& w = Win();
    w.window = wnd;
    w.cursors[0] = plat::LoadCursorOr(kCursorBorder, plat::StandardCursor::SizeWE);
    w.cursors[1] = plat::LoadCursorOr(kCursorHeading, plat::StandardCursor::UpArrow);
    w.cursors[2] = plat::LoadCursorOr(kCursorCell, plat::StandardCursor::Cross);
    if (plat::HDC dc = plat::GetDC(wnd)) {
        // Read once here; the conversions between logical units and pixels in this window depend
        // on it.
        w.dpi = std::max(dc->GetDeviceCaps(plat::DeviceCap::LogPixelsY), 1);
        SetReportMapping(dc); // kept by the class DC for every paint
        plat::ReleaseDC(wnd, dc);
    }
    // Sets up an empty report only when there is no table yet, so one already loaded is kept when
    // the window is created.
    if (S().table.columns.empty()) ClearReport(S());
}

void OnPaint(HWnd wnd) {
    plat::PaintStruct ps;
    plat::HDC dc = plat::BeginPaint(wnd, ps);
    if (dc) {
        // The mapping has to be set before the client rectangle is converted, because DPtoLP uses
        // it.
        SetReportMapping(dc);
        const plat::Rect client = dc->DPtoLP(plat::GetClientRect(wnd));
        dc->FillRect(client, plat::Brush::Solid(plat::colors::kWhite));
        if (Displayed())
            PaintReport(dc, client);
        else
            PaintEmptyGrid(dc, client);
    }
    // Called even without a context: EndPaint completes the BeginPaint above.
    plat::EndPaint(wnd, ps);
}

// A mouse message in the main window's coordinates.
LResult ToParent(HWnd wnd, Msg msg, WParam wp, LParam lp) {
    HWnd parent = plat::GetParent(wnd);
    if (!parent) return 0;
    // The point goes through screen coordinates, since the two windows have different origins.
    const plat::Point p = plat::ScreenToClient(parent, plat::ClientToScreen(wnd, PointOf(lp)));
    return plat::SendMessage(parent, msg, wp, plat::MakeLParam(p.x, p.y));
}

} // namespace

void SetReportMapping(plat::HDC dc) {
    // The mode comes first, as the extents are ignored in modes with fixed scales. 1440 units then
    // cover one inch of the device's pixels on each axis, with y growing downwards.
    dc->SetMapMode(plat::MapMode::Anisotropic);
    dc->SetWindowExt({kInch, kInch});
    dc->SetViewportExt({std::max(dc->GetDeviceCaps(plat::DeviceCap::LogPixelsX), 1),
                        std::max(dc->GetDeviceCaps(plat::DeviceCap::LogPixelsY), 1)});
}

ReportDeviceContext::ReportDeviceContext(ReportDeviceContext&& other) noexcept
    : owned_(std::move(other.owned_)), window_(other.window_), dc_(other.dc_) {
    // The source gives up its window and context, so its destructor doesn't release what now
    // belongs to this object.
    other.window_ = nullptr;
    other.dc_ = nullptr;
}

ReportDeviceContext::~ReportDeviceContext() {
    // Only a context borrowed from a window is released here; one held in owned_ is deleted by its
    // own pointer, and window_ is then null.
    if (window_ && dc_) plat::ReleaseDC(window_, dc_);
}

// Prefers the printer's context, so measurements follow the printer; then the report window's,
// then an information context. The result can still be empty, which callers have to test.
ReportDeviceContext ReportDevice() {
    ReportDeviceContext d;
    if (S().printerContext) d.owned_ = S().printerContext();
    if (!d.owned_ && Win().window) {
        d.window_ = Win().window;
        d.dc_ = plat::GetDC(d.window_);
        if (!d.dc_) d.window_ = nullptr;
    }
    if (!d.dc_ && !d.owned_) d.owned_ = plat::DC::CreateInformation(nullptr);
    if (d.owned_) d.dc_ = d.owned_.get();
    if (d.dc_) SetReportMapping(d.dc_);
    return d;
}

HWnd ReportWindowHandle() {
    return Win().window;
}

ReportLayout PaintedReportLayout() {
    const ReportWindow& w = Win();
    // Adding half an inch rounds to the nearest pixel: at 96 dpi 270 units give (25920 + 720) /
    // 1440 = 18. The results are as old as the last paint.
    auto px = [&w](int logical) { return (logical * w.dpi + kInch / 2) / kInch; };
    ReportLayout l;
    l.tableTop = px(w.tableTop);
    l.headingBottom = px(w.headingBottom);
    l.rowHeight = px(w.rowHeight);
    l.numberWidth = px(w.numberWidth);
    for (const ColumnEdge& e : w.columns)
        l.columns.push_back({e.column, px(e.left), px(e.right)});
    return l;
}

// To be called after the report or its number of rows or columns has changed; it renews both
// scroll bars and invalidates the whole window.
void EnterReportView() {
    UpdateScrollBars();
    Repaint();
}

bool WriteBuiltReport(ReportBuild& build) {
    ReportMeasures m;
    {
        // The inner block gives the device back before the file is written and the window is
        // invalidated.
        ReportDeviceContext device = ReportDevice();
        if (device) {
            // Starts from the selected font's description, or the default if there is none, then
            // overwrites it with the metrics of the font the device really uses.
            plat::LogFont f =
                device->CurrentFont() ? device->CurrentFont().Description() : DefaultFont();
            const plat::TextMetrics tm = device->GetTextMetrics();
            f.height = tm.height;
            f.width = tm.aveCharWidth;
            f.weight = tm.weight;
            f.italic = tm.italic;
            f.underline = tm.underlined;
            f.strikeOut = tm.struckOut;
            f.charSet = tm.charSet;
            f.pitchAndFamily = tm.pitchAndFamily;
            f.face = device->GetTextFace();
            m.font = plat::EncodeLogFont(f);
            m.eightWidth = device->GetTextExtent("8").cx;
        }
    }
    // Without a device the measures keep their defaults and the file is written all the same. On
    // failure the view is not refreshed.
    if (!WriteReportFile(S(), build, m)) return false;
    EnterReportView();
    return true;
}

LResult REPORTWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::Create:
        OnCreate(w);
        return 0;
    case Msg::Size:
        Repaint();
        return 0;
    case Msg::Paint:
        OnPaint(w);
        return 0;
    case Msg::SetCursor:
        if (OnSetCursor()) return 1;
        return plat::DefWindowProc(w, msg, wp, lp);
    case Msg::MouseMove:
        OnMouseMove(PointOf(lp), wp);
        return 0;
    case Msg::LButtonDown:
        OnLButtonDown(w, PointOf(lp));
        return 0;
    case Msg::LButtonUp:
        OnLButtonUp(PointOf(lp));
        return 0;
    case Msg::LButtonDblClk:
        OnDoubleClick(PointOf(lp));
        return 0;
    case Msg::HScroll:
    case Msg::VScroll:
        OnScroll(msg == Msg::VScroll, wp);
        return 0;
    // Alt key messages go to the parent, so its menu keys keep working while the report has the
    // focus.
    case Msg::SysKeyDown:
    case Msg::SysKeyUp:
    case Msg::SysChar:
        if (HWnd parent = plat::GetParent(w)) return plat::SendMessage(parent, msg, wp, lp);
        return 0;
    case Msg::RButtonDown:
    case Msg::RButtonUp:
    case Msg::RButtonDblClk:
    case Msg::MButtonDown:
    case Msg::MButtonUp:
        return ToParent(w, msg, wp, lp);
    case Msg::Destroy:
        // Clears all state, including a drag in progress, but only for the window that Win()
        // describes. ReportWindowHandle returns null afterwards.
        if (Win().window == w) Win() = ReportWindow{};
        return 0;
    default:
        return plat::DefWindowProc(w, msg, wp, lp);
    }
}

} // namespace qln
