#pragma once
// The states of the Special Day and Conference dialogs apart from their
// windows: the edited record or the selected conference, the dates the month
// and year lists and the grids show, and the Add, Change and Delete buttons.
// Changes go to the list at once (there is no cancel). A refused button
// shows its message or beeps and returns false.

#include "organizer/views/day_select.h"
#include "organizer/views/special_days.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

inline constexpr std::size_t kSpecialDayNameMax = 30;
inline constexpr std::size_t kConferenceTextMax = 50;

class SpecialDayEditor {
public:
    // Opening: today's month; a dated record falling on today becomes the
    // edited record, otherwise a new one for today. The grid shows today.
    SpecialDayEditor(SpecialDayList& list, TimeValue today, DaySelectState& grid);

    const SpecialDay& Edited() const { return edited_; }
    std::optional<std::size_t> Selected() const { return selected_; }
    std::vector<std::string> Names() const;
    // Position in the month list: 0-11, 12 = "Every Month".
    int MonthChoice() const { return edited_.month <= kEveryMonth ? edited_.month : -1; }
    bool GridEnabled() const { return !edited_.IsEveryMonth(); }
    bool GridHasSelection() const { return grid_.day != 0; }

    void SelectName(std::size_t index);
    void ToggleWeek(int week);       // 1-4
    void ToggleWeekday(int weekday); // 0-6
    void ChooseMonth(int month);     // 0-11, or 12 for every month
    void PickDay(int day);

    bool Add(std::string_view typedName);
    bool Change(std::string_view typedName);
    bool Delete();

private:
    void ShowInGrid(int mon, int day);
    // The edited record's month (January for every month) with the day it
    // falls on selected.
    void ShowEditedInGrid();
    bool TakeName(std::string_view typedName);

    SpecialDayList& list_;
    DaySelectState& grid_;
    int year_;
    SpecialDay edited_;
    std::optional<std::size_t> selected_;
};

class ConferenceEditor {
public:
    // Opening: the first conference covering today is selected and shown;
    // otherwise none is and both dates are today.
    ConferenceEditor(ConferenceList& list, TimeValue today, DaySelectState& startGrid,
                     DaySelectState& endGrid);

    DateYMD Start() const { return start_; }
    DateYMD End() const { return end_; }
    std::optional<std::size_t> Selected() const { return selected_; }
    std::vector<std::string> Texts() const;
    // The year codes the year lists offer: the served years from ten before
    // to ten after today, widened to every year the list uses.
    const std::vector<int>& YearChoices() const { return years_; }

    void Select(std::size_t index);
    void SetStartMonth(int mon);
    void SetStartYear(int yearCode);
    void PickStartDay(int day);
    void SetEndMonth(int mon);
    void SetEndYear(int yearCode);
    void PickEndDay(int day);

    bool Add(std::string_view typedText);
    bool Change(std::string_view typedText);
    bool Delete();

private:
    void Show(DateYMD start, DateYMD end);
    void Refresh(DateYMD& date, DaySelectState& grid);
    // The setters of either date (start or end) with its grid.
    void SetMonth(DateYMD& date, DaySelectState& grid, int mon);
    void SetYear(DateYMD& date, DaySelectState& grid, int yearCode);
    void PickDay(DateYMD& date, DaySelectState& grid, int day);

    ConferenceList& list_;
    DaySelectState& startGrid_;
    DaySelectState& endGrid_;
    DateYMD start_;
    DateYMD end_;
    std::optional<std::size_t> selected_;
    std::vector<int> years_;
};

} // namespace qln
