// The iCalendar importer on arbitrary text, into the year files and lists of
// a data directory of its own that is put back as it was before every run:
// nothing crashes, and every day record it writes reads back sound.
#include "cli/content_lines.h"
#include "cli/ical_schedule.h"
#include "common/year_files.h"
#include "organizer/schedule/dates.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/prefix.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// mkdtemp writes the chosen name over the X's, so this must be a writable array. It is global
// because the exit handler, which can capture nothing, needs it too.
char workDirectory[] = "/tmp/qlnfuzzXXXXXX";

struct Work {
    std::string data;     // the data directory the importer writes
    std::string pristine; // the year files as made
};

// Built on the first input that parses and kept for the rest of the process; later runs only copy
// from `pristine`.
const Work& WorkDirectory() {
    static const Work work = [] {
        // Every message box is answered with OK at once, so an import that reports something
        // cannot hold up the run.
        plat::SetMessageBoxBackend([](const plat::MessageBoxRequest&) { return plat::IdOk; });
        if (!::mkdtemp(workDirectory)) std::abort();
        const std::string base = workDirectory;
        ::setenv("QUILLON_PREFIX", (base + "/prefix").c_str(), 1);
        plat::ResetPrefixState();
        Work w{base + "/data/", base + "/pristine/"};
        fs::create_directories(w.data);
        fs::create_directories(w.pristine);
        const qln::TimeValue t = qln::MakeTime(126, 0, 1);
        if (!qln::WriteCalendarYearFile(qln::YearFileName(w.pristine, qln::kCalendarPrefix, t)) ||
            !qln::WriteCallYearFile(qln::YearFileName(w.pristine, qln::kCallPrefix, t)) ||
            !qln::WriteTaskYearFile(qln::YearFileName(w.pristine, qln::kTaskPrefix, t)))
            std::abort();
        // The error code overload is used because an exception leaving an exit handler would end
        // the process through std::terminate.
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(workDirectory, ignored);
        });
        return w;
    }();
    return work;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto file = qln::cli::ParseComponents(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!file) {
        if (error.empty()) std::abort();
        return 0;
    }
    const Work& work = WorkDirectory();
    std::error_code ec;
    // The directory is emptied first because fs::copy reports an error for a file that already
    // exists. The copy sets `ec` anew, so only its own result is tested.
    fs::remove_all(work.data, ec);
    fs::copy(work.pristine, work.data, ec);
    if (ec) std::abort();

    qln::ScheduleDays days;
    days.dataDirectory = work.data;
    qln::SpecialDayLists lists;
    qln::cli::ImportReport report = qln::cli::ImportCalendar(
        *file, {&days, &lists, nullptr, work.data + "speciday.qln", work.data + "conferen.qln"});
    if (report.events == 0) return 0;
    auto year = qln::YearFile::Open(
        qln::YearFileName(work.data, qln::kCalendarPrefix, qln::MakeTime(126, 0, 1)),
        qln::kCalendarDaySize, false);
    if (!year) std::abort();
    // Indexes 0 to 365 cover the longest year. A record that cannot be read, or that needed any
    // repair, ends the run.
    for (int i = 0; i < 366; ++i) {
        qln::CalendarDay day;
        unsigned repair = 0;
        if (!qln::ReadCalendarRecord(*year, i, day, &repair) || repair != 0) std::abort();
    }
    return 0;
}
