// A day switch of the calendar window (the calendar and call records of one
// day saved, those of another day of the same year loaded) next to bare
// positioned writes and reads of the same four records on files held open;
// loading and saving one day of one kind, creating a year file (the task
// year next to a plain fsync'd write of as many bytes), decoding a record.
#include "bench/bench_support.h"
#include "common/year_files.h"
#include "organizer/schedule/schedule_days.h"
#include "tests/organizer/schedule/schedule_test_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

using qln::testing::DayValue;

// Each round saves the loaded day and then loads the other one, so a round costs one save and one
// load for each of the two kinds. The save calls take no date: they work on what the last load
// left in days, which is why day[0] is loaded before the loop starts.
void BM_DaySwitch(benchmark::State& state) {
    qln::testing::ScheduleFixture files;
    auto& days = files.days;
    // Year code 126 is 2026 counted from 1900. The year files are made ahead of the loop, so
    // creating them is not timed.
    qln::WriteCalendarYearFile(qln::CalendarFileOf(days, 126));
    qln::WriteCallYearFile(qln::CallFileOf(days, 126));
    const plat::TimeValue day[2] = {DayValue(2026, 6, 15), DayValue(2026, 6, 16)};
    qln::LoadCalendarDay(days, day[0]);
    qln::LoadCallDay(days, day[0]);
    int next = 1;
    for (auto _ : state) {
        if (!qln::SaveCalendarDay(days) || !qln::SaveCallDay(days) ||
            !qln::LoadCalendarDay(days, day[next]) || !qln::LoadCallDay(days, day[next]))
            state.SkipWithError("day switch failed");
        // Round one saves 15 June and loads 16 June (next is 1), round two saves the 16th and
        // loads the 15th (next is 0), and so on in turn.
        next ^= 1;
    }
}

// The least a day switch must do: write two records and read two, at their
// offsets, on files already open.
void BM_BareRecordIo(benchmark::State& state) {
    qln::testing::ScheduleFixture files;
    auto& days = files.days;
    qln::WriteCalendarYearFile(qln::CalendarFileOf(days, 126));
    qln::WriteCallYearFile(qln::CallFileOf(days, 126));
    // POSIX open wants a host path, so the DOS-style name is resolved first. Opening outside the
    // loop keeps that cost out of the baseline.
    const int calendar = ::open(plat::ResolveDosName(qln::CalendarFileOf(days, 126)).host.c_str(),
                                O_RDWR | O_CLOEXEC);
    const int calls =
        ::open(plat::ResolveDosName(qln::CallFileOf(days, 126)).host.c_str(), O_RDWR | O_CLOEXEC);
    std::array<std::uint8_t, qln::kCalendarDaySize> calendarRecord{};
    std::array<std::uint8_t, qln::kCallDaySize> callRecord{};
    // 165 is the zero-based index of 15 June in a year of 365 days: 151 days before June, plus 14.
    int index = 165;
    for (auto _ : state) {
        bool ok = ::pwrite(calendar, calendarRecord.data(), calendarRecord.size(),
                           index * static_cast<off_t>(qln::kCalendarDaySize)) > 0 &&
                  ::pwrite(calls, callRecord.data(), callRecord.size(),
                           index * static_cast<off_t>(qln::kCallDaySize)) > 0;
        // The flip sits between the writes and the reads, as a day switch leaves one day and
        // enters another. Round one writes record 165 and reads 164 (165 ^ 1); round two writes
        // 164 and reads 165. After round one, a write puts back the bytes last read at that same
        // index.
        index ^= 1;
        ok = ok &&
             ::pread(calendar, calendarRecord.data(), calendarRecord.size(),
                     index * static_cast<off_t>(qln::kCalendarDaySize)) > 0 &&
             ::pread(calls, callRecord.data(), callRecord.size(),
                     index * static_cast<off_t>(qln::kCallDaySize)) > 0;
        if (!ok) state.SkipWithError("record i/o failed");
    }
    ::close(calendar);
    ::close(calls);
}

// The load has to come first in the round, because the save stores the day that days holds. Using
// one fixed day leaves out the change of date that the day switch includes.
void BM_LoadAndSaveCalendarDay(benchmark::State& state) {
    qln::testing::ScheduleFixture files;
    auto& days = files.days;
    qln::WriteCalendarYearFile(qln::CalendarFileOf(days, 126));
    const auto day = DayValue(2026, 6, 15);
    for (auto _ : state) {
        benchmark::DoNotOptimize(qln::LoadCalendarDay(days, day));
        benchmark::DoNotOptimize(qln::SaveCalendarDay(days));
    }
}

