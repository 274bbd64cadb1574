#pragma once
// The week and month at a glance apart from their windows, for the screen and
// for printouts alike: the week of a date, the titles, the cells, the entry
// texts of a day, their word wrap and listing, the conference bars, the steps
// and the hit tests. Sizes come from the caller (text widths through a
// measuring function), so nothing here draws.

#include "common/day_records.h"
#include "organizer/schedule/schedule_days.h"
#include "organizer/views/special_days.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

enum class GlanceKind { Events, Calls, Tasks };

inline constexpr int kWeekCells = 7; // Monday ... Saturday, then Sunday
inline constexpr int kAlarmIndent = 12;

// ---- Dates ---------------------------------------------------------------

// The Monday of the week holding `shown` (Sunday counts as the seventh day).
TimeValue WeekStartOf(TimeValue shown);
// The week's title, in one of three forms: "June 15 - 21, 2026",
// "June 29 - July 5, 2026", "December 28, 1992 - January 3, 1993".
std::string WeekTitle(TimeValue first);
// "June  2026" (two blanks).
std::string MonthTitle(int mon, int yearCode);
// Five rows, or six when the weekday of the 1st (0 = Sunday) plus the days
// of the month comes to 36 or more.
int MonthRows(int mon, int yearCode);

// A step of the shown date: seven days back or forward in the week views, a
// month (the day cut to its length) in the month view; nothing when it would
// leave January 1971 - December 2105.
std::optional<TimeValue> StepWeek(TimeValue shown, int direction);
std::optional<TimeValue> StepMonth(TimeValue shown, int direction);

// ---- Geometry ------------------------------------------------------------

struct GlanceBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    friend bool operator==(const GlanceBox&, const GlanceBox&) = default;
};

// Cell j (0-5, Monday to Saturday) in three columns and two rows, Saturday
// and Sunday (6) sharing the last cell's halves. `area` is the client area
// without the icon strip; T the title's height, L the line height.
std::array<GlanceBox, kWeekCells> WeekCells(const GlanceBox& area, int titleHeight, int lineHeight);
// The month grid's cells, Sunday first, rows x 7; Hd the height of a line of
// the current font.
std::vector<GlanceBox> MonthCells(const GlanceBox& area, int titleHeight, int dayHeadHeight,
                                  int lineHeight, int rows);

// The arrow a press hits: -1 the left one (a step back), +1 the right one, 0 none.
int ArrowAt(const GlanceBox& area, int x, int y);
// The seven points of the left arrow's outline; the right one is its mirror.
std::array<std::pair<int, int>, 7> ArrowOutline(const GlanceBox& area, bool right);

// The week cell whose heading box (its top `headingHeight` pixels) holds the
// point, or -1.
int WeekHeadingAt(const std::array<GlanceBox, kWeekCells>& cells, int headingHeight, int x, int y);
// The day of the month whose box holds the point, or 0.
int MonthDayAt(const std::vector<GlanceBox>& cells, int mon, int yearCode, int x, int y);

// ---- Entries -------------------------------------------------------------

struct GlanceEntry {
    std::string text;
    bool alarm = false; // the alarm bitmap before it (week view of events)
};

// "[9:30a]", "[12:00p]".
std::string SlotBracket(int slot);
// Week view: slots with a title or HasAlarm, bracket and title.
std::vector<GlanceEntry> WeekEventEntries(const CalendarDay& day);
// Month view: slots with a title, bracket and title, no alarm mark.
std::vector<GlanceEntry> MonthEventEntries(const CalendarDay& day);
// Calls and tasks: the titles of rows 0-19.
std::vector<GlanceEntry> RowTitles(const CallDay& day);
std::vector<GlanceEntry> RowTitles(const TaskDay& day);

// The days shown, each year file opened once and only for reading (no in-use
// mark, a damaged record mended in the copy read): a day whose year file is
// missing, or outside the served years, comes back empty.
std::vector<std::vector<GlanceEntry>> ReadWeekEntries(const ScheduleDays& days, GlanceKind kind,
                                                      TimeValue first);
std::vector<std::vector<GlanceEntry>> ReadMonthEntries(const ScheduleDays& days, int mon,
                                                       int yearCode);

using TextWidth = std::function<int(std::string_view)>;

// An entry broken into lines of at most `width`: after a blank, ';', ',',
// ')', '}', ']' or ':', the lines after the first `indent` narrower; a word
// too wide for a line is split with '-' in place of its last fitting character.
std::vector<std::string> WrapEntry(std::string_view text, int width, int indent,
                                   const TextWidth& measure);
// The longest beginning of the text that fits `width`.
std::string CutToWidth(std::string_view text, int width, const TextWidth& measure);

struct GlanceLine {
    std::string text;
    int x = 0, y = 0;
    bool alarm = false; // the alarm bitmap goes at (x - 12, y)
};

// A week cell's listing from `top` in `body`: each entry word-wrapped (or cut
// to one line with `oneLine`), a line per `lineHeight`; the listing stops at
// the first entry whose lines do not all fit.
std::vector<GlanceLine> LayOutWeekCell(const std::vector<GlanceEntry>& entries,
                                       const GlanceBox& body, int top, int lineHeight,
                                       int wrapIndent, bool oneLine, const TextWidth& measure);
// A month cell's listing: one line each, the first starting `firstIndent` to
// the right (beside the day number), up to the cell's bottom.
std::vector<GlanceLine> LayOutMonthCell(const std::vector<GlanceEntry>& entries,
                                        const GlanceBox& cell, int top, int lineHeight,
                                        int firstIndent, const TextWidth& measure);

// ---- Conference bars -----------------------------------------------------

struct ConferenceBar {
    std::string text;
    GlanceBox band; // one text line high, the shadow goes 3 pixels down and right
};

// The bars of the conferences over the shown cells (cell i shows day i of
// the range, `rowOf` gives its row): one band per run of neighbouring
// covered cells of a row, from 10 pixels inside the first to 10 inside the
// last, at their lowest current text position. `textTop` holds each cell's
// current text position and moves down by lineHeight + 4 under every bar. A
// band that would pass its cells' bottom is left out.
std::vector<ConferenceBar> LayOutConferenceBars(const std::vector<ConferenceSpan>& spans,
                                                const std::vector<GlanceBox>& cells,
                                                const std::function<int(int)>& rowOf,
                                                int lineHeight, std::vector<int>& textTop);

} // namespace qln
