#pragma once

// Prints, after the usual table, each benchmark's time as a ratio against its baseline of the
// same run: a benchmark named "BM_X/arg" is set against "BM_XBaseline/arg" when `pairs` maps
// "BM_X" to "BM_XBaseline". Ratios, not times, are what a goal is set in: they hold on any
// machine.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Pairs of (measured family, baseline family), by the names given to BENCHMARK.
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
        : _pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                _times[run.benchmark_name()] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nratios against the baseline of the same run (CPU time):\n");
        for (const auto& [name, time] : _times) {
            for (const auto& [family, baseline] : _pairs) {
                if (name.rfind(family, 0) != 0) {
                    continue;
                }
                const std::string rest = name.substr(family.size());
                // The family's own runs only ("BM_X/2", "BM_X"), not a longer name.
                if (!rest.empty() && rest[0] != '/') {
                    continue;
                }
                const auto base = _times.find(baseline + rest);
                if (base != _times.end() && base->second > 0.0) {
                    std::printf("  %-40s %6.2f x %s%s\n", name.c_str(), time / base->second,
                                baseline.c_str(), rest.c_str());
                }
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> _pairs;
    std::map<std::string, double> _times;
};

// The benchmark's main with the ratio table.
inline int RunWithRatios(int argc, char** argv,
                         std::vector<std::pair<std::string, std::string>> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
