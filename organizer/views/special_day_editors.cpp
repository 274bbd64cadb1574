/*
 * Holds the working state of two dialogs, one for special days and one for conferences. Choices
 * change a working copy and mostly the day grid too; Add and Change then insert that copy into the
 * shared list, and the insert returns the position that becomes the selection. Change removes the
 * old record before inserting, because new dates can move it. Both editors keep references to the
 * list and grids passed in, so these must outlive them.
 */
#include "organizer/views/special_day_editors.h"

#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "platform/kernel/message_box.h"

#include <algorithm>

namespace qln {
namespace {

// February counts 29 days when a special day's day is cut to its month.
constexpr int kLeapYearCode = 100;

// True means refused: the message has been shown and the caller returns without touching the list.
bool RefuseEmpty(std::string_view text) {
    if (!text.empty()) return false;
    ShowMessage(kIdsMustDefineActivity, {}, plat::MbOk | plat::MbIconStop);
    return true;
}

// Day 0 becomes 1 and day 31 in April becomes 30. Callers pass a month already known to be 0-11.
int ClampDay(int day, int mon, int yearCode) {
    return std::clamp(day, 1, DaysInMonth(mon, yearCode));
}

} // namespace

// ---- Special Day dialog -------------------------------------------------

SpecialDayEditor::SpecialDayEditor(SpecialDayList& list, TimeValue today, DaySelectState& grid)
    : list_(list), grid_(grid) {
    std::tm tm = LocalTimeOf(today);
    year_ = tm.tm_year;
    // The same month * 31 + day number that SpecialDayValue returns, with months from 0: 5 March
    // is 2 * 31 + 5 = 67.
    int wanted = tm.tm_mon * 31 + tm.tm_mday;
    for (std::size_t i = 0; i < list_.records.size(); ++i) {
        const SpecialDay& record = list_.records[i];
        // Every-month records are left out, so one that falls on today is not opened.
        if (!record.IsEveryMonth() && SpecialDayValue(record, year_, record.month) == wanted) {
            edited_ = record;
            selected_ = i;
            break;
        }
    }
    if (!selected_) {
        edited_ = SpecialDay{};
        edited_.month = static_cast<std::uint8_t>(tm.tm_mon);
        edited_.day = static_cast<std::uint8_t>(tm.tm_mday);
        edited_.chosenMonth = 0;
    }
    SetDaySelectDay(grid_, tm.tm_mon, year_, tm.tm_mday);
}

std::vector<std::string> SpecialDayEditor::Names() const {
    std::vector<std::string> names;
    for (const auto& record : list_.records)
        names.push_back(record.name);
    return names;
}

void SpecialDayEditor::ShowInGrid(int mon, int day) {
    if (day >= 1 && day <= DaysInMonth(mon, year_)) {
        SetDaySelectDay(grid_, mon, year_, day);
    } else {
        // Moves the grid to the month by way of day 1, then clears the selection; GridHasSelection
        // reads day 0 as none.
        SetDaySelectDay(grid_, mon, year_, 1);
        grid_.day = grid_.column = grid_.row = 0;
    }
}

void SpecialDayEditor::ShowEditedInGrid() {
    // Month 255, left after the last record is deleted, is shown as January, like an every-month
    // record.
    int mon = edited_.IsEveryMonth() || edited_.month > 11 ? 0 : edited_.month;
    // A record on the n-th weekday falls on a day of its own in each month;
    // its stored day is only the one picked before the rule was set.
    int day = edited_.IsNthWeekday() ? NthWeekdayOfMonth(year_, mon, edited_.week, edited_.weekday)
                                     : edited_.day;
    ShowInGrid(mon, day);
}

void SpecialDayEditor::SelectName(std::size_t index) {
    if (index >= list_.records.size()) return;
    edited_ = list_.records[index];
    selected_ = index;
    ShowEditedInGrid();
}

void SpecialDayEditor::ToggleWeek(int week) {
    if (week < 1 || week > 4) return;
    // Choosing the week that is already set clears it, which is how the rule is taken off again.
    edited_.week = edited_.week == week ? kNoWeek : static_cast<std::uint8_t>(week);
    ShowEditedInGrid();
}

void SpecialDayEditor::ToggleWeekday(int weekday) {
    if (weekday < 0 || weekday > 6) return;
    edited_.weekday = edited_.weekday == weekday ? kNoWeek : static_cast<std::uint8_t>(weekday);
    ShowEditedInGrid();
}

void SpecialDayEditor::ChooseMonth(int month) {
    if (month < 0 || month > kEveryMonth) return;
    edited_.month = edited_.chosenMonth = static_cast<std::uint8_t>(month);
    if (month == kEveryMonth) return; // the grid is disabled; the day stays
    // The day is cut for good: 31 becomes 29 on choosing February, and going on to March keeps 29.
    edited_.day = static_cast<std::uint8_t>(ClampDay(edited_.day, month, kLeapYearCode));
    ShowEditedInGrid();
}

// Sets the record alone; the grid is not moved here.
void SpecialDayEditor::PickDay(int day) {
    if (day >= 1 && day <= 31) edited_.day = static_cast<std::uint8_t>(day);
}

bool SpecialDayEditor::TakeName(std::string_view typedName) {
    if (RefuseEmpty(typedName)) return false;
    edited_.name = std::string(typedName.substr(0, kSpecialDayNameMax));
    return true;
}

bool SpecialDayEditor::Add(std::string_view typedName) {
    if (!TakeName(typedName)) return false;
    selected_ = InsertSpecialDay(list_, edited_, year_);
    return true;
}

bool SpecialDayEditor::Change(std::string_view typedName) {
    if (list_.records.empty() || !selected_ || *selected_ >= list_.records.size()) {
        plat::Beep();
        return false;
    }
    // The name is checked before the removal, so an empty one leaves the list whole.
    if (!TakeName(typedName)) return false;
    RemoveSpecialDay(list_, *selected_);
    selected_ = InsertSpecialDay(list_, edited_, year_);
    return true;
}

bool SpecialDayEditor::Delete() {
    if (list_.records.empty() || !selected_ || *selected_ >= list_.records.size()) {
        plat::Beep();
        return false;
    }
    std::size_t at = *selected_;
    RemoveSpecialDay(list_, at);
    if (list_.records.empty()) {
        // No record is left to edit; month 255 makes MonthChoice return -1.
        edited_ = SpecialDay{"", 255, 0, 255, 255, 0};
        selected_.reset();
        return true;
    }
    // Selects the record that moved into the gap, or else the last one: deleting index 2 of 3
    // selects index 1.
    SelectName(std::min(at, list_.records.size() - 1));
    return true;
}

// ---- Conference dialog --------------------------------------------------

ConferenceEditor::ConferenceEditor(ConferenceList& list, TimeValue today, DaySelectState& startGrid,
                                   DaySelectState& endGrid)
    : list_(list), startGrid_(startGrid), endGrid_(endGrid) {
    DateYMD now = DateYMDOf(today);
    // Years used by stored conferences are collected so that the year lists can show them; years_
    // is built once, at opening.
    std::vector<int> shown;
    for (const auto& c : list_.records) {
        shown.push_back(c.start.year);
        shown.push_back(c.end.year);
    }
    years_ = YearChoicesAround(now.year, shown);

    for (std::size_t i = 0; i < list_.records.size(); ++i) {
        if (ConferenceCovers(list_.records[i], now)) {
            Select(i);
            return;
        }
    }
    // selected_ stays empty here, so Change and Delete beep until a conference is selected or
    // added.
    Show(now, now);
}

std::vector<std::string> ConferenceEditor::Texts() const {
    std::vector<std::string> texts;
    for (const auto& c : list_.records)
        texts.push_back(c.text);
    return texts;
}

// Corrects the date itself, not just its display. The month is repaired first because the day's
// limit depends on it; 31 May turned to June becomes 30 June.
void ConferenceEditor::Refresh(DateYMD& date, DaySelectState& grid) {
    if (date.mon > 11) date.mon = 0;
    date.day = static_cast<std::uint8_t>(ClampDay(date.day, date.mon, date.year));
    SetDaySelectDay(grid, date.mon, date.year, date.day);
}

// Takes copies, so the corrections made by Refresh reach start_ and end_ but not the stored
// record.
void ConferenceEditor::Show(DateYMD start, DateYMD end) {
    start_ = start;
    end_ = end;
    Refresh(start_, startGrid_);
    Refresh(end_, endGrid_);
}

void ConferenceEditor::Select(std::size_t index) {
    if (index >= list_.records.size()) return;
    selected_ = index;
    Show(list_.records[index].start, list_.records[index].end);
}

void ConferenceEditor::SetMonth(DateYMD& date, DaySelectState& grid, int mon) {
    if (mon < 0 || mon > 11) return;
    date.mon = static_cast<std::uint8_t>(mon);
    Refresh(date, grid);
}

void ConferenceEditor::SetYear(DateYMD& date, DaySelectState& grid, int yearCode) {
    // A year outside the served ones leaves date and grid as they are.
    if (!IsServedYear(YearOfCode(yearCode))) return;
    date.year = static_cast<std::uint8_t>(yearCode);
    Refresh(date, grid);
}

void ConferenceEditor::PickDay(DateYMD& date, DaySelectState& grid, int day) {
    date.day = static_cast<std::uint8_t>(ClampDay(day, date.mon, date.year));
    SetDaySelectDay(grid, date.mon, date.year, date.day);
}

void ConferenceEditor::SetStartMonth(int mon) {
    SetMonth(start_, startGrid_, mon);
}
void ConferenceEditor::SetStartYear(int yearCode) {
    SetYear(start_, startGrid_, yearCode);
}
void ConferenceEditor::PickStartDay(int day) {
    PickDay(start_, startGrid_, day);
}
void ConferenceEditor::SetEndMonth(int mon) {
    SetMonth(end_, endGrid_, mon);
}
void ConferenceEditor::SetEndYear(int yearCode) {
    SetYear(end_, endGrid_, yearCode);
}
void ConferenceEditor::PickEndDay(int day) {
    PickDay(end_, endGrid_, day);
}

bool ConferenceEditor::Add(std::string_view typedText) {
    if (RefuseEmpty(typedText)) return false;
    // Equal dates pass: a one-day conference starts and ends on the same day.
    if (DateKey(start_) > DateKey(end_)) {
        plat::Beep();
        return false;
    }
    Conference record{std::string(typedText.substr(0, kConferenceTextMax)), start_, end_};
    selected_ = InsertConference(list_, record);
    return true;
}

bool ConferenceEditor::Change(std::string_view typedText) {
    if (!selected_ || *selected_ >= list_.records.size()) {
        plat::Beep();
        return false;
    }
    if (RefuseEmpty(typedText)) return false;
    // Reversed dates are thrown away here, unlike in Add, which beeps and leaves the user's dates
    // standing.
    if (DateKey(start_) > DateKey(end_)) {
        Select(*selected_); // the selected conference's dates again
        return false;
    }
    Conference record{std::string(typedText.substr(0, kConferenceTextMax)), start_, end_};
    RemoveConference(list_, *selected_);
    selected_ = InsertConference(list_, record);
    return true;
}

bool ConferenceEditor::Delete() {
    if (list_.records.empty() || !selected_ || *selected_ >= list_.records.size()) {
        plat::Beep();
        return false;
    }
    std::size_t at = *selected_;
    RemoveConference(list_, at);
    if (list_.records.empty()) {
        selected_.reset();
        return true;
    }
    Select(std::min(at, list_.records.size() - 1));
    return true;
}

} // namespace qln
