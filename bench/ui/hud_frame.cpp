// One frame of the battle HUD over a full fight: 10 Jellies and 12 Bots taking damage every
// frame, each with its health bar following it, 30 floating numbers in the air and the Zap
// meter, beside the draw-list build of the same frame without the HUD (the baseline, in the
// same run). The goal: the HUD adds at most 50 us a frame and, once its pools have grown, makes
// no allocation (counted by the allocation counter and reported per frame).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../../tests/battle/CombatTestWorld.h"
#include "../battle/AllocationCounter.h"
#include "art/BattleAreaView.h"
#include "core/UI.h"
#include "engine/DrawList.h"
#include "engine/ui/Canvas.h"
#include "ui/BattleTextManager.h"
#include "ui/BattleWorldToUi.h"
#include "ui/HealthBarManager.h"
#include "ui/UIZapEnergy.h"

using bench_support::g_allocations;

namespace {

using combat_test::UnitFaction;
using combat_test::UnitType;
using VorlLib::BigInt;

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::size_t kTextsInFlight = 30;
const char* const kNumbers[] = {"25", "1.2k", "318", "7", "44.5M", "+120", "9"};

struct HudFight {
    combat_test::CombatWorld world;
    // Base health as the shipped data has it (its strongest Jelly, a boss-sized Bot), so the bars
    // carry their real segments.
    VorlApp::PlayerUnitBalancing jellies = combat_test::MakeBalancing(290, nullptr);
    VorlApp::PlayerUnitBalancing bots = combat_test::MakeBalancing(900, nullptr);
    std::vector<VorlApp::Unit*> units;
    engine::ui::Canvas canvas;
    VorlApp::BattleAreaView* area = nullptr;
    engine::ui::Node* hud = nullptr;
    VorlApp::BattleWorldToUi mapping;
    VorlApp::HealthBarManager bars;
    engine::Random random{11};
    VorlApp::BattleTextManager texts{&random};
    VorlApp::UIZapEnergy zap;
    VorlApp::UI ui;
    engine::DrawList list;
    int frame = 0;

    HudFight() {
        canvas.SetScreenSize({540, 960});
        area = canvas.CreateChild<VorlApp::BattleAreaView>();
        area->SetFixed({0, 0}, {0, 0}, {540, 420});
        hud = area->CreateChild<engine::ui::Node>("BattleHUD");
        hud->SetStretch();
        bars.Build(*hud);
        texts.Build(*hud);
        zap.Build(*area, *area);
        canvas.Layout();
        VorlApp::BattleSnapshot live;
        for (int i = 0; i < 10; ++i) {
            units.push_back(world.AddUnit(
                UnitType::Jelly, UnitFaction::Player,
                {-9.0f - static_cast<float>(i % 4) * 0.5f, 0, static_cast<float>(i % 3) * 0.6f},
                &jellies));
        }
        for (int i = 0; i < 12; ++i) {
            units.push_back(world.AddUnit(
                UnitType::Robot_Assault, UnitFaction::Enemy,
                {9.0f + static_cast<float>(i % 4) * 0.5f, 0, static_cast<float>(i % 3) * 0.6f},
                &bots));
        }
        for (VorlApp::Unit* unit : units) {
            VorlApp::BattleSnapshot::Fighter f;
            f.type = unit->type();
            f.position = unit->PelvisPosition();
            f.enemy = unit->InitialFaction() == UnitFaction::Enemy;
            live.fighters.push_back(f);
        }
        area->live = live;
        mapping.Set(area->WorldRect(), live);
        bars.SetCamera(&mapping);
        texts.SetCamera(&mapping);
        for (VorlApp::Unit* unit : units) {
            bars.Add(*unit);
        }
        ui.zapData.maxZapEnergy = 10.0f;
        auto& player = world.gameData.player;
        player.unlockedFeatures = static_cast<VorlApp::Player::UnlockedFeatures>(
            static_cast<int32_t>(player.unlockedFeatures) |
            static_cast<int32_t>(VorlApp::Player::UnlockedFeatures::Zap));
    }

