// One battle frame with the shipped data: 5 Jellies against 12 Bots in the middle of an
// encounter, so each frame runs the roster upkeep, the spawn and death sequences, the units
// placed on their slots, the neighbour rebuild, every unit's step, the projectiles, the
// effects and the health write-back, plus the scene's own frame (formations, visual effects
// and their pool). Everybody is healed before each frame so the fight never ends. The goal is well
// under 100 us a frame (the frame budget is 16.7 ms); allocations per frame are reported as a
// counter (the battle texts of the numbers are the expected ones).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "../../tests/battle/BattleTestWorld.h"
#include "AllocationCounter.h"

using bench_support::g_allocations;

namespace {

using battle_test::BattleWorld;
using VorlApp::UnitFaction;
using VorlApp::UnitType;

// The Bots in the battle, the Jellies through their roster entries and saved records alike
// (a roster above the record would count as a heal on the grid).
void HealEverybody(BattleWorld& world) {
    for (VorlApp::Unit* unit : world.manager->Units()) {
        unit->FullHeal();
    }
    for (auto& record : world.SavedJellies()) {
        record.hp = record.unit->Attributes()->core.health;
        for (auto& entry : world.entries) {
            if (entry.id == record.id) {
                entry.hp = record.hp;
            }
        }
    }
}

void BM_SimulationStep(benchmark::State& state) {
    BattleWorld world;
    const UnitType types[] = {UnitType::Robot_Assault, UnitType::Robot_Area, UnitType::Robot_Heavy};
    for (int i = 0; i < 12; ++i) {
        world.SavedBots().push_back(BattleWorld::SavedBot(types[i % 3], 10, i % 6, 1'000'000));
    }
    world.SetJellies(
        {{1, 2, 100'000}, {2, 2, 100'000}, {3, 1, 100'000}, {4, 1, 100'000}, {5, 1, 100'000}});
    world.StartManager();
    if (!world.RunUntilState(VorlApp::BattleManager::State::Battle_PlayEncounter)) {
        state.SkipWithError("the encounter does not start");
        return;
    }
    // Let the pools and lists grow to their working size.
    for (int i = 0; i < 300; ++i) {
        HealEverybody(world);
        world.Frame();
    }
    if (world.manager->GetState() != VorlApp::BattleManager::State::Battle_PlayEncounter ||
        world.manager->Units().size() != 17u) {
        state.SkipWithError(("the fight did not hold: state " +
                             std::to_string(static_cast<int>(world.manager->GetState())) +
                             ", units " + std::to_string(world.manager->Units().size()))
                                .c_str());
        return;
    }
    const long before = g_allocations.load();
    int64_t frames = 0;
    for (auto _ : state) {
        HealEverybody(world);
        world.Frame();
        ++frames;
    }
    state.counters["allocations/frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
    state.counters["units"] = static_cast<double>(world.manager->Units().size());
}
// 3000 frames: 50 s of one encounter, about the longest a wave lasts. Spent shots stay parked
// until the encounter's cleanup, so a fight without end would slowly measure the parking too.
BENCHMARK(BM_SimulationStep)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
