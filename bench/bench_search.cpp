// String search over a 5000-card cardfile with notes (about 30 MB of text),
// against `grep -c -i` over the same texts written out as one file.
#include "organizer/cardfile/card_store.h"
#include "organizer/cardfile/search.h"
#include "platform/kernel/prefix.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kCards = 5000;

struct Fixture {
    std::filesystem::path dir;
    std::string cardfile;
    std::string allText;  // every card text and note, as grep sees them
    qln::CardStore store;
    qln::CardIndexList index;

    Fixture() {
        char pattern[] = "/tmp/qlnbenchXXXXXX";
        dir = ::mkdtemp(pattern);
        ::setenv("QUILLON_PREFIX", (dir / "prefix").c_str(), 1);
        plat::ResetPrefixState();
        qln::CreateScratchFile(store);
        std::mt19937 random(7);
        const char* words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf",
                               "hotel", "india", "juliet", "kilo", "lima", "mike", "november"};
        auto sentence = [&](std::size_t length) {
            std::string s;
            while (s.size() < length) {
                s += words[random() % 14];
                s += random() % 9 ? " " : "\r\n";
            }
            return s;
        };
        for (int i = 0; i < kCards; ++i) {
            std::string name = "Name" + std::to_string(i);
            std::string text = "Index:" + name + "\r\nName: " + name + "\r\nCompany: " + sentence(60) +
                               "\r\nAddress: " + sentence(900) + "\r\n";
            std::string note = sentence(5000);
            store.current = qln::CardHeader{};
            store.current.SetIndexText(name);
            int slot = qln::AddCardSlot(store);
            qln::AppendBody(store, store.current, text, note);
            store.headers[static_cast<std::size_t>(slot)] = store.current;
            allText += text;
            allText += note;
        }
        cardfile = (dir / "BENCH.CRD").string();
        qln::SaveCardfile(store, cardfile);
        qln::OpenCardfile(store, index, cardfile);
        std::ofstream(dir / "all.txt", std::ios::binary) << allText;
    }
    ~Fixture() {
        qln::DeleteScratchFile(store);
        std::filesystem::remove_all(dir);
    }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

double searchSeconds = 0, grepSeconds = 0;

// A word no card holds, so that every card is read.
constexpr const char* kWord = "zulu";

void BM_StringSearchOnCardsAndNotes(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto card = qln::SearchCardTexts(f.store, kWord, "", 0);
        auto note = qln::SearchNotes(f.store, kWord, std::nullopt);
        benchmark::DoNotOptimize(card);
        benchmark::DoNotOptimize(note);
        searchSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.allText.size()));
}

void BM_GrepSameBytes(benchmark::State& state) {
    Fixture& f = TheFixture();
    std::string file = (f.dir / "all.txt").string();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const char* argv[] = {"grep", "-c", "-i", kWord, file.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawnp(&pid, "grep", &actions, nullptr, const_cast<char**>(argv), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
        }
        posix_spawn_file_actions_destroy(&actions);
        grepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.allText.size()));
}

BENCHMARK(BM_StringSearchOnCardsAndNotes)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GrepSameBytes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%zu MB of text in %d cards: search %.1f ms, grep -c -i %.1f ms, ratio %.2f\n",
                TheFixture().allText.size() >> 20, kCards, searchSeconds * 1e3, grepSeconds * 1e3,
                grepSeconds > 0 ? searchSeconds / grepSeconds : 0.0);
    benchmark::Shutdown();
    return 0;
}
