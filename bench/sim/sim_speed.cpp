// How fast the headless game plays with the auto-player: one iteration is one game second (60
// frames: the application, the scenes, the grid, the idle saves and the player's turns). The
// counter "game_seconds_per_wall_second" is the figure; the goal is at least 2,000.
//
// Baseline, measured in the same run: the same game second without the player's turns, so the
// ratio is what the auto-player adds to a frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "game/HeadlessGame.h"
#include "sim/Simulation.h"

namespace {

using brume_sim::Simulation;

// A run past consent, with the grid up, in a folder of its own.
struct Run {
    std::filesystem::path folder = engine::MakeTemporaryFolderInMemory("brume-sim-bench");
    std::unique_ptr<Simulation> sim;

    Run() {
        brume_sim::SimulationSetup setup;
        setup.dataFolder = folder;
        setup.seed = 1;
        sim = std::make_unique<Simulation>(std::move(setup));
        while (sim->Grid() == nullptr && sim->Frames() < 60 * Simulation::kFramesPerSecond) {
            sim->Step();
        }
    }

    ~Run() {
        sim.reset();
        VorlApp::GameData::ResetInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

void Report(benchmark::State& state) {
    state.counters["game_seconds_per_wall_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SimSpeed(benchmark::State& state) {
    Run run;
    if (run.sim->Grid() == nullptr) {
        state.SkipWithError("the grid never came up");
        return;
    }
    for (auto _ : state) {
        run.sim->Run(Simulation::kFramesPerSecond);
    }
    Report(state);
}
BENCHMARK(BM_SimSpeed)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SimSpeed_Baseline(benchmark::State& state) {
    Run run;
    if (run.sim->Grid() == nullptr) {
        state.SkipWithError("the grid never came up");
        return;
    }
    VorlApp::HeadlessGame& game = run.sim->Game();
    for (auto _ : state) {
        game.Run(Simulation::kFramesPerSecond);
    }
    Report(state);
}
BENCHMARK(BM_SimSpeed_Baseline)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
