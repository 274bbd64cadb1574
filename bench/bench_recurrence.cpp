// A daily recurring event written into every day of 2026 and deleted again
// (two walks over the calendar year file, each day read, changed and written
// back), next to one plain pass that reads and rewrites the same 549000-byte
// file record by record.
#include "bench/bench_support.h"
#include "common/year_files.h"
#include "organizer/schedule/dates.h"
#include "organizer/views/recurring_events.h"
#include "platform/kernel/dos_path.h"
#include "platform/testing/message_box_recorder.h"
#include "tests/organizer/schedule/schedule_test_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>

namespace {

void BM_DailyEventYear(benchmark::State& state) {
    qln::testing::ScheduleFixture files;
    plat::testing::MessageBoxRecorder boxes;
    qln::WriteCalendarYearFile(qln::CalendarFileOf(files.days, 126));
    qln::RecurrenceRecord record;
    record.rule = qln::RuleDaily;
    record.from = qln::TimeToFile(qln::MakeTime(126, 0, 1, 0, 1, 30));
    record.to = qln::TimeToFile(qln::MakeTime(126, 11, 31, 0, 1, 30));
    record.slot = 8;
    record.SetTitle("Gym");
    const auto item = qln::MakeEventItem("Gym", "bring shoes", 2, true);
    qln::RecurrenceList list;
    for (auto _ : state) {
        list.records.clear();
        if (!qln::WriteRecurringEvents(files.days, list, record, item, {}) ||
            !qln::DeleteRecurringEvents(files.days, record, {}) || !boxes.Shown().empty())
            state.SkipWithError("the walk failed");
    }
}

// The least the two walks must do once: every record of the file read and
// written back at its offset on a file already open.
void BM_PlainRewrite(benchmark::State& state) {
    qln::testing::ScheduleFixture files;
    const std::string path = qln::CalendarFileOf(files.days, 126);
    qln::WriteCalendarYearFile(path);
    const int fd = ::open(plat::ResolveDosName(path).host.c_str(), O_RDWR | O_CLOEXEC);
    std::array<std::uint8_t, qln::kCalendarDaySize> record{};
    for (auto _ : state) {
        for (int i = 0; i < 366; ++i) {
            const off_t at = i * static_cast<off_t>(record.size());
            if (::pread(fd, record.data(), record.size(), at) != 1500 ||
                ::pwrite(fd, record.data(), record.size(), at) != 1500)
                state.SkipWithError("plain rewrite failed");
        }
    }
    ::close(fd);
}

void Repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->Repetitions(qlnbench::kRepetitions)
        ->ReportAggregatesOnly(true)
        ->UseRealTime();
}

BENCHMARK(BM_DailyEventYear)->Apply(Repeated);
BENCHMARK(BM_PlainRewrite)->Apply(Repeated);

} // namespace

int main(int argc, char** argv) {
    return qlnbench::RunAndReport(
        argc, argv,
        {{"daily event over 2026 written and deleted", "BM_DailyEventYear", "BM_PlainRewrite",
          "one pass of pread + pwrite of every record", 0.0}});
}
