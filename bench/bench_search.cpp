// String search over cardfiles of 500 to 5000 cards with notes (about 28 MB
// of text at 5000): opening the file and searching its card texts and notes
// as one process, against `grep -c -i` over the same texts written out as one
// file, both timed from process start to exit; and the search alone, in process.
#include "bench/bench_support.h"
#include "organizer/cardfile/card_store.h"
#include "organizer/cardfile/search.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/prefix.h"

#include <fstream>
#include <map>
#include <memory>
#include <random>

namespace {

// A word no card holds, so that every card is read.
constexpr const char* kWord = "zulu";

// Builds the same texts twice: as a cardfile, through a scratch store that is saved and opened
// again, and as one plain file for grep. The store stays open on the saved cardfile for the search
// in process, while the child processes get only the two paths.
struct Fixture {
    std::filesystem::path dir;
    std::string cardfile, textFile;
    // Card texts and notes together, without headers or names. All three benchmarks use it for
    // their throughput, so their rates can be compared.
    std::size_t textBytes = 0;
    qln::CardStore store;
    qln::CardIndexList index;

    explicit Fixture(int cards) {
        dir = qlnbench::MakeBenchDirectory();
        qln::CreateScratchFile(store);
        // With a fixed seed mt19937 gives the same numbers on each run, so a given card count has
        // the same texts each time.
        std::mt19937 random(7);
        // No word here, and no label added below, contains a "z", so kWord cannot turn up by
        // chance. The 14 in the lambda is the length of this list.
        const char* words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf",
                               "hotel", "india", "juliet",  "kilo",  "lima", "mike",    "november"};
        // Adds whole words until the length is reached, so the result may run over by up to 9
        // bytes: at 59 of 60, "november" and a line break give 69. About one word in nine ends a
        // line.
        auto sentence = [&](std::size_t length) {
            std::string s;
            while (s.size() < length) {
                s += words[random() % 14];
                s += random() % 9 ? " " : "\r\n";
            }
            return s;
        };
        std::string allText; // every card text and note, as grep sees them
        for (int i = 0; i < cards; ++i) {
            std::string name = "Name" + std::to_string(i);
            std::string text = "Index:" + name + "\r\nName: " + name +
                               "\r\nCompany: " + sentence(60) + "\r\nAddress: " + sentence(900) +
                               "\r\n";
            std::string note = sentence(5000);
            store.current = qln::CardHeader{};
            store.current.SetIndexText(name);
            int slot = qln::AddCardSlot(store);
            qln::AppendBody(store, store.current, text, note);
            // AppendBody is given store.current, not the entry in headers, so the slot is filled
            // only after the append; copied sooner, it would miss whatever the append sets in the
            // header.
            store.headers[static_cast<std::size_t>(slot)] = store.current;
            allText += text;
            allText += note;
        }
        cardfile = (dir / "BENCH.CRD").string();
        // Opening what was just saved makes the store read from the finished cardfile, the same
        // one the probe opens.
        if (!qln::SaveCardfile(store, cardfile) || !qln::OpenCardfile(store, index, cardfile))
            std::abort();
        textFile = (dir / "all.txt").string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before grep reads it.
        std::ofstream(textFile, std::ios::binary) << allText;
        textBytes = allText.size();
    }
    ~Fixture() {
        qln::DeleteScratchFile(store);
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// Keeps one fixture per card count, since the library may call a benchmark function several times
// and building thousands of cards again would be slow.
Fixture& Cards(int count) {
    static const bool prefix = [] {
        plat::SetMessageBoxBackend([](const plat::MessageBoxRequest&) { return plat::IdOk; });
        static const std::string dir = qlnbench::MakeBenchDirectory();
        ::setenv("QUILLON_PREFIX", (dir + "/prefix").c_str(), 1);
        plat::ResetPrefixState();
        // Exit handlers and static destructors run in reverse order. The map below is constructed
        // after this registration, so its fixtures are destroyed first, while the prefix directory
        // still exists. The directory name is static so that the lambda needs no capture, which
        // atexit could not take.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        });
        return true;
    }();
    (void)prefix;
    static std::map<int, std::unique_ptr<Fixture>> made;
    auto& slot = made[count];
    if (!slot) slot = std::make_unique<Fixture>(count);
    return *slot;
}

void BM_OpenAndSearchProcess(benchmark::State& state) {
    Fixture& f = Cards(static_cast<int>(state.range(0)));
    const std::string probe = qlnbench::Beside("probe_search");
    for (auto _ : state)
        if (!qlnbench::RunChild({probe, f.cardfile, kWord}).ok) state.SkipWithError("probe failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.textBytes));
}

void BM_GrepProcess(benchmark::State& state) {
    Fixture& f = Cards(static_cast<int>(state.range(0)));
    for (auto _ : state)
        // grep exits with 1 when nothing matches, as here.
        qlnbench::RunChild({"grep", "-c", "-i", kWord, f.textFile});
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.textBytes));
}

// Runs both searches because textBytes counts card texts and notes. The word is in neither, so no
// early hit cuts a search short.
void BM_SearchInProcess(benchmark::State& state) {
    Fixture& f = Cards(5000);
    for (auto _ : state) {
        auto card = qln::SearchCardTexts(f.store, kWord, "", 0);
        auto note = qln::SearchNotes(f.store, kWord, std::nullopt);
        benchmark::DoNotOptimize(card);
        benchmark::DoNotOptimize(note);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.textBytes));
}

void Counts(benchmark::internal::Benchmark* b) {
    for (int n : qlnbench::kCardCounts)
        b->Arg(n);
    // Child processes: real time, so that iteration counts do not follow the
    // parent's own small CPU time.
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(qlnbench::kRepetitions);
    b->ReportAggregatesOnly(true);
}

BENCHMARK(BM_OpenAndSearchProcess)->Apply(Counts);
BENCHMARK(BM_GrepProcess)->Apply(Counts);
// Takes no argument and so does not use Counts: the function always searches the 5000-card
// fixture.
BENCHMARK(BM_SearchInProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(qlnbench::kRepetitions)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    std::vector<qlnbench::Ratio> ratios;
    // A benchmark run with one argument is named function/argument, as in BM_GrepProcess/5000, so
    // the names are put together the same way here.
    for (int n : qlnbench::kCardCounts)
        ratios.push_back({"open + string search, whole process, " + std::to_string(n) + " cards",
                          "BM_OpenAndSearchProcess/" + std::to_string(n),
                          "BM_GrepProcess/" + std::to_string(n), "`grep -c -i` on the same text",
                          n == 5000 ? 1.0 : 0.0});
    return qlnbench::RunAndReport(argc, argv, ratios,
                                  {{"open + search (process)", "BM_OpenAndSearchProcess"},
                                   {"grep -c -i (process)", "BM_GrepProcess"}});
}
