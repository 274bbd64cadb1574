#pragma once
// What the benches share: a run of Google Benchmark whose repetitions are
// interleaved at random (so that a path and its baseline see the same
// machine), followed by a table of each path's median beside its baseline's
// median, their ratio and the goal; scaling rows per card count; and child
// processes timed from spawn to exit.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qlnbench {

inline constexpr int kRepetitions = 15;
inline const std::vector<int> kCardCounts = {500, 1000, 2500, 5000};

// One row of the ratio table; names are benchmark names with their argument
// ("BM_SaveAs/5000").
struct Ratio {
    std::string path;
    std::string measured;
    std::string baselineName;
    std::string baseline; // what the baseline does, as the table says it
    double goal;          // 0: shown for scaling, no goal set
};

// One row of the scaling table: the path measured at every card count.
struct Scaling {
    std::string path;
    std::string name; // benchmark name without the count
};

// A row printed as it is (figures that are not times, such as memory).
struct Note {
    std::string path, now, baseline, ratio, goal;
};

class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(::isatty(1) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            seconds_[name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::optional<double> Seconds(const std::string& name) const {
        auto it = seconds_.find(name);
        if (it == seconds_.end()) return std::nullopt;
        return it->second;
    }

private:
    std::map<std::string, double> seconds_;
};

inline std::string Time(std::optional<double> seconds) {
    if (!seconds) return "-";
    char out[32];
    if (*seconds >= 1)
        std::snprintf(out, sizeof out, "%.2f s", *seconds);
    else if (*seconds >= 1e-3)
        std::snprintf(out, sizeof out, "%.2f ms", *seconds * 1e3);
    else
        std::snprintf(out, sizeof out, "%.1f µs", *seconds * 1e6);
    return out;
}

// Runs every registered benchmark (repetitions interleaved unless the command
// line says otherwise) and prints the tables.
inline int RunAndReport(int argc, char** argv, const std::vector<Ratio>& ratios,
                        const std::vector<Scaling>& scaling = {},
                        const std::function<std::vector<Note>()>& notes = {}) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nMedians of %d interleaved repetitions:\n\n", kRepetitions);
    std::printf("| path | now | baseline | ratio | goal |\n|---|---|---|---|---|\n");
    for (const Ratio& r : ratios) {
        auto now = reporter.Seconds(r.measured), base = reporter.Seconds(r.baselineName);
        char ratio[32] = "-";
        if (now && base && *base > 0) std::snprintf(ratio, sizeof ratio, "%.2f", *now / *base);
        char goal[32] = "—";
        if (r.goal > 0)
            std::snprintf(goal, sizeof goal, "≤ %.1f%s", r.goal,
                          now && base && *now / *base > r.goal ? " (missed)" : "");
        std::printf("| %s | %s | %s: %s | %s | %s |\n", r.path.c_str(), Time(now).c_str(),
                    r.baseline.c_str(), Time(base).c_str(), ratio, goal);
    }
    if (notes)
        for (const Note& n : notes())
            std::printf("| %s | %s | %s | %s | %s |\n", n.path.c_str(), n.now.c_str(),
                        n.baseline.c_str(), n.ratio.c_str(), n.goal.c_str());
    if (!scaling.empty()) {
        std::printf("\nScaling (median, and per card):\n\n| path |");
        for (int n : kCardCounts)
            std::printf(" %d cards |", n);
        std::printf("\n|---|");
        for (std::size_t i = 0; i < kCardCounts.size(); ++i)
            std::printf("---|");
        std::printf("\n");
        for (const Scaling& s : scaling) {
            std::printf("| %s |", s.path.c_str());
            for (int n : kCardCounts) {
                auto t = reporter.Seconds(s.name + "/" + std::to_string(n));
                std::printf(" %s (%s) |", Time(t).c_str(), t ? Time(*t / n).c_str() : "-");
            }
            std::printf("\n");
        }
    }
    benchmark::Shutdown();
    return 0;
}

// The directory for a bench's files: $QLN_BENCH_DIR, else the temporary directory.
inline std::string MakeBenchDirectory() {
    const char* base = std::getenv("QLN_BENCH_DIR");
    std::string pattern =
        ((base ? std::filesystem::absolute(base) : std::filesystem::temp_directory_path()) /
         "qlnbenchXXXXXX")
            .string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// A program built beside the running bench.
inline std::string Beside(const std::string& program) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / program).string();
}

struct ChildResult {
    bool ok = false;
    long maxRssKiB = 0; // the child's peak resident size
};

// Starts a program (searched on PATH when it has no '/') with its output
// thrown away and waits for it; ok when it exited with status 0.
inline ChildResult RunChild(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ChildResult result;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (::wait4(pid, &status, 0, &usage) == pid) {
            result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            result.maxRssKiB = usage.ru_maxrss;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

} // namespace qlnbench
