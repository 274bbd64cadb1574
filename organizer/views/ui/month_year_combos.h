#pragma once
// The month combo (300) and year combo (301) above a dialog's day grid, kept
// in step with the grid's date state: what the dialogs that pick a day share.

#include "organizer/schedule/dates.h"
#include "organizer/views/day_select.h"
#include "platform/user/window.h"

#include <vector>

namespace qln {

class MonthYearCombos {
public:
    explicit MonthYearCombos(int gridId) : gridId_(gridId) {}

    // The twelve months and the given year codes; the grid on `day`.
    void Fill(plat::HWnd dlg, std::vector<int> years, DateYMD day);
    // The grid shows that month, its day cut to the month's length; the combos follow.
    void Show(plat::HWnd dlg, int mon, int yearCode);
    // A pick in either combo; true when the message was theirs.
    bool Command(plat::HWnd dlg, int id, unsigned code);

    // The grid's state (outside the task view, grid 901 has its own).
    DaySelectState& Grid() const;
    // The day the grid shows.
    TimeValue Day() const;

private:
    int gridId_;
    std::vector<int> years_;
};

} // namespace qln
