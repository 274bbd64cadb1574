/*
 * Works out what a week or month view of events, calls or tasks shows, as plain data: dates,
 * boxes, text lines and bars. The readers go through the days in ascending order with one helper
 * that keeps the current year's file open, and return one entry list per day. These lists and the
 * cell boxes are the input of the layout functions, which get text widths from the caller's
 * measuring function. Laying out conference bars pushes down the caller's text positions, so a
 * listing meant to start below the bars has to take its top from there afterwards.
 */
#include "organizer/views/glance.h"

#include "common/year_files.h"
#include "common/years.h"
#include "organizer/base/text.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/views/calendar_page.h"
#include "organizer/views/calendar_slots.h"

#include <algorithm>

namespace qln {
namespace {

constexpr int kMonthFrame = 12;
constexpr int kWeekFrame = 6;

bool InServedYears(TimeValue t) {
    return IsServedYear(YearOfCode(LocalTimeOf(t).tm_year));
}

bool BreaksAfter(char c) {
    return c == ' ' || c == ';' || c == ',' || c == ')' || c == '}' || c == ']' || c == ':';
}

// Empty rows are skipped, so an entry's position in the result is not its row number.
template <class Day> std::vector<GlanceEntry> TitlesOfRows(const Day& day) {
    std::vector<GlanceEntry> entries;
    for (int row = 0; row < 20; ++row) {
        std::string title = EntryTitle(day.text, static_cast<std::size_t>(row));
        if (!title.empty()) entries.push_back({std::move(title), false});
    }
    return entries;
}

// The days shown, read one after the other: each year file is opened once,
// for reading only, and left when the days reach the next year.
class ShownDays {
public:
    ShownDays(const ScheduleDays& days, GlanceKind kind) : days_(days), kind_(kind) {}

    // A day outside the served years, without a year file or with a record that cannot be read
    // gives an empty list rather than an error, so the callers still get one list for each day.
    // `month` matters for events only; calls and tasks read the same either way.
    std::vector<GlanceEntry> EntriesOf(TimeValue day, bool month) {
        if (!InServedYears(day)) return {};
        const YearFile* file = FileOf(YearCodeOfTime(day));
        if (!file) return {};
        const int index = DayIndex(day);
        switch (kind_) {
        case GlanceKind::Events: {
            CalendarDay record;
            if (!ReadCalendarRecord(*file, index, record)) return {};
            return month ? MonthEventEntries(record) : WeekEventEntries(record);
        }
        case GlanceKind::Calls: {
            CallDay record;
            return ReadCallRecord(*file, index, record) ? RowTitles(record)
                                                        : std::vector<GlanceEntry>{};
        }
        case GlanceKind::Tasks: {
            TaskDay record;
            return ReadTaskRecord(*file, index, record) ? RowTitles(record)
                                                        : std::vector<GlanceEntry>{};
        }
        }
        return {};
    }

private:
    // The year code is remembered even when opening fails, so a missing file is tried once and not
    // again for each day of that year. Only one file is held: a week from December into January
    // opens two in turn, and the pointer returned for the first must not be used after the second
    // is asked for.
    const YearFile* FileOf(int yearCode) {
        if (yearCode != yearCode_) {
            yearCode_ = yearCode;
            switch (kind_) {
            case GlanceKind::Events:
                file_ = YearFile::Open(CalendarFileOf(days_, yearCode), kCalendarDaySize, false);
                break;
            case GlanceKind::Calls:
                file_ = YearFile::Open(CallFileOf(days_, yearCode), kCallDaySize, false);
                break;
            case GlanceKind::Tasks:
                file_ = YearFile::Open(TaskFileOf(days_, yearCode), kTaskDaySize, false);
                break;
            }
        }
        return file_ ? &*file_ : nullptr;
    }

