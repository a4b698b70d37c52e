// One frame of the fight without the simulation's bookkeeping: 10 Jellies against 12 Bots,
// every unit attacking on its cooldown with area and over-time effects, so each frame runs the
// neighbour rebuild, every unit's step, the effect emitters and every unit's effect slots.
// The goal is well under 50 us a frame, and no allocation once the pools have grown (the
// allocations per frame are reported as a counter).
//
// Baseline, measured in the same run: the neighbour rebuild alone.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "../../tests/battle/CombatTestWorld.h"
#include "AllocationCounter.h"

using bench_support::g_allocations;

namespace {

using combat_test::CombatWorld;
using combat_test::UnitFaction;
using combat_test::UnitType;

struct Fight {
    CombatWorld world;
    VorlApp::SkillAttributes jellySkill = combat_test::MakeAttackSkill(30.0f, 1);
    VorlApp::SkillAttributes botSkill = combat_test::MakeAttackSkill(30.0f, 1);
    VorlApp::PlayerUnitBalancing jellies;
    VorlApp::PlayerUnitBalancing bots;
    std::vector<VorlApp::Unit*> units;

    Fight() {
        // Jellies hit an area and poison it; Bots hit their Jelly.
        jellySkill.Execute = jellySkill.Attack;
        jellySkill.Execute->distanceAttributes.Max = 50.0f;
        jellySkill.Effect.activeEffects = VorlLib::InstantDamage | VorlLib::DamageOverTime;
        jellySkill.Effect.damageOverTime = {1.0f, 1.0f, VorlLib::BigInt(1), 0.25f};
        jellies = combat_test::MakeBalancing(1000000, &jellySkill, 0.5f);
        bots = combat_test::MakeBalancing(1000000, &botSkill, 0.7f);
        for (int i = 0; i < 10; ++i) {
            units.push_back(world.AddUnit<VorlApp::PlayerUnit>(
                UnitType::Jelly, UnitFaction::Player,
                {-2.0f - static_cast<float>(i % 5), static_cast<float>(i / 5), 0}, &jellies));
        }
        for (int i = 0; i < 12; ++i) {
            units.push_back(world.AddUnit<VorlApp::EnemyUnit>(
                UnitType::Robot_Heavy, UnitFaction::Enemy,
                {2.0f + static_cast<float>(i % 6), static_cast<float>(i / 6), 0}, &bots));
        }
    }
};

void BM_CombatFrame(benchmark::State& state) {
    Fight fight;
    // Let the pools grow to their steady size first.
    for (int i = 0; i < 600; ++i) {
        fight.world.Step(fight.units);
    }
    long before = g_allocations.load();
    for (auto _ : state) {
        fight.world.Step(fight.units);
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CombatFrame);

void Baseline_CombatFrame(benchmark::State& state) {
    Fight fight;
    for (auto _ : state) {
        fight.world.Rebuild();
    }
}
BENCHMARK(Baseline_CombatFrame);

}  // namespace

BENCHMARK_MAIN();
