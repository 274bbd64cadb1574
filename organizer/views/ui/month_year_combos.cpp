/*
 * Keeps a month and a year combo in step with a day grid. The grid's shared state is the only
 * record of the chosen day: Fill and Command both go through Show, which updates that state first
 * and then the controls, and Day reads it back.
 */
#include "organizer/views/ui/month_year_combos.h"

#include "common/years.h"
#include "organizer/base/text.h"
#include "organizer/base/ui/edit_helpers.h"
#include "organizer/schedule/forwarding.h"

#include <algorithm>
#include <string>

namespace qln {
namespace {

constexpr int kIdMonth = 300;
constexpr int kIdYear = 301;

} // namespace

DaySelectState& MonthYearCombos::Grid() const {
    auto& shared = DaySelectGlobals();
    // Looked up on each call, by the grid's id and the shared task view flag, so that flag should
    // not change while the dialog is open.
    return shared.StateFor(gridId_, shared.taskView);
}

TimeValue MonthYearCombos::Day() const {
    const DaySelectState& grid = Grid();
    return TimeOfDateYMD({static_cast<std::uint8_t>(grid.year), static_cast<std::uint8_t>(grid.mon),
                          static_cast<std::uint8_t>(grid.day)});
}

void MonthYearCombos::Fill(plat::HWnd dlg, std::vector<int> years, DateYMD day) {
    years_ = std::move(years);
    std::vector<std::string> months, yearTexts;
    for (int mon = 0; mon < 12; ++mon)
        months.push_back(MonthName(mon));
    for (int code : years_)
        yearTexts.push_back(std::to_string(YearOfCode(code)));
    FillCombo(dlg, kIdMonth, months);
    FillCombo(dlg, kIdYear, yearTexts);
    // Must precede Show, which takes the day from the grid's state.
    Grid().day = day.day;
    Show(dlg, day.mon, day.year);
}

void MonthYearCombos::Show(plat::HWnd dlg, int mon, int yearCode) {
    DaySelectState& grid = Grid();
    // The day is cut to the new month's length, so going from 31 January to April gives the 30th.
    SetDaySelectDay(grid, mon, yearCode, DayCutToMonth(yearCode, mon, grid.day));
    SelectComboItem(dlg, kIdMonth, mon);
    const auto year = std::find(years_.begin(), years_.end(), yearCode);
    // A year that is not in the list still reaches the grid; only the combo's selection stays as
    // it was.
    if (year != years_.end())
        SelectComboItem(dlg, kIdYear, static_cast<int>(year - years_.begin()));
    plat::InvalidateRect(plat::GetDlgItem(dlg, gridId_), nullptr, true);
}

bool MonthYearCombos::Command(plat::HWnd dlg, int id, unsigned code) {
    if (id != kIdMonth && id != kIdYear) return false;
    // Other notifications of the two combos count as handled, so the dialog does not look at them
    // again.
    if (code != plat::CbnSelChange) return true;
    const DaySelectState& grid = Grid();
    const int index = ComboSelection(dlg, id);
    if (id == kIdMonth && index >= 0 && index < 12) Show(dlg, index, grid.year);
    if (id == kIdYear && index >= 0 && static_cast<std::size_t>(index) < years_.size())
        Show(dlg, grid.mon, years_[static_cast<std::size_t>(index)]);
    return true;
}

} // namespace qln
