/*
 * Paints the week and month views and tests mouse presses against the same geometry. Both sides
 * start from FrameOf, which measures the client area and the fonts, and hand the result to the
 * same cell functions, so a change to the measures moves the painted boxes and the hit areas
 * together. Painting goes from background, title and arrows to the cells, then the conference
 * bars, then the entries, because the bars decide where each cell's text may start. The shown date
 * lives in the shared schedule days; a press changes it there and a double click carries a day on
 * to another view.
 */
#include "organizer/views/ui/glance_views.h"

#include "organizer/base/commands.h"
#include "organizer/base/shell_state.h"
#include "organizer/base/text.h"
#include "organizer/base/ui/display_resources.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/schedule_state.h"
#include "organizer/views/glance.h"
#include "platform/gdi/bitmap_resources.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <map>
#include <optional>

namespace qln {
namespace {

constexpr plat::Rgb kBlack{0, 0, 0};
constexpr plat::Rgb kWhite{255, 255, 255};
constexpr plat::Rgb kRed{255, 0, 0};
constexpr plat::Rgb kArrowPen{0, 128, 128};
constexpr int kAlarmBitmap = 70;
// Width in pixels of the rim left visible at the right and bottom of a 3-D box.
constexpr int kFaceOffset = 3;

struct Fonts {
    plat::Font title, heading, normal;
};

// The measures one paint or hit test works with.
struct GlanceFrame {
    GlanceBox area;    // the client area without the icon strip
    int title = 1;     // T: "Oy" in the title font
    int heading = 1;   // Hh: "Wy" in the heading font
    int dayHead = 1;   // Hd: "Oy" in the window's current font
    int line = 1;      // L: the line height
    int charWidth = 1; // of the window's current font, which the day numbers use
    int tenthInch = 9;
};

plat::Font MakeFont(int height, int width, int weight) {
    plat::LogFont f;
    f.face = "Helv";
    f.height = height;
    f.width = width;
    f.weight = weight;
    return plat::Font::Create(f);
}

// The title and heading sizes are derived from the font selected in the device context at the
// call, so this has to run before another font is selected. A system height of 16 gives a title of
// 32 and a heading of 24. The normal font follows the resolution instead: 13 pixels at 96 dpi, 16
// at 120 dpi.
Fonts FontsFor(plat::DC& dc) {
    const plat::TextMetrics system = dc.GetTextMetrics();
    const int dpi = std::max(dc.GetDeviceCaps(plat::DeviceCap::LogPixelsY), 1);
    Fonts f;
    f.title = MakeFont(2 * system.height, 2 * system.aveCharWidth, 600);
    f.heading = MakeFont(system.height * 3 / 2, system.aveCharWidth * 3 / 2, 200);
    f.normal = MakeFont(std::max(dpi * 13 / 96, 1), 0, 400);
    return f;
}

// Puts the earlier font back, since FrameOf measures several fonts in one context, and returns at
// least 1 so that no layout works with a zero height.
int HeightOf(plat::DC& dc, const plat::Font& font, std::string_view sample) {
    plat::Font old = dc.SelectObject(font);
    const int h = dc.GetTextExtent(sample).cy;
    dc.SelectObject(old);
    return std::max(h, 1);
}

// The day head height and the character width are taken from whatever font is selected on entry,
// so call this before selecting another. Painting and hit testing agree only if their contexts
// start with the same font.
GlanceFrame FrameOf(plat::DC& dc, plat::HWnd main, const Fonts& fonts) {
    GlanceFrame f;
    const plat::Rect client = plat::GetClientRect(main);
    const DisplayMetrics& m = Display().metrics;
    // One more pixel than the strip is left out: a client width of 800 and a strip of 50 end the
    // area at 749.
    f.area = {client.left, client.top, client.right - (m.iconStripWidth + 1), client.bottom};
    f.dayHead = std::max(dc.GetTextExtent("Oy").cy, 1);
    f.charWidth = std::max(dc.GetTextMetrics().aveCharWidth, 1);
    f.title = HeightOf(dc, fonts.title, "Oy");
    f.heading = HeightOf(dc, fonts.heading, "Wy");
    f.line = std::max(m.lineHeight, 1);
    // A tenth of an inch in whole pixels: 96 dpi gives 9.
    f.tenthInch = std::max(dc.GetDeviceCaps(plat::DeviceCap::LogPixelsX) / 10, 1);
    return f;
}

bool TaskWeek(int view) {
    return view == ViewWeekTasks;
}

// The shown date of a view, today when it has none yet.
TimeValue& ShownDate(int view) {
    ScheduleDays& days = Schedule().days;
    TimeValue& shown = TaskWeek(view) ? days.taskDay : days.currentDay;
    // Today is written into the shared days, not just returned, so merely painting or measuring a
    // view can set its date. Callers may also step the date through the returned reference.
    if (shown == 0) shown = plat::Now();
    return shown;
}

plat::Rect RectOf(const GlanceBox& b) {
    return {b.left, b.top, b.right, b.bottom};
}

GlanceBox Face(const GlanceBox& b) {
    return {b.left - kFaceOffset, b.top - kFaceOffset, b.right - kFaceOffset,
            b.bottom - kFaceOffset};
}

// A box with the 3-D look: the rectangle in the view's fill, then its face
// three pixels up and to the left.
void Box(plat::DC& dc, const GlanceBox& b, const QBrush& fill, plat::Rgb face) {
    // The fill has to come first: the face then covers all of it but the strip along the right and
    // bottom edges.
    plat::FillWithBrush(&dc, RectOf(b), fill);
    dc.FillRect(RectOf(Face(b)), plat::Brush::Solid(face));
}

void Centred(plat::DC& dc, const GlanceBox& b, std::string_view text) {
    plat::Rect r = RectOf(b);
    dc.DrawText(text, r,
                plat::DrawTextFormat::Center | plat::DrawTextFormat::VCenter |
                    plat::DrawTextFormat::SingleLine | plat::DrawTextFormat::NoClip);
}

// Centres a box over the area that is two average characters wider than its text: a text of 100
// pixels with characters of 10 gets a box of 120. The earlier font is restored because the month
// view later draws its day numbers in it.
void Title(plat::DC& dc, const GlanceFrame& f, const Fonts& fonts, const QBrush& fill,
           const std::string& text) {
    plat::Font old = dc.SelectObject(fonts.title);
    const int width = dc.GetTextExtent(text).cx + 2 * dc.GetTextMetrics().aveCharWidth;
    const int middle = (f.area.left + f.area.right) / 2;
    const GlanceBox box{middle - width / 2, 3 + kFaceOffset, middle + width / 2,
                        3 + kFaceOffset + f.title};
    Box(dc, box, fill, kWhite);
    dc.SetTextColor(kBlack);
    Centred(dc, Face(box), text);
    dc.SelectObject(old);
}

void Arrows(plat::DC& dc, const GlanceFrame& f, const QBrush& fill) {
    QPainter& p = dc.Painter();
    // Pen and brush are changed on the painter itself, so save and restore keep the change from
    // reaching later drawing.
    p.save();
    p.setPen(QColor(kArrowPen.r, kArrowPen.g, kArrowPen.b));
    p.setBrush(fill);
    for (bool right : {false, true}) {
        QPolygon outline, face;
        for (auto [x, y] : ArrowOutline(f.area, right)) {
            outline << QPoint(x, y);
            face << QPoint(x - 2, y - 2);
        }
        // The outline goes first and the face, two pixels up and to the left, over it, which
        // leaves a thin edge.
        p.drawPolygon(outline);
        p.drawPolygon(face);
    }
    p.restore();
}

// Bitmaps are loaded once per id and kept for the life of the program. A failed load is kept as an
// empty bitmap too, so it is skipped from then on without another try.
void Bitmap(plat::DC& dc, int id, int x, int y) {
    static std::map<int, plat::Bitmap> loaded;
    auto it = loaded.find(id);
    if (it == loaded.end()) it = loaded.emplace(id, plat::LoadBitmap(id)).first;
    if (!it->second) return;
    auto memory = plat::DC::CreateCompatible(&dc);
    if (!memory) return;
    memory->SelectObject(it->second);
    dc.BitBlt(x, y, it->second.Width(), it->second.Height(), *memory, 0, 0,
              plat::RasterOp::SrcCopy);
}

void Bars(plat::DC& dc, const std::vector<ConferenceBar>& bars) {
    for (const ConferenceBar& bar : bars) {
        // A black shadow three pixels down and to the right; the band painted next covers the rest
        // of it.
        dc.FillRect(RectOf(bar.band).Offset(3, 3), plat::Brush::Solid(kBlack));
        plat::FillWithBrush(&dc, RectOf(bar.band), Display().lightCyan);
        dc.SetTextColor(kBlack);
        Centred(dc, bar.band, bar.text);
    }
}

// The function holds the device context by reference and measures in the font selected when it is
// called, not when it is made. It must not outlive the context, and the entries' font must already
// be selected when the layout runs.
TextWidth MeasureIn(plat::DC& dc) {
    return [&dc](std::string_view s) { return dc.GetTextExtent(s).cx; };
}

} // namespace

void PaintWeekView(plat::DC& dc, plat::HWnd main, int view) {
    const DisplayResources& d = Display();
    const QBrush& background = TaskWeek(view) ? d.taskBackground : d.calendarBackground;
    const QBrush& fill = TaskWeek(view) ? d.taskFill : d.calendarFill;
    const TimeValue first = WeekStartOf(ShownDate(view));
    // Fonts and frame come before any font is selected, since both measure the current one.
    const Fonts fonts = FontsFor(dc);
    const GlanceFrame f = FrameOf(dc, main, fonts);
    plat::FillWithBrush(&dc, plat::GetClientRect(main), background);
    dc.SetBkMode(plat::BkMode::Transparent);
    Title(dc, f, fonts, fill, WeekTitle(first));
    Arrows(dc, f, fill);

    const auto cells = WeekCells(f.area, f.title, f.line);
    // Both lists are indexed by day of the week from the first cell. The bar layout takes the tops
    // and moves them down where a bar is placed, and the entries then start at the moved tops.
    std::vector<GlanceBox> bodies;
    std::vector<int> textTop;
    plat::Font old = dc.SelectObject(fonts.heading);
    for (int i = 0; i < kWeekCells; ++i) {
        const GlanceBox& cell = cells[static_cast<std::size_t>(i)];
        const GlanceBox heading{cell.left + kFaceOffset, cell.top + kFaceOffset, cell.right,
                                cell.top + kFaceOffset + f.heading};
        Box(dc, heading, fill, kWhite);
        // Each day is stepped from the week's first, so cells 5 and 6 are Saturday and Sunday and
        // the week starts on Monday.
        const std::tm day = LocalTimeOf(AddDays(first, i));
        const std::string name = i == 5   ? "SAT"
                                 : i == 6 ? "SUN"
                                          : WeekdayName(static_cast<int>(day.tm_wday));
        dc.SetTextColor(i == 6 ? kRed : kBlack);
        Centred(dc, Face(heading), std::to_string(day.tm_mday) + "  " + name);
        const GlanceBox body{cell.left + kFaceOffset, heading.bottom + 9, cell.right, cell.bottom};
        Box(dc, body, fill, kWhite);
        bodies.push_back(Face(body));
        textTop.push_back(Face(body).top);
    }

    dc.SelectObject(fonts.normal);
    // The row each day's cell belongs to, as the bar layout is told: three days in the first row
    // and four in the second. It has to match the arrangement that WeekCells returns.
    const int rows[] = {0, 0, 0, 1, 1, 1, 1};
    Bars(dc, LayOutConferenceBars(
                 ConferencesInRange(ProgramSpecialDayLists().conferences, first, kWeekCells),
                 bodies, [&](int i) { return rows[i]; }, f.line, textTop));

    // A view that is neither calls nor tasks is read as events.
    const GlanceKind kind = view == ViewWeekCalls   ? GlanceKind::Calls
                            : view == ViewWeekTasks ? GlanceKind::Tasks
                                                    : GlanceKind::Events;
    const auto week = ReadWeekEntries(Schedule().days, kind, first);
    // True when the week runs across New Year, as from 29 December to 4 January.
    const bool oneLine = !IsSameYear(first, AddDays(first, kWeekCells - 1));
    dc.SetTextColor(kBlack);
    for (int i = 0; i < kWeekCells; ++i) {
        const auto lines = LayOutWeekCell(
            week[static_cast<std::size_t>(i)], bodies[static_cast<std::size_t>(i)],
            textTop[static_cast<std::size_t>(i)], f.line, f.tenthInch, oneLine, MeasureIn(dc));
        for (const GlanceLine& line : lines) {
            // The alarm picture goes into the space to the left of the text, so the text keeps its
            // place with or without it.
            if (line.alarm) Bitmap(dc, kAlarmBitmap, line.x - kAlarmIndent, line.y);
            dc.TextOut(line.x, line.y, line.text);
        }
    }
    dc.SelectObject(old);
}

void PaintMonthView(plat::DC& dc, plat::HWnd main) {
    const DisplayResources& d = Display();
    // Month and year stay in the form of std::tm, months from 0 and years from 1900, through all
    // the calls below.
    const std::tm shown = LocalTimeOf(ShownDate(ViewMonth));
    const int mon = shown.tm_mon, year = shown.tm_year;
    const Fonts fonts = FontsFor(dc);
    const GlanceFrame f = FrameOf(dc, main, fonts);
    plat::FillWithBrush(&dc, plat::GetClientRect(main), d.calendarBackground);
    dc.SetBkMode(plat::BkMode::Transparent);
    Title(dc, f, fonts, d.calendarFill, MonthTitle(mon, year));
    Arrows(dc, f, d.calendarFill);

    const int rows = MonthRows(mon, year);
    const auto cells = MonthCells(f.area, f.title, f.dayHead, f.line, rows);
    // The first seven cells give the columns, and each weekday head ends two pixels above its
    // cell. Column 0 is Sunday, unlike the week view, which starts on Monday.
    for (int col = 0; col < 7; ++col) {
        const GlanceBox& cell = cells[static_cast<std::size_t>(col)];
        const GlanceBox head{cell.left + kFaceOffset, cell.top - f.dayHead - 2, cell.right,
                             cell.top - 2};
        Box(dc, head, d.calendarFill, kWhite);
        dc.SetTextColor(col == 0 ? kRed : kBlack);
        Centred(dc, Face(head), WeekdayName(col).substr(0, 3));
    }

    const int firstWeekday = WeekdayOf(year, mon, 1);
    const int daysInMonth = DaysInMonth(mon, year);
    std::vector<GlanceBox> faces;
    std::vector<int> textTop;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const GlanceBox box{cells[k].left + kFaceOffset, cells[k].top + kFaceOffset, cells[k].right,
                            cells[k].bottom};
        // Cells before the first and after the last day get numbers outside the month and a gray
        // face. With the 1st on a Wednesday (3), cell 3 is day 1 and cell 0 gives -2.
        const int day = static_cast<int>(k) - firstWeekday + 1;
        const bool isDay = day >= 1 && day <= daysInMonth;
        Box(dc, box, d.calendarFill, isDay ? kWhite : plat::Rgb{192, 192, 192});
        if (!isDay) continue;
        dc.SetTextColor(k % 7 == 0 ? kRed : kBlack);
        // Drawn in the window's own font, the one FrameOf measured for the day head and character
        // width, so the normal font must not be selected yet.
        dc.TextOut(Face(box).left, Face(box).top, " " + std::to_string(day));
        // Only real days are added, so from here on index 0 is the 1st of the month and no longer
        // the first cell.
        faces.push_back(Face(box));
        textTop.push_back(Face(box).top + f.dayHead);
    }