    // The fight goes on: every unit loses a little health and heals back, so every bar moves.
    void Hurt() {
        ++frame;
        for (std::size_t i = 0; i < units.size(); ++i) {
            auto& core = units[i]->Attributes()->core;
            const int cycle = (frame + static_cast<int>(i) * 7) % 120;
            const double share = cycle < 60 ? 1.0 - cycle * 0.01 : 0.4 + (cycle - 60) * 0.01;
            core.health = core.maxHealth * share;
        }
        ui.zapData.currentZapEnergy = static_cast<float>(frame % 600) / 60.0f;
    }

    void HudStep() {
        while (texts.ActiveCount() < kTextsInFlight) {
            const std::size_t n = static_cast<std::size_t>(frame) + texts.ActiveCount();
            VorlApp::Unit* target = units[n % units.size()];
            texts.Show(static_cast<VorlApp::BattleTextType>(n % 6),
                       static_cast<VorlApp::BattleTextTint>(n % 8),
                       kNumbers[n % (sizeof(kNumbers) / sizeof(kNumbers[0]))], target->Owner(),
                       target->PelvisPosition());
        }
        bars.Update(kFrame);
        texts.Update(kFrame);
        bars.LateUpdate();
        texts.LateUpdate();
        zap.Update(world.gameData.player, ui, kFrame);
    }

    void Draw() {
        list.Clear();
        canvas.Draw(list);
    }
};

void Warm(HudFight& fight, bool withHud) {
    fight.hud->active = withHud;
    for (int i = 0; i < 600; ++i) {
        fight.Hurt();
        if (withHud) {
            fight.HudStep();
        }
        fight.Draw();
    }
}

// Baseline: the frame's draw list without the HUD.
void Baseline_FrameWithoutHud(benchmark::State& state) {
    HudFight fight;
    Warm(fight, false);
    const long before = g_allocations.load();
    for (auto _ : state) {
        fight.Hurt();
        fight.Draw();
        benchmark::DoNotOptimize(fight.list.Commands().size());
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                           static_cast<double>(state.iterations()));
    state.counters["draw_commands"] =
        benchmark::Counter(static_cast<double>(fight.list.Commands().size()));
}
BENCHMARK(Baseline_FrameWithoutHud);

// The same frame with the HUD: its step (bars, texts, meter) and the draw list with it.
void BM_FrameWithHud(benchmark::State& state) {
    HudFight fight;
    Warm(fight, true);
    const std::size_t madeBars = fight.bars.MadeCount();
    const std::size_t madeTexts = fight.texts.Texts().size();
    long hudAllocations = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        fight.Hurt();
        const long step = g_allocations.load();
        fight.HudStep();
        hudAllocations += g_allocations.load() - step;
        fight.Draw();
        benchmark::DoNotOptimize(fight.list.Commands().size());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / frames);
    state.counters["hud_step_allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(hudAllocations) / frames);
    state.counters["draw_commands"] =
        benchmark::Counter(static_cast<double>(fight.list.Commands().size()));
    state.counters["bars_made"] = benchmark::Counter(static_cast<double>(madeBars));
    state.counters["texts_made"] = benchmark::Counter(static_cast<double>(madeTexts));
    state.counters["texts_grown_in_run"] =
        benchmark::Counter(static_cast<double>(fight.texts.Texts().size() - madeTexts));
}
BENCHMARK(BM_FrameWithHud);

// The HUD's step alone (no drawing), for the share of the frame it costs.
void BM_HudStepOnly(benchmark::State& state) {
    HudFight fight;
    Warm(fight, true);
    for (auto _ : state) {
        fight.Hurt();
        fight.HudStep();
    }
}
BENCHMARK(BM_HudStepOnly);

}  // namespace

BENCHMARK_MAIN();
