// Prepares a prefix for the forwarding run: the default data directory with
// this year's files, AUTOCALLFORWARD=1, and one unfinished call on the day
// given (year code, month 0-11, day) in the call year file.
#include "common/year_files.h"
#include "common/years.h"
#include "organizer/base/data_directory.h"
#include "organizer/base/settings.h"
#include "organizer/shell/first_start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: qln_forward_fixture <year code> <month 0-11> <day>\n");
        return 2;
    }
    const int code = std::atoi(argv[1]);
    const int mon = std::atoi(argv[2]);
    const int day = std::atoi(argv[3]);
    if (!qln::PrepareDefaultPrefix(code)) return 1;
    if (!qln::WriteSetting(qln::keys::AutoCallForward, "1")) return 1;
    const std::string path = qln::YearFileName(qln::kDefaultDataDirectory, qln::kCallPrefix, code);
    auto file = qln::YearFile::Open(path, qln::kCallDaySize);
    if (!file) return 1;
    qln::CallDay call = qln::EmptyCallRecord();
    call.callheader[0] = qln::CallFlag::Use | qln::CallFlag::CallPlease;
    const char text[] = "Ring Vera\x7f";
    std::memcpy(call.text.data(), text, sizeof text - 1);
    std::memset(call.text.data() + sizeof text - 1, 0x7F, 29);
    call.text[sizeof text - 1 + 29] = '\0';
    return qln::WriteCallRecord(*file, qln::DayIndexOf(code, mon, day), call) ? 0 : 1;
}