    const ScheduleDays& days_;
    GlanceKind kind_;
    int yearCode_ = -1;
    std::optional<YearFile> file_;
};

} // namespace

TimeValue WeekStartOf(TimeValue shown) {
    const int weekday = LocalTimeOf(shown).tm_wday; // 0 = Sunday
    // Counts the days since Monday: Monday (1) gives 0, Saturday (6) gives 5 and Sunday (0) gives
    // 6, so a Sunday goes back to the Monday before it.
    return AddDays(shown, -((weekday + 6) % 7));
}

std::string WeekTitle(TimeValue first) {
    const std::tm a = LocalTimeOf(first);
    const std::tm b = LocalTimeOf(AddDays(first, 6));
    const std::string year = std::to_string(YearOfCode(a.tm_year));
    const std::string firstDay = std::to_string(a.tm_mday), lastDay = std::to_string(b.tm_mday);
    // The year has to be compared before the month: a week from December into January differs in
    // both, and the month form below prints only the first day's year.
    if (a.tm_year != b.tm_year)
        return MonthName(a.tm_mon) + " " + firstDay + ", " + year + " - " + MonthName(b.tm_mon) +
               " " + lastDay + ", " + std::to_string(YearOfCode(b.tm_year));
    if (a.tm_mon != b.tm_mon)
        return MonthName(a.tm_mon) + " " + firstDay + " - " + MonthName(b.tm_mon) + " " + lastDay +
               ", " + year;
    return MonthName(a.tm_mon) + " " + firstDay + " - " + lastDay + ", " + year;
}

std::string MonthTitle(int mon, int yearCode) {
    return MonthName(mon) + "  " + std::to_string(YearOfCode(yearCode));
}

int MonthRows(int mon, int yearCode) {
    // Five rows hold 35 cells, and the weekday of the 1st is the number of blank cells before it.
    // A 30-day month starting on Friday needs 5 + 30 = 35 and fits; starting on Saturday it needs
    // 36 and gets a sixth row. A 28-day month starting on Sunday still gets five.
    return WeekdayOf(yearCode, mon, 1) + DaysInMonth(mon, yearCode) >= 36 ? 6 : 5;
}

std::optional<TimeValue> StepWeek(TimeValue shown, int direction) {
    // Only the sign of `direction` counts, and 0 steps forward.
    const TimeValue next = AddDays(shown, direction < 0 ? -7 : 7);
    if (!InServedYears(next)) return std::nullopt;
    return next;
}

std::optional<TimeValue> StepMonth(TimeValue shown, int direction) {
    return StepMonths(shown, direction < 0 ? -1 : 1);
}

std::array<GlanceBox, kWeekCells> WeekCells(const GlanceBox& area, int titleHeight,
                                            int lineHeight) {
    std::array<GlanceBox, kWeekCells> cells{};
    // Integer division leaves spare pixels at the right and bottom edges. With an area 306 wide
    // starting at 0, cw is 100: Saturday runs from 206 to 256 and Sunday from 256 to 306. The
    // height also keeps one line free below the cells.
    const int cw = (area.Width() - kWeekFrame) / 3;
    const int rh = (area.bottom - lineHeight - area.top - titleHeight - kWeekFrame) / 2;
    for (int j = 0; j < 6; ++j) {
        GlanceBox& c = cells[static_cast<std::size_t>(j)];
        c.left = area.left + kWeekFrame + j % 3 * cw;
        c.top = area.top + kWeekFrame + titleHeight + j / 3 * rh;
        c.right = c.left + (j == 5 ? cw / 2 : cw);
        c.bottom = c.top + rh;
    }
    GlanceBox& sunday = cells[6];
    // Copied for its top and bottom; the left and right edges are then set so that Sunday begins
    // exactly where Saturday ends.
    sunday = cells[5];
    sunday.left = cells[5].left + cw / 2;
    sunday.right = sunday.left + cw / 2;
    return cells;
}

std::vector<GlanceBox> MonthCells(const GlanceBox& area, int titleHeight, int dayHeadHeight,
                                  int lineHeight, int rows) {
    std::vector<GlanceBox> cells;
    const int cw = (area.Width() - kWeekFrame) / 7;
    const int rh =
        (area.bottom - dayHeadHeight - lineHeight - area.top - titleHeight - kMonthFrame) /
        std::max(rows, 1);
    for (int k = 0; k < rows * 7; ++k) {
        GlanceBox c;
        c.left = area.left + kWeekFrame + k % 7 * cw;
        c.top = area.top + kMonthFrame + titleHeight + dayHeadHeight + k / 7 * rh;
        c.right = c.left + cw;
        c.bottom = c.top + rh;
        cells.push_back(c);
    }
    return cells;
}

int ArrowAt(const GlanceBox& area, int x, int y) {
    // The left arrow: a shaft from x 13 to 26 and a head from its point at
    // (1, 13) back to x 13, 10 pixels up and down; the right one mirrored.
    const auto hits = [&](int dx) {
        const int dy = y - area.top;
        if (dx >= 13 && dx <= 26 && dy >= 8 && dy <= 18) return true;
        // The head widens evenly from its point: at dx 7 it reaches (7 - 1) * 10 / 12 = 5 pixels
        // up and down. Multiplying both sides instead of dividing keeps the test exact in
        // integers.
        return dx >= 1 && dx <= 13 && std::abs(dy - 13) * 12 <= (dx - 1) * 10;
    };
    if (hits(x - area.left)) return -1;
    // Boxes end before `right`, so right - 1 is the last column and mirrors the left edge's column
    // 0. In an area so narrow that the arrows overlap, the left one wins.
    if (hits(area.right - 1 - x)) return 1;
    return 0;
}

std::array<std::pair<int, int>, 7> ArrowOutline(const GlanceBox& area, bool right) {
    // Offsets from the area's top corner, the same shape that ArrowAt tests; a change to one has
    // to be made in the other, or presses will miss the drawn arrow.
    const std::array<std::pair<int, int>, 7> left = {
        {{1, 13}, {13, 3}, {13, 8}, {26, 8}, {26, 18}, {13, 18}, {13, 23}}};
    std::array<std::pair<int, int>, 7> out{};
    for (std::size_t i = 0; i < left.size(); ++i)
        out[i] = {right ? area.right - 1 - left[i].first : area.left + left[i].first,
                  area.top + left[i].second};
    return out;
}

int WeekHeadingAt(const std::array<GlanceBox, kWeekCells>& cells, int headingHeight, int x, int y) {
    for (int i = 0; i < kWeekCells; ++i) {
        // A copy, so that cutting it down to the heading leaves the caller's cell alone.
        GlanceBox heading = cells[static_cast<std::size_t>(i)];
        heading.bottom = heading.top + headingHeight;
        if (heading.Contains(x, y)) return i;
    }
    return -1;
}

int MonthDayAt(const std::vector<GlanceBox>& cells, int mon, int yearCode, int x, int y) {
    const int first = WeekdayOf(yearCode, mon, 1);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        // Cell `first` holds day 1. When the month starts on Wednesday (3), cell 2 gives day 0 and
        // is passed over, cell 3 gives 1; the blank cells after the last day are passed over too,
        // so a press on them returns 0.
        const int day = static_cast<int>(k) - first + 1;
        if (day >= 1 && day <= DaysInMonth(mon, yearCode) && cells[k].Contains(x, y)) return day;
    }
    return 0;
}

