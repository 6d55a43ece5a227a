// A console reporter that also keeps the real time per iteration of each benchmark, by name, so that a
// benchmark program can print the ratio between the system and its peer after the run. With repetitions
// it keeps the best one: load from other programs on a shared machine only ever slows a run down.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class TimeKeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            const double time = run.GetAdjustedRealTime();
            const auto known = times.find(run.benchmark_name());
            if (known == times.end() || time < known->second) times[run.benchmark_name()] = time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// Runs every benchmark `repetitions` times in random order, in front of the given flags (which win): a
// change of load then falls on the system and its peer alike. Returns the best real time per iteration
// of each benchmark, by name.
inline std::map<std::string, double> RunInterleaved(int argc, char **argv, int repetitions) {
    std::string count = "--benchmark_repetitions=" + std::to_string(repetitions);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char *> args(argv, argv + argc);
    args.insert(args.begin() + 1, {count.data(), interleave});
    args.push_back(nullptr);
    int argCount = int(args.size()) - 1;
    benchmark::Initialize(&argCount, args.data());
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.times;
}
