// ADAPTER: see yearfiles_adapters.h.
#include "organizer/schedule/yearfiles_adapters.h"

#include "organizer/schedule/dates.h"
#include "organizer/schedule/disk_space.h"
#include "organizer/schedule/entry_list.h"

namespace qln::yearfiles_adapter {

// The year code is tm_year, the years since 1900: 1995 gives 95 and 2003 gives 103.
LocalDate LocalDateOf(plat::TimeValue value) {
    std::tm tm = LocalTimeOf(value);
    return {tm.tm_year, tm.tm_mon, tm.tm_mday};
}

// The century turns between 70 (2070) and 71 (1971); 0, negative numbers and 100 to 1970 give 0.
int YearFromTyped(long typed) {
    if (typed >= 1971 && typed <= 9999) return static_cast<int>(typed);
    if (typed >= 71 && typed <= 99) return static_cast<int>(typed) + 1900;
    if (typed >= 1 && typed <= 70) return static_cast<int>(typed) + 2000;
    return 0;
}

void ClearEntry(std::span<char> area, int n) {
    // A negative n is ignored, since the cast would make it a huge index.
    if (n >= 0) qln::ClearEntry(area, static_cast<std::size_t>(n));
}

bool HasDiskSpaceForYears(std::string_view directory, int count, int kind) {
    return qln::HasDiskSpaceForYears(directory, count, static_cast<YearFileKind>(kind));
}

}  // namespace qln::yearfiles_adapter
