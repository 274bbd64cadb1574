#pragma once
// Shared by the schedule tests: day values built in local time, and a data
// directory in a fresh prefix.

#include "organizer/schedule/schedule_days.h"
#include "tests/support/dos_files.h"

#include <ctime>

namespace qln::testing {

// Noon of a local date (month 1-12), as the calendar window holds a day.
inline plat::TimeValue DayValue(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return static_cast<plat::TimeValue>(std::mktime(&tm));
}

struct ScheduleFixture {
    DataDirectoryPrefix dir;
    ScheduleDays days;
    ScheduleFixture() { days.dataDirectory = dir.dir; }
};

} // namespace qln::testing
