// Opening, reading and saving a 5000-card cardfile with realistic bodies
// (card texts of 200-2000 bytes, a note on every fifth card), next to a plain
// sequential copy of the same file on the same disk with the same flush.
// Files go to $QLN_BENCH_DIR, else the temporary directory.
#include "organizer/cardfile/body_reader.h"
#include "organizer/cardfile/card_store.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/file.h"
#include "platform/kernel/prefix.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

struct Fixture {
    std::string dir;
    std::string file;
    std::uint64_t size = 0;

    Fixture() {
        plat::SetMessageBoxBackend([](const plat::MessageBoxRequest&) { return plat::IdOk; });
        const char* base = std::getenv("QLN_BENCH_DIR");
        std::string pattern =
            (base ? std::filesystem::absolute(base) : std::filesystem::temp_directory_path()) /
            "qlnbenchXXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        file = dir + "/BIG.CRD";
        ::setenv("QUILLON_PREFIX", (dir + "/prefix").c_str(), 1);
        plat::ResetPrefixState();

        qln::CardStore store;
        qln::CreateScratchFile(store);
        std::mt19937 random(5000);
        std::uniform_int_distribution<int> textLength(200, 2000), noteLength(300, 1500);
        std::uniform_int_distribution<int> letter('A', 'Z');
        for (int i = 0; i < qln::kMaxCards; ++i) {
            std::string name;
            for (int k = 0; k < 8; ++k) name += static_cast<char>(letter(random));
            std::string text = "Index: " + name + "\r\nName: " + name + "\r\nNotes: ";
            text.resize(static_cast<std::size_t>(textLength(random)), 'x');
            std::string note(i % 5 == 0 ? static_cast<std::size_t>(noteLength(random)) : 0, 'n');
            store.current = qln::CardHeader{};
            store.current.SetIndexText(name);
            int slot = qln::AddCardSlot(store);
            if (slot < 0 || !qln::AppendBody(store, store.current, text, note)) std::abort();
            store.headers[static_cast<std::size_t>(slot)] = store.current;
        }
        if (!qln::SaveCardfile(store, file)) std::abort();
        size = static_cast<std::uint64_t>(plat::FileSize(file));
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Fixture& Big() {
    static Fixture fixture;
    return fixture;
}

void BM_Open(benchmark::State& state) {
    auto& big = Big();
    qln::CardIndexList index;
    qln::CardStore store;
    for (auto _ : state)
        if (!qln::OpenCardfile(store, index, big.file)) state.SkipWithError("open failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * big.size));
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenAndFirstBody(benchmark::State& state) {
    auto& big = Big();
    qln::CardIndexList index;
    qln::CardStore store;
    std::string text, note;
    for (auto _ : state) {
        qln::OpenCardfile(store, index, big.file);
        qln::ReadBody(store, store.headers[0], text, note);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_OpenAndFirstBody)->Unit(benchmark::kMillisecond)->UseRealTime();

// A walk of single body reads, each reopening its file as the front card does.
void BM_WalkAllBodies(benchmark::State& state) {
    auto& big = Big();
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
BENCHMARK(BM_WalkAllBodies)->Unit(benchmark::kMillisecond)->UseRealTime();

// A walk as searches and reports make it: both files kept open, read in large blocks.
void BM_WalkWithBodyReader(benchmark::State& state) {
    auto& big = Big();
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
BENCHMARK(BM_WalkWithBodyReader)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveAs(benchmark::State& state) {
    auto& big = Big();
    qln::CardIndexList index;
    qln::CardStore store;
    qln::OpenCardfile(store, index, big.file);
    const std::string copy = big.dir + "/COPY.CRD";
    for (auto _ : state)
        if (!qln::SaveCardfile(store, copy)) state.SkipWithError("save failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * big.size));
}
BENCHMARK(BM_SaveAs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The physical limit: read the file in 64-KB blocks, write a copy, flush it.
void BM_PlainCopy(benchmark::State& state) {
    auto& big = Big();
    const std::string copy = big.dir + "/PLAIN.CRD";
    std::vector<std::uint8_t> block(64 * 1024);
    for (auto _ : state) {
        plat::File in = plat::File::Open(big.file, plat::OpenMode::Read);
        plat::File out = plat::File::Open(copy, plat::OpenMode::Create);
        while (std::size_t n = in.Read(block.data(), block.size())) out.Write(block.data(), n);
        out.Sync();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * big.size));
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
