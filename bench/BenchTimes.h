// What every benchmark program shares: its benchmarks run as interleaved repetitions, the real and CPU time
// per iteration of each repetition kept by name, medians of them, and the line "ratio NAME X.XX" printed
// for each comparison a program makes, so that one command collects the ratios of all programs
// (`for b in build/bench/bench/*; do $b; done | grep '^ratio '`).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Median of the values; 0 for none.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// Prints "ratio NAME X.XX" when the value is a real ratio (both sides measured).
inline void PrintRatio(const std::string &name, double value) {
    if (value > 0 && std::isfinite(value)) std::printf("ratio %s %.2f\n", name.c_str(), value);
}

// Times per iteration of every repetition of each benchmark, by the benchmark's full name. The CPU time is
// the process's (every thread of it) for benchmarks that ask for MeasureProcessCPUTime, else the main
// thread's.
struct BenchTimes {
    std::map<std::string, std::vector<double>> real, cpu;

    // Median of the repetitions of the first benchmark whose name begins with prefix; 0 when none ran.
    double Real(const std::string &prefix) const { return MedianOf(real, prefix); }
    double Cpu(const std::string &prefix) const { return MedianOf(cpu, prefix); }

private:
    static double MedianOf(const std::map<std::string, std::vector<double>> &times, const std::string &prefix) {
        for (const auto &[name, values] : times)
            if (name.compare(0, prefix.size(), prefix) == 0) return Median(values);
        return 0;
    }
};

class TimeKeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            times.real[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
            times.cpu[run.benchmark_name()].push_back(run.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    BenchTimes times;
};

// Runs every benchmark `repetitions` times in random order, in front of the given flags (which win): a
// change of load then falls on the system and its peer alike. Returns the times of every repetition.
inline BenchTimes RunInterleaved(int argc, char **argv, int repetitions) {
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
