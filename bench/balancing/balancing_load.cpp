// Load time of the shipped balancing data (goal: under 20 ms at start-up).
#include <benchmark/benchmark.h>

#include "balancing/BalancingLoader.h"
#include "engine/DataFolder.h"

// Looks up the resource folder once, outside the timing; each timed iteration then covers a full
// load and the freeing of its result.
static void BM_LoadShippedBalancing(benchmark::State& state) {
    const auto folder = engine::ResourceFolder();
    for (auto _ : state) {
        VorlApp::BalancingLoadResult result = VorlApp::LoadBalancing(folder);
        if (result.balancing == nullptr) {
            state.SkipWithError("the shipped balancing data does not load");
            // SkipWithError only marks the run as failed and returns, so the loop has to be left
            // here.
            break;
        }
        benchmark::DoNotOptimize(result.balancing.get());
    }
}
BENCHMARK(BM_LoadShippedBalancing)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