    plat::Font old = dc.SelectObject(fonts.normal);
    // A copy from before the bars are laid out, needed below to see which days had their top
    // moved.
    const std::vector<int> initialTop = textTop;
    // Noon leaves room for a daylight saving shift of an hour without changing the date.
    const TimeValue first = MakeTime(year, mon, 1, 12);
    // The row counts the blank cells before the 1st: with the 1st on a Wednesday (3), index 3 is
    // the Saturday in row 0 and index 4 the Sunday in row 1.
    Bars(dc, LayOutConferenceBars(
                 ConferencesInRange(ProgramSpecialDayLists().conferences, first, daysInMonth),
                 faces, [&](int i) { return (i + firstWeekday) / 7; }, f.line, textTop));
    const auto month = ReadMonthEntries(Schedule().days, mon, year);
    dc.SetTextColor(kBlack);
    for (int i = 0; i < daysInMonth; ++i) {
        const auto n = static_cast<std::size_t>(i);
        // Beside the day number, unless a conference bar took the first line.
        const bool besideNumber = textTop[n] == initialTop[n];
        const int top = besideNumber ? faces[n].top : textTop[n];
        // Leaves room for the number as drawn, a blank and one digit up to the 9th, a blank and
        // two digits from the 10th. With characters 8 pixels wide that is 16 or 24.
        const int indent = besideNumber ? (i < 9 ? 2 : 3) * f.charWidth : 0;
        for (const GlanceLine& line :
             LayOutMonthCell(month[n], faces[n], top, f.line, indent, MeasureIn(dc)))
            dc.TextOut(line.x, line.y, line.text);
    }
    dc.SelectObject(old);
}

