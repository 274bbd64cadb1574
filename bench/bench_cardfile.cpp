// Opening and saving cardfiles of 500 to 5000 cards with realistic bodies
// (card texts of 200-2000 bytes, a note on every fifth card; 6.7 MB at 5000),
// Save As next to the least a safe save of the same bytes must do, and walks
// over every body. Files go to $QLN_BENCH_DIR, else the temporary directory.
#include "bench/bench_cardfiles.h"
#include "bench/bench_support.h"
#include "organizer/cardfile/body_reader.h"
#include "organizer/cardfile/card_store.h"
#include "platform/kernel/file.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/prefix.h"

#include <fcntl.h>

#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

struct Fixture {
    std::string dir;
    std::string file;
    std::uint64_t size = 0;

    explicit Fixture(int cards) {
        dir = qlnbench::MakeBenchDirectory();
        file = dir + "/big.crd"; // the host name the save gives it
        qlnbench::WriteBenchCardfile(file, cards);
        size = static_cast<std::uint64_t>(plat::FileSize(file));
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

struct Prefix {
    std::string dir = qlnbench::MakeBenchDirectory();
    Prefix() {
        plat::SetMessageBoxBackend([](const plat::MessageBoxRequest&) { return plat::IdOk; });
        ::setenv("QUILLON_PREFIX", (dir + "/prefix").c_str(), 1);
        plat::ResetPrefixState();
    }
    ~Prefix() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Fixture& Cards(int count) {
    static Prefix prefix;
    static std::map<int, std::unique_ptr<Fixture>> made;
    auto& slot = made[count];
    if (!slot) slot = std::make_unique<Fixture>(count);
    return *slot;
}

void BM_Open(benchmark::State& state) {
    auto& big = Cards(static_cast<int>(state.range(0)));
    qln::CardIndexList index;
    qln::CardStore store;
    for (auto _ : state)
        if (!qln::OpenCardfile(store, index, big.file)) state.SkipWithError("open failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * big.size));
}

void BM_SaveAs(benchmark::State& state) {
    auto& big = Cards(static_cast<int>(state.range(0)));
    qln::CardIndexList index;
    qln::CardStore store;
    qln::OpenCardfile(store, index, big.file);
    const std::string copy = big.dir + "/COPY.CRD";
    for (auto _ : state)
        if (!qln::SaveCardfile(store, copy)) state.SkipWithError("save failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * big.size));
}

// What a safe save of the same bytes must do at the least: read the old file
// in 1 MB blocks, write them to a temporary file beside the target, flush it,
// rename it over the target and flush the directory.
void BM_SafeCopy(benchmark::State& state) {
    auto& big = Cards(static_cast<int>(state.range(0)));
    const std::string temp = big.dir + "/plain.tmp", target = big.dir + "/PLAIN.CRD";
    std::vector<char> block(1 << 20);
    for (auto _ : state) {
        int in = ::open(big.file.c_str(), O_RDONLY | O_CLOEXEC);
        int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (in < 0 || out < 0) std::abort();
        ssize_t n = 0;
        while ((n = ::read(in, block.data(), block.size())) > 0)
            if (::write(out, block.data(), static_cast<std::size_t>(n)) != n) std::abort();
        ::fsync(out);
        ::close(out);
        ::close(in);
        ::rename(temp.c_str(), target.c_str());
        int d = ::open(big.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(d);
        ::close(d);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * big.size));
}

// A walk of single body reads, each reopening its file as the front card does.
void BM_WalkAllBodies(benchmark::State& state) {
    auto& big = Cards(5000);
    qln::CardIndexList index;
    qln::CardStore store;
    qln::OpenCardfile(store, index, big.file);
    std::string text, note;
    for (auto _ : state)
        for (const auto& header : store.headers) {
            qln::ReadBody(store, header, text, note);
            benchmark::DoNotOptimize(text.data());
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * big.size));
}

// A walk as searches and reports make it: both files kept open, read in large blocks.
void BM_WalkWithBodyReader(benchmark::State& state) {
    auto& big = Cards(5000);
    qln::CardIndexList index;
    qln::CardStore store;
    qln::OpenCardfile(store, index, big.file);
    std::string_view text, note;
    for (auto _ : state) {
        qln::CardBodyReader reader(store);
        for (const auto& header : store.headers) {
            reader.View(header, &text, &note);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * big.size));
}

void Counts(benchmark::internal::Benchmark* b) {
    for (int n : qlnbench::kCardCounts)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(qlnbench::kRepetitions);
    b->ReportAggregatesOnly(true);
}

BENCHMARK(BM_Open)->Apply(Counts);
BENCHMARK(BM_SaveAs)->Apply(Counts);
BENCHMARK(BM_SafeCopy)->Apply(Counts);
BENCHMARK(BM_WalkAllBodies)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(qlnbench::kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WalkWithBodyReader)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(qlnbench::kRepetitions)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    std::vector<qlnbench::Ratio> ratios;
    for (int n : qlnbench::kCardCounts)
        ratios.push_back({"Save As, " + std::to_string(n) + " cards",
                          "BM_SaveAs/" + std::to_string(n), "BM_SafeCopy/" + std::to_string(n),
                          "read + write + fsync + rename + dir fsync", n == 5000 ? 1.5 : 0.0});
    return qlnbench::RunAndReport(
        argc, argv, ratios,
        {{"Open", "BM_Open"}, {"Save As", "BM_SaveAs"}, {"safe copy (baseline)", "BM_SafeCopy"}});
}
