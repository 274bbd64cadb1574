// Start-up of the organizer to its first paint, with no cardfile and with a
// cardfile of 5000 cards named on the command line, next to a Qt program that
// shows one empty window; each a whole process, timed from spawn to exit,
// with its peak resident size. The children use $QT_QPA_PLATFORM as given
// (offscreen when there is no display; run under xvfb-run for X11).
#include "bench/bench_cardfiles.h"
#include "bench/bench_support.h"
#include "organizer/cardfile/card_store.h"
#include "organizer/shell/first_start.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/prefix.h"

#include <algorithm>
#include <ctime>
#include <random>

#include <sys/stat.h>

namespace {

struct Fixture {
    std::string dir = qlnbench::MakeBenchDirectory();
    std::string cardfile = dir + "/BIG.CRD";

    Fixture() {
        plat::SetMessageBoxBackend([](const plat::MessageBoxRequest&) { return plat::IdOk; });
        ::setenv("QUILLON_PREFIX", (dir + "/prefix").c_str(), 1);
        const std::string runtime = dir + "/run";
        ::mkdir(runtime.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        plat::ResetPrefixState();
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        if (!qln::PrepareDefaultPrefix(local.tm_year)) std::abort();

        // The cardfile of bench_cardfile: 5000 cards, 6.7 MB.
        qlnbench::WriteBenchCardfile(cardfile, qln::kMaxCards);
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

// Peak resident sizes of the children, per benchmark.
std::map<std::string, std::vector<long>>& PeakKiB() {
    static std::map<std::string, std::vector<long>> peaks;
    return peaks;
}

void Run(benchmark::State& state, const std::string& name, const std::vector<std::string>& argv) {
    for (auto _ : state) {
        auto result = qlnbench::RunChild(argv);
        if (!result.ok) state.SkipWithError("the child failed");
        PeakKiB()[name].push_back(result.maxRssKiB);
    }
}

void BM_StartupFirstPaint(benchmark::State& state) {
    Fixture& f = TheFixture();
    std::vector<std::string> argv = {qlnbench::Beside("probe_startup")};
    if (state.range(0) > 0) argv.push_back(f.cardfile);
    Run(state, "startup/" + std::to_string(state.range(0)), argv);
}

void BM_EmptyWindow(benchmark::State& state) {
    TheFixture();
    Run(state, "empty", {qlnbench::Beside("probe_empty_window")});
}

long MedianPeak(const std::string& name) {
    auto values = PeakKiB()[name];
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

BENCHMARK(BM_StartupFirstPaint)
    ->Arg(0)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(qlnbench::kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EmptyWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(qlnbench::kRepetitions)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return qlnbench::RunAndReport(
        argc, argv,
        {{"start-up to first paint, 5000 cards", "BM_StartupFirstPaint/5000", "BM_EmptyWindow",
          "an empty Qt window", 1.5},
         {"start-up to first paint, no cardfile", "BM_StartupFirstPaint/0", "BM_EmptyWindow",
          "an empty Qt window", 1.5}},
        {}, [] {
            const long empty = MedianPeak("empty"), full = MedianPeak("startup/5000"),
                       none = MedianPeak("startup/0");
            char now[64], base[64], bare[64];
            std::snprintf(now, sizeof now, "%+.1f MiB", (full - empty) / 1024.0);
            std::snprintf(base, sizeof base, "an empty Qt window: %.1f MiB", empty / 1024.0);
            std::snprintf(bare, sizeof bare, "%+.1f MiB", (none - empty) / 1024.0);
            return std::vector<qlnbench::Note>{
                {"peak RSS with 5000 cards open", now, base, "—", "≤ +10 MB, aim +5"},
                {"peak RSS, no cardfile", bare, base, "—", "—"}};
        });
}