void PaintGlanceView(plat::DC& dc, plat::HWnd main, int view) {
    if (view == ViewMonth)
        PaintMonthView(dc, main);
    else
        PaintWeekView(dc, main, view);
}

namespace {

// Measures outside painting with a borrowed device context, which is given back before the return.
// Empty when the window yields no context, and the callers then answer with empty boxes.
std::optional<GlanceFrame> FrameOfWindow(plat::HWnd main) {
    plat::HDC dc = plat::GetDC(main);
    if (!dc) return std::nullopt;
    const GlanceFrame f = FrameOf(*dc, main, FontsFor(*dc));
    plat::ReleaseDC(main, dc);
    return f;
}

} // namespace

std::array<GlanceBox, kWeekCells> WeekViewCells(plat::HWnd main, int* headingHeight) {
    const auto f = FrameOfWindow(main);
    // Left untouched when no frame could be measured, so the caller has to set a starting value,
    // as GlanceDoubleClick does.
    if (!f) return {};
    // The heading box as painted: its face and the 3-D rim.
    if (headingHeight) *headingHeight = f->heading + kFaceOffset;
    return WeekCells(f->area, f->title, f->line);
}

std::vector<GlanceBox> MonthViewCells(plat::HWnd main) {
    const auto f = FrameOfWindow(main);
    if (!f) return {};
    const std::tm tm = LocalTimeOf(ShownDate(ViewMonth));
    return MonthCells(f->area, f->title, f->dayHead, f->line, MonthRows(tm.tm_mon, tm.tm_year));
}