std::string SlotBracket(int slot) {
    // Two slots per hour from 5:00, the reverse of ForwardTargetSlot: slot 0 is "[5:00a]", slot 9
    // "[9:30a]", slot 14 "[12:00p]" and slot 37 "[11:30p]".
    const int hour = 5 + slot / 2;
    const int shown = hour > 12 ? hour - 12 : hour;
    return "[" + std::to_string(shown) + (slot % 2 ? ":30" : ":00") + (hour < 12 ? "a" : "p") + "]";
}

std::vector<GlanceEntry> WeekEventEntries(const CalendarDay& day) {
    std::vector<GlanceEntry> entries;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const std::string title = EntryTitle(day.text, static_cast<std::size_t>(slot));
        const bool alarm = IsFlagSet(SlotFlags(day, slot), SlotFlag::HasAlarm);
        // An alarm without a title still gets an entry, its bracket alone; the month view leaves
        // such a slot out.
        if (!title.empty() || alarm) entries.push_back({SlotBracket(slot) + title, alarm});
    }
    return entries;
}

std::vector<GlanceEntry> MonthEventEntries(const CalendarDay& day) {
    std::vector<GlanceEntry> entries;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const std::string title = EntryTitle(day.text, static_cast<std::size_t>(slot));
        if (!title.empty()) entries.push_back({SlotBracket(slot) + title, false});
    }
    return entries;
}

std::vector<GlanceEntry> RowTitles(const CallDay& day) {
    return TitlesOfRows(day);
}

std::vector<GlanceEntry> RowTitles(const TaskDay& day) {
    return TitlesOfRows(day);
}

std::vector<std::vector<GlanceEntry>> ReadWeekEntries(const ScheduleDays& days, GlanceKind kind,
                                                      TimeValue first) {
    // One reader for the whole week, so that days of the same year share its open file.
    ShownDays shown(days, kind);
    std::vector<std::vector<GlanceEntry>> week;
    for (int i = 0; i < kWeekCells; ++i)
        week.push_back(shown.EntriesOf(AddDays(first, i), false));
    return week;
}

std::vector<std::vector<GlanceEntry>> ReadMonthEntries(const ScheduleDays& days, int mon,
                                                       int yearCode) {
    ShownDays shown(days, GlanceKind::Events);
    std::vector<std::vector<GlanceEntry>> month;
    for (int d = 1; d <= DaysInMonth(mon, yearCode); ++d)
        month.push_back(shown.EntriesOf(MakeTime(yearCode, mon, d, 12), true));
    return month;
}

std::string CutToWidth(std::string_view text, int width, const TextWidth& measure) {
    std::size_t n = text.size();
    // Shortens from the full length one char at a time, measuring each beginning as a whole.
    // Nothing is measured at length 0, so a negative width ends with an empty string.
    while (n > 0 && measure(text.substr(0, n)) > width)
        --n;
    return std::string(text.substr(0, n));
}

