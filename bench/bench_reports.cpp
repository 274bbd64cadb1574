// A calendar and a call report over 1 January to 31 December 1992 (a leap
// year) whose every day holds entries, few of which match the options, so
// that all 732 records are read; against reading the same 366 + 366 records
// through the typed readers on files opened once.
#include "bench/bench_support.h"
#include "common/year_files.h"
#include "organizer/reports/builders.h"
#include "platform/kernel/file.h"
#include "tests/support/dos_files.h"

#include <string>

namespace {

// Years are counted from 1900, so 92 is 1992. The loops below run over 366 records because that is
// a leap year; another year code would need the day counts and the expected rows checked again.
constexpr int kYearCode = 92;

// Every day: ten calls and ten events; every third day one urgent call and
// one alarmed event (122 rows of each report).
struct ReportYear {
    qln::testing::DataDirectoryPrefix dir;
    ReportYear() {
        plat::MakeDirectory("C:\\TEMP");
        const std::string calendar = qln::YearFileName(dir.dir, qln::kCalendarPrefix, kYearCode);
        const std::string calls = qln::YearFileName(dir.dir, qln::kCallPrefix, kYearCode);
        // The year files must exist before they are opened below; the loop then replaces their
        // records one by one.
        qln::WriteCalendarYearFile(calendar);
        qln::WriteCallYearFile(calls);
        auto cf = qln::YearFile::Open(calendar, qln::kCalendarDaySize);
        auto lf = qln::YearFile::Open(calls, qln::kCallDaySize);
        for (int i = 0; i < 366; ++i) {
            qln::CalendarDay c = qln::EmptyCalendarRecord();
            qln::CallDay l = qln::EmptyCallRecord();
            std::string events, callTexts;
            // A calendar day has 38 entries in its text and a call day 20. Empty entries get their
            // end mark too, so an entry's place in the text matches its number.
            for (int r = 0; r < 38; ++r) {
                if (r < 10) {
                    // Flags and texts must meet in the same slots. r from 0 to 9 marks slots 0, 3,
                    // 6 up to 27, and the text below is added when r itself is one of those
                    // numbers: slot 12 is flagged at r = 4 and gets its text at r = 12.
                    c.dayheader[static_cast<std::size_t>(r) * 3] = qln::SlotFlag::Use;
                    l.callheader[static_cast<std::size_t>(r)] = qln::CallFlag::Use;
                }
                events += (r % 3 == 0 && r < 30 ? "Meeting with the team\tagenda" : "");
                events += qln::kEntryEnd;
                if (r < 20)
                    callTexts +=
                        (r < 10 ? "Call the office back" : "") + std::string(1, qln::kEntryEnd);
            }
            // Days 0, 3, 6 up to 363 make 122 matching days. The flag is or-ed into entry 0, which
            // is already in use, so the Use flag stays set.
            if (i % 3 == 0) {
                c.dayheader[0] |= qln::SlotFlag::HasAlarm;
                c.leadtime[0] = 10;
                l.callheader[0] |= qln::CallFlag::CallUrgent;
            }
            // The copies do not check for room: the text fields must hold at least 318 bytes (ten
            // texts of 28 and 38 end marks) and 220 bytes (ten of 20 and 20 end marks).
            std::copy(events.begin(), events.end(), c.text.begin());
            std::copy(callTexts.begin(), callTexts.end(), l.text.begin());
            qln::WriteCalendarRecord(*cf, i, c);
            qln::WriteCallRecord(*lf, i, l);
        }
    }
};

// A fixed 100 units per byte stands in for font metrics, so a text of 20 bytes measures 2000 and
// no font is needed.
const qln::ReportTextWidth kWidth = [](std::string_view text) {
    return static_cast<int>(text.size()) * 100;
};

void BM_CalendarAndCallReports(benchmark::State& state) {
    ReportYear year;
    qln::CalendarReportOptions calendar;
    // Dates are given as day, month, year code.
    calendar.from = {1, 1, kYearCode};
    calendar.to = {31, 12, kYearCode};
    calendar.mask = qln::SlotFlag::HasAlarm;
    const qln::CallReportOptions calls{
        {1, 1, kYearCode}, {31, 12, kYearCode}, qln::CallFlag::CallUrgent};
    const qln::SpecialDayList special;
    for (auto _ : state) {
        auto a = qln::BuildCalendarReport(year.dir.dir, calendar, special, kWidth);
        auto b = qln::BuildCallReport(year.dir.dir, calls, kWidth);
        // The pointers are tested before the row counts are read through them. 122 is one row for
        // each third day of 366.
        if (!a || !b || a->rows.size() != 122 || b->rows.size() != 122) {
            state.SkipWithError("report failed");
            // SkipWithError does not end a range-based loop by itself, and the lines below would
            // go on to use a report that may be null.
            break;
        }
        // Each round builds new reports with a texts file each, so both are removed before the
        // next round.
        plat::DeleteFile(a->textsFile);
        plat::DeleteFile(b->textsFile);
    }
}

void BM_TypedReads(benchmark::State& state) {
    ReportYear year;
    for (auto _ : state) {
        // The files are opened once per round and then serve all 366 reads, so the baseline
        // includes two opens.
        auto cf =
            qln::YearFile::Open(qln::YearFileName(year.dir.dir, qln::kCalendarPrefix, kYearCode),
                                qln::kCalendarDaySize, false);
        auto lf = qln::YearFile::Open(qln::YearFileName(year.dir.dir, qln::kCallPrefix, kYearCode),
                                      qln::kCallDaySize, false);
        qln::CalendarDay c;
        qln::CallDay l;
        for (int i = 0; i < 366; ++i) {
            benchmark::DoNotOptimize(qln::ReadCalendarRecord(*cf, i, c));
            benchmark::DoNotOptimize(qln::ReadCallRecord(*lf, i, l));
        }
    }
}

void Repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->Repetitions(qlnbench::kRepetitions)
        ->ReportAggregatesOnly(true)
        ->UseRealTime();
}

BENCHMARK(BM_CalendarAndCallReports)->Apply(Repeated);
BENCHMARK(BM_TypedReads)->Apply(Repeated);

} // namespace

int main(int argc, char** argv) {
    return qlnbench::RunAndReport(
        argc, argv,
        {{"calendar + call report of 1992 (732 records, 244 rows)", "BM_CalendarAndCallReports",
          "BM_TypedReads", "366 + 366 records through the typed readers", 3.0}});
}
