// One frame of the merge grid on a full grid with requests pending (a drop that swaps two
// Jellies, a buy press that fails for want of gold, a Jelly sent to a battle without room), so
// every step runs and the refresh and DataChanged follow each frame. The goal is well under
// 20 us a frame.
//
// Baseline, measured in the same run: copying the grid's saved slot records once, the least
// any frame step that looks at every slot could cost.

#include <benchmark/benchmark.h>

#include <vector>

#include "../../tests/mergegrid/GridTestBalancing.h"
#include "core/GameData.h"
#include "engine/FrameClock.h"
#include "engine/Random.h"
#include "mergegrid/MergeGridController.h"

namespace {

using VorlApp::MergeGridController;
using ContentType = VorlApp::Player::MergeGrid::ContentType;
using SlotType = MergeGridController::Slot::Type;
using VorlLib::BigInt;

struct FullGrid {
    VorlApp::GridTest::Economy economy;
    VorlApp::GameData data;
    engine::Random random{11};
    engine::FrameClock clock;
    std::unique_ptr<MergeGridController> grid;
    int raised = 0;
    VorlApp::Event::Action onChanged =
        VorlApp::Event::Action::WithToken(this, [this]() { ++raised; });

    FullGrid() {
        data.Balancing = &economy.balancing;
        data.state.appIsReady = true;
        data.player.unlockedFeatures = VorlApp::Player::UnlockedFeatures::InstantTimeRewards |
                                       VorlApp::Player::UnlockedFeatures::UpgradeCard;
        data.player.mergeGrid.rewardedSpawnSlots = 10;
        data.player.mergeGrid.rewardedRegularSlots = 10;
        data.player.mergeGrid.numInitialCards = 0;
        data.player.currencies.gold = BigInt(5);
        for (const VorlApp::TalentAttributes* talent :
             {&economy.restockSpeed, &economy.initialLevel, &economy.levelPlus1,
              &economy.levelPlus2, &economy.cardCostTalent, &economy.cardForFree,
              &economy.unitMaxHp}) {
            data.player.talents.push_back({talent->name, 1});
        }
        clock.SetFixedStep(1.0f / 60.0f);
        grid = std::make_unique<MergeGridController>(random, &data);
        grid->GridRestockSpeedTalent = &economy.restockSpeed;
        grid->InitialCardLevelIncreaseTalent = &economy.initialLevel;
        grid->LevelPlus1ChanceTalent = &economy.levelPlus1;
        grid->LevelPlus2ChanceTalent = &economy.levelPlus2;
        grid->CardCostMultiplierTalent = &economy.cardCostTalent;
        grid->CardForFreeTalent = &economy.cardForFree;
        grid->UnitMaxHpMultiplierTalent = &economy.unitMaxHp;
        grid->Start();
        data.state.mergeGrid.DataChanged->Add(onChanged);

        // Every slot holds a card: Jellies of distinct levels (nothing merges), two buy
        // buttons, a potion and the instant time reward card.
        int level = 2;
        for (const auto& link : grid->Links()) {
            auto& saved = *link.stateSlot->saved;
            saved.content = ContentType::Jelly;
            saved.level = level++;
            saved.maxHp = grid->CalcUnitMaxHp(ContentType::Jelly, saved.level).value_or(0);
            saved.currentHp = saved.maxHp * 0.5;
        }
        Put(SlotType::Regular, 0, ContentType::BuyButton);
        Put(SlotType::Regular, 1, ContentType::BuyButton);
        Put(SlotType::Regular, 2, ContentType::HealthPotion);
        grid->Update(Step());
        grid->GiveTicketCheat();  // on regular 0, the first open regular slot
        Put(SlotType::Regular, 3, ContentType::BuyButton);
        grid->Update(Step());
    }

    ~FullGrid() {
        data.state.mergeGrid.DataChanged->Remove(onChanged);
        grid.reset();
    }

    void Put(SlotType type, int index, ContentType content) {
        auto& saved = *grid->FindSlot(type, index)->saved;
        saved.content = content;
        saved.level = 1;
        saved.maxHp = BigInt::zero;
        saved.currentHp = BigInt::zero;
        saved.goldCost = content == ContentType::BuyButton ? grid->CardCost(1) : BigInt::zero;
    }

    const engine::FrameClock& Step() {
        clock.BeginFrame();
        return clock;
    }

    void PendRequests() {
        MergeGridController::Slot* a = grid->FindSlot(SlotType::Regular, 5);
        MergeGridController::Slot* b = grid->FindSlot(SlotType::Spawn, 1);
        grid->DragStart(a);
        grid->HoverStart(b);
        grid->OnDragDrop(b);
        grid->SpawnAreaItemDropped();
        grid->OnBuyButtonPressed(grid->FindSlot(SlotType::Regular, 3));
    }
};

void GridFrame(benchmark::State& state) {
    FullGrid world;
    for (auto _ : state) {
        world.PendRequests();
        world.grid->Update(world.Step());
    }
    benchmark::DoNotOptimize(world.raised);
    if (world.raised < static_cast<int>(state.iterations())) {
        state.SkipWithError(
            "the frames changed nothing; the benchmark no longer measures "
            "a full frame");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GridFrame);

void GridFrame_Baseline(benchmark::State& state) {
    FullGrid world;
    const auto& saved = world.data.player.mergeGrid;
    std::vector<VorlApp::Player::MergeGrid::SlotSaveData> copy;
    copy.reserve(saved.spawnSlots.size() + saved.regularSlots.size());
    for (auto _ : state) {
        copy.clear();
        copy.insert(copy.end(), saved.spawnSlots.begin(), saved.spawnSlots.end());
        copy.insert(copy.end(), saved.regularSlots.begin(), saved.regularSlots.end());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GridFrame_Baseline);

}  // namespace

BENCHMARK_MAIN();