std::vector<std::string> WrapEntry(std::string_view text, int width, int indent,
                                   const TextWidth& measure) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const int room = lines.empty() ? width : width - indent;
        if (measure(text) <= room) {
            lines.emplace_back(text);
            break;
        }
        // The longest beginning that fits, then back to the last break in it.
        std::size_t fits = CutToWidth(text, room, measure).size();
        std::size_t cut = fits;
        // The break character stays at the end of its line. With every character 1 wide, width 9
        // and indent 2, "call home today" first fits "call home" and goes back to "call "; the
        // next line has room for 7, fits "home to" and goes back to "home "; "today" then fits
        // whole.
        while (cut > 0 && !BreaksAfter(text[cut - 1]))
            --cut;
        if (cut == 0) {
            // One word wider than the line: its last fitting character becomes '-'.
            if (fits <= 1) fits = std::min<std::size_t>(2, text.size());
            lines.push_back(std::string(text.substr(0, fits - 1)) + "-");
            text.remove_prefix(fits - 1);
            continue;
        }
        lines.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
    }
    return lines;
}

std::vector<GlanceLine> LayOutWeekCell(const std::vector<GlanceEntry>& entries,
                                       const GlanceBox& body, int top, int lineHeight,
                                       int wrapIndent, bool oneLine, const TextWidth& measure) {
    std::vector<GlanceLine> lines;
    int y = top;
    for (const GlanceEntry& e : entries) {
        const int x = body.left + (e.alarm ? kAlarmIndent : 0);
        const int width = body.right - x;
        const std::vector<std::string> parts =
            oneLine ? std::vector<std::string>{CutToWidth(e.text, width, measure)}
                    : WrapEntry(e.text, width, wrapIndent, measure);
        if (y + static_cast<int>(parts.size()) * lineHeight > body.bottom) break;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Later lines start `wrapIndent` further right and were wrapped that much narrower, so
            // they keep the same right edge. Only the first line carries the alarm mark.
            lines.push_back({parts[i], x + (i ? wrapIndent : 0), y, e.alarm && i == 0});
            y += lineHeight;
        }
    }
    return lines;
}

std::vector<GlanceLine> LayOutMonthCell(const std::vector<GlanceEntry>& entries,
                                        const GlanceBox& cell, int top, int lineHeight,
                                        int firstIndent, const TextWidth& measure) {
    std::vector<GlanceLine> lines;
    int y = top;
    for (const GlanceEntry& e : entries) {
        if (y + lineHeight > cell.bottom) break;
        // The indent also comes off the width available, so the first entry is cut sooner but ends
        // at the same right edge as the others.
        const int x = cell.left + (lines.empty() ? firstIndent : 0);
        lines.push_back({CutToWidth(e.text, cell.right - x, measure), x, y, false});
        y += lineHeight;
    }
    return lines;
}

// Spans are placed in the order given, each bar below those already laid over its cells. `textTop`
// needs an entry for every cell, as it is indexed by cell number.
std::vector<ConferenceBar> LayOutConferenceBars(const std::vector<ConferenceSpan>& spans,
                                                const std::vector<GlanceBox>& cells,
                                                const std::function<int(int)>& rowOf,
                                                int lineHeight, std::vector<int>& textTop) {
    std::vector<ConferenceBar> bars;
    const int count = static_cast<int>(cells.size());
    for (const ConferenceSpan& span : spans) {
        // Clipped to the shown cells; a span entirely outside them ends up with first > last and
        // gives no bar.
        const int first = std::max(span.firstDay, 0), last = std::min(span.lastDay, count - 1);
        for (int a = first; a <= last;) {
            int b = a;
            // Extends the run while the row stays the same. If cells 5 and 6 end one row and 7 and
            // 8 begin the next, a span from 5 to 8 becomes two bars with the same text.
            while (b + 1 <= last && rowOf(b + 1) == rowOf(a))
                ++b;
            int y = 0, bottom = cells[static_cast<std::size_t>(a)].bottom;
            for (int i = a; i <= b; ++i) {
                // The bar must clear the text of all its cells, so it takes the lowest position
                // among them and the highest bottom.
                y = std::max(y, textTop[static_cast<std::size_t>(i)]);
                bottom = std::min(bottom, cells[static_cast<std::size_t>(i)].bottom);
            }
            if (y + lineHeight <= bottom) {
                ConferenceBar bar;
                bar.text = span.text;
                bar.band = {cells[static_cast<std::size_t>(a)].left + 10, y,
                            cells[static_cast<std::size_t>(b)].right - 10, y + lineHeight};
                bars.push_back(std::move(bar));
                for (int i = a; i <= b; ++i)
                    textTop[static_cast<std::size_t>(i)] = y + lineHeight + 4;
            }
            a = b + 1;
        }
    }
    return bars;
}

} // namespace qln
