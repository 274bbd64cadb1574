/*
 * Makes sure the settings name a data directory and that it holds one year's calendar, call and
 * task files. A directory already in the settings is never created here, and existing files are
 * left alone, so a repeated run only fills gaps.
 */
#include "organizer/shell/first_start.h"

#include "common/year_files.h"
#include "common/years.h"
#include "organizer/base/settings.h"
#include "platform/kernel/file.h"

#include <string>

namespace qln {

bool PrepareDefaultPrefix(int yearCode) {
    std::string data = ReadSetting(keys::Data);
    if (data.empty()) {
        for (const char* dir : {"C:\\QUILLON", "C:\\QUILLON\\DATA"})
            if (!plat::DirectoryExists(dir) && plat::MakeDirectory(dir) != plat::FileError::None)
                return false;
        if (!WriteSetting(keys::Data, kDefaultDataDirectory)) return false;
        data = kDefaultDataDirectory;
    }
    if (data.back() != '\\') data += '\\';
    if (!plat::DirectoryExists(data.substr(0, data.size() - 1))) return true; // not ours to make
    // The write stands before "&& ok" in each line below, so one failed file does not keep the
    // next from being tried.
    bool ok = true;
    std::string calendar = YearFileName(data, kCalendarPrefix, yearCode);
    if (!plat::FileExists(calendar)) ok = WriteCalendarYearFile(calendar) && ok;
    std::string calls = YearFileName(data, kCallPrefix, yearCode);
    if (!plat::FileExists(calls)) ok = WriteCallYearFile(calls) && ok;
    std::string tasks = YearFileName(data, kTaskPrefix, yearCode);
    if (!plat::FileExists(tasks)) ok = WriteTaskYearFile(tasks) && ok;
    return ok;
}

} // namespace qln
