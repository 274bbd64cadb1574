// Loading and saving a day of the calendar and calls, and creating a year file.
#include "common/year_files.h"
#include "organizer/schedule/schedule_days.h"
#include "tests/organizer/schedule/schedule_test_support.h"

#include <benchmark/benchmark.h>

namespace {

using qln::testing::DayValue;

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
BENCHMARK(BM_LoadAndSaveCalendarDay);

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
BENCHMARK(BM_LoadAndSaveCallDay);

void BM_CreateCalendarYear(benchmark::State& state) {
    qln::testing::DataDirectoryPrefix dir;
    const std::string path = dir.File("QLNCAL126.QLN");
    for (auto _ : state) benchmark::DoNotOptimize(qln::WriteCalendarYearFile(path));
}
BENCHMARK(BM_CreateCalendarYear)->Unit(benchmark::kMillisecond);

void BM_DecodeCalendarDay(benchmark::State& state) {
    std::array<std::uint8_t, qln::kCalendarDaySize> record{};
    qln::EncodeCalendarDay(qln::EmptyCalendarRecord(), record);
    qln::CalendarDay day;
    for (auto _ : state) benchmark::DoNotOptimize(qln::DecodeCalendarDay(record, day));
}
BENCHMARK(BM_DecodeCalendarDay);

}  // namespace

BENCHMARK_MAIN();
