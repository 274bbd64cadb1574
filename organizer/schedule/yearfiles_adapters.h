#pragma once
// ADAPTER — the few date and entry-list helpers the year files need, standing
// in here until the schedule's date helpers are in this folder. When they are,
// replace these bodies by calls to them (or the calls by theirs); nothing else
// in the year-file code knows where they come from.

#include "platform/kernel/clock.h"

#include <span>
#include <string_view>

namespace qln::yearfiles_adapter {

// Year code, month (0-11) and day of month (1-31) of a time value in local time.
struct LocalDate {
    int yearCode = 0;
    int mon = 0;
    int day = 1;
};
LocalDate LocalDateOf(plat::TimeValue value);

// A year typed by the user as a full year: four-digit years as they stand,
// 71-99 as 1971-1999, 1-70 as 2001-2070; 0 when it is not a year at all.
int YearFromTyped(long typed);

// Empties entry n of an entry list (its title and note; the entry stays).
void ClearEntry(std::span<char> area, int n);

// Free space where the year files go must exceed count x the size per year
// (kind 1 calendar 560000, 2 calls 400000, 3 tasks 500000); otherwise message
// 950, system-modal, and false.
bool HasDiskSpaceForYears(std::string_view directory, int count, int kind);

}  // namespace qln::yearfiles_adapter