GlanceBox GlanceArea(plat::HWnd main) {
    const auto f = FrameOfWindow(main);
    return f ? f->area : GlanceBox{};
}

bool GlancePress(plat::HWnd main, int view, plat::Point p) {
    const int direction = ArrowAt(GlanceArea(main), p.x, p.y);
    if (direction == 0) return false;
    // A reference into the shared days, so the step is also seen by other views that show the same
    // date.
    TimeValue& shown = ShownDate(view);
    const auto next = view == ViewMonth ? StepMonth(shown, direction) : StepWeek(shown, direction);
    // A step that yields no date leaves the shown date as it is, and nothing is repainted.
    if (!next) return false;
    shown = *next;
    plat::InvalidateRect(main, nullptr, true);
    return true;
}

bool GlanceDoubleClick(plat::HWnd main, int view, plat::Point p) {
    TimeValue day = 0;
    const TimeValue shown = ShownDate(view);
    if (view == ViewMonth) {
        const std::tm tm = LocalTimeOf(shown);
        // Days count from 1 here and 0 means no day was hit, while the week's heading index counts
        // from 0 and is negative on a miss.
        const int d = MonthDayAt(MonthViewCells(main), tm.tm_mon, tm.tm_year, p.x, p.y);
        if (d == 0) return false;
        day = MakeTime(tm.tm_year, tm.tm_mon, d, 12);
    } else {
        int heading = 0;
        const auto cells = WeekViewCells(main, &heading);
        const int index = WeekHeadingAt(cells, heading, p.x, p.y);
        if (index < 0) return false;
        day = AddDays(WeekStartOf(shown), index);
    }
    // The date must be in place before the command is posted, as the command is handled later,
    // after this function has returned.
    Shell().carriedDate = day;
    plat::PostMessage(main, plat::Msg::Command, TaskWeek(view) ? CmdViewTask : CmdViewCalendar);
    return true;
}

} // namespace qln