void BM_LoadAndSaveCallDay(benchmark::State& state) {
    qln::testing::ScheduleFixture files;
    auto& days = files.days;
    qln::WriteCallYearFile(qln::CallFileOf(days, 126));
    const auto day = DayValue(2026, 6, 15);
    for (auto _ : state) {
        benchmark::DoNotOptimize(qln::LoadCallDay(days, day));
        benchmark::DoNotOptimize(qln::SaveCallDay(days));
    }
}

// The path is the same in each round, so from the second round on the file being created already
// has a predecessor of that name.
void BM_CreateCalendarYear(benchmark::State& state) {
    qln::testing::DataDirectoryPrefix dir;
    const std::string path = dir.File("QLNCAL126.QLN");
    for (auto _ : state)
        benchmark::DoNotOptimize(qln::WriteCalendarYearFile(path));
}

void BM_LoadAndSaveTaskDay(benchmark::State& state) {
    qln::testing::ScheduleFixture files;
    auto& days = files.days;
    qln::WriteTaskYearFile(qln::TaskFileOf(days, 126));
    const auto day = DayValue(2026, 6, 15);
    for (auto _ : state) {
        benchmark::DoNotOptimize(qln::LoadTaskDay(days, day));
        benchmark::DoNotOptimize(qln::SaveTaskDay(days));
    }
}

void BM_CreateTaskYear(benchmark::State& state) {
    qln::testing::DataDirectoryPrefix dir;
    const std::string path = dir.File("QLTASK126.QLN");
    for (auto _ : state)
        benchmark::DoNotOptimize(qln::WriteTaskYearFile(path));
}

// The same 475800 bytes written to a temporary file, fsync'd and renamed over
// the target, the directory fsync'd: what any safe replacement must do.
void BM_PlainTaskYearWrite(benchmark::State& state) {
    qln::testing::DataDirectoryPrefix dir;
    const std::string host = dir.Host().string();
    const std::string temp = host + "/plain.tmp", target = host + "/PLAIN.QLN";
    std::vector<char> bytes(qln::kTaskYearFileSize, 0);
    for (auto _ : state) {
        // O_CREAT matters in each round, not just the first: the rename that ended the round
        // before took the temporary name away.
        int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0) std::abort();
        // One call must take the whole buffer. A short write aborts, so that a smaller file is
        // never timed as if it were the full one.
        if (::write(out, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::abort();
        ::fsync(out);
        ::close(out);
        ::rename(temp.c_str(), target.c_str());
        // The rename changes the directory rather than the file, so the new name is sure to be on
        // disk only once the directory is flushed too.
        int d = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(d);
        ::close(d);
    }
}

// The record is encoded once before the loop, so that only decoding is timed, and it is that of a
// day without entries.
void BM_DecodeCalendarDay(benchmark::State& state) {
    std::array<std::uint8_t, qln::kCalendarDaySize> record{};
    qln::EncodeCalendarDay(qln::EmptyCalendarRecord(), record);
    qln::CalendarDay day;
    for (auto _ : state)
        benchmark::DoNotOptimize(qln::DecodeCalendarDay(record, day));
}

void Repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)
        ->Repetitions(qlnbench::kRepetitions)
        ->ReportAggregatesOnly(true);
}

// Time spent waiting on file calls is not CPU time, so this pair is measured by the wall clock.
BENCHMARK(BM_DaySwitch)->Apply(Repeated)->UseRealTime();
BENCHMARK(BM_BareRecordIo)->Apply(Repeated)->UseRealTime();
BENCHMARK(BM_LoadAndSaveCalendarDay)->Apply(Repeated);
BENCHMARK(BM_LoadAndSaveCallDay)->Apply(Repeated);
// Unit has to follow Apply here: Repeated sets microseconds, and the later call replaces that
// setting.
BENCHMARK(BM_CreateCalendarYear)->Apply(Repeated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSaveTaskDay)->Apply(Repeated);
BENCHMARK(BM_CreateTaskYear)->Apply(Repeated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainTaskYearWrite)->Apply(Repeated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeCalendarDay)->Apply(Repeated)->Unit(benchmark::kNanosecond);

} // namespace

// The benchmarks are paired by the names of their functions, given as strings, so renaming a
// function above means changing it here as well.
int main(int argc, char** argv) {
    return qlnbench::RunAndReport(
        argc, argv,
        {{"day switch (save + load of calendar and call day)", "BM_DaySwitch", "BM_BareRecordIo",
          "pread + pwrite of the same records", 3.0},
         {"task year creation", "BM_CreateTaskYear", "BM_PlainTaskYearWrite",
          "write + fsync + rename + dir fsync of 475800 bytes", 0.0}});
}
