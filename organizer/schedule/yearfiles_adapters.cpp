// ADAPTER: see yearfiles_adapters.h.
#include "organizer/schedule/yearfiles_adapters.h"

#include "organizer/shell/messages.h"
#include "platform/kernel/message_box.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <sys/statvfs.h>

namespace qln::yearfiles_adapter {

LocalDate LocalDateOf(plat::TimeValue value) {
    std::time_t t = static_cast<std::time_t>(value);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year, tm.tm_mon, tm.tm_mday};
}

int YearFromTyped(long typed) {
    if (typed >= 1971 && typed <= 9999) return static_cast<int>(typed);
    if (typed >= 71 && typed <= 99) return static_cast<int>(typed) + 1900;
    if (typed >= 1 && typed <= 70) return static_cast<int>(typed) + 2000;
    return 0;
}

void ClearEntry(std::span<char> area, int n) {
    auto end = std::find(area.begin(), area.end(), '\0');
    auto start = area.begin();
    for (int i = 0; i < n && start != end; ++i) {
        start = std::find(start, end, '\x7f');
        if (start != end) ++start;
    }
    auto stop = std::find(start, end, '\x7f');
    if (end != area.end()) ++end;  // move the NUL along
    std::copy(stop, end, start);
}

bool HasDiskSpaceForYears(std::string_view directory, int count, int kind) {
    static constexpr unsigned long long kPerYear[] = {0, 560000, 400000, 500000};
    constexpr int kIdsNoDiskSpace = 950;
    const unsigned long long needed =
        static_cast<unsigned long long>(std::max(count, 0)) * kPerYear[kind >= 1 && kind <= 3 ? kind : 0];
    std::string dir(directory.empty() ? "." : directory);
    struct statvfs fs {};
    if (::statvfs(dir.c_str(), &fs) == 0 &&
        static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize > needed)
        return true;
    ShowMessage(kIdsNoDiskSpace, {}, plat::MbOk | plat::MbIconWarning | plat::MbSystemModal);
    return false;
}

}  // namespace qln::yearfiles_adapter
