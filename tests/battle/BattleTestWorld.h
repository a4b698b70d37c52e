/*
 * Sets up a single battle stage that tests can drive frame by frame without the controller. The
 * constructor builds the scene, both formations and the save data; a test then changes the save or
 * roster, calls StartManager, and steps with Frame or one of the run helpers. The scene, the
 * manager and the tests share one GameData, so a test steers the battle through the save and reads
 * results from the same place. State changes are collected along the way, which lets a test ask
 * later whether a state was passed through.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "balancing/Balancing.h"
#include "balancing/BalancingLoader.h"
#include "balancing/MergeSequencesBalancing.h"
#include "balancing/StageBalancing.h"
#include "battle/BattleManager.h"
#include "battle/BattleSceneAttributes.h"
#include "battle/Unit.h"
#include "battle/UnitAttributes.h"
#include "battle/UnitFormation.h"
#include "battle/UnitPositionProvider.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/FrameRunner.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace battle_test {

using VorlApp::BattleManager;
using VorlApp::Player;
using VorlApp::UnitFaction;
using VorlApp::UnitType;

// The shipped balancing data, loaded once for all battle tests.
inline const VorlApp::Balancing& Shipped() {
    // A function-local static is initialised on the first call and then reused. The result is
    // never deleted, so pointers into the balancing stay valid until the process ends, even during
    // static destruction.
    static const VorlApp::BalancingLoadResult* loaded =
        new VorlApp::BalancingLoadResult(VorlApp::LoadBalancing(engine::ResourceFolder()));
    return *loaded->balancing;
}

struct JellySlot {
    int id;
    int level;
    int hp;
};

// One stage of the battle without the controller: the shipped data, a scene with both
// formations, a seeded random source and the manager stepped once per fixed frame with the
// roster the controller would build.
class BattleWorld {
public:
    static constexpr int kPlayerSlots = 5;

    engine::FrameRunner runner;
    VorlApp::GameData data;
    // The fixed seed makes the draws repeat from run to run; a test that needs other draws can
    // reseed it before starting the manager.
    engine::Random random{7};
    engine::SceneObject* root = nullptr;
    engine::SceneObject* objectRoot = nullptr;
    VorlApp::UnitPositionProvider* positions = nullptr;
    VorlApp::BattleSceneAttributes* scenery = nullptr;
    BattleManager* manager = nullptr;
    // The roster handed to the manager each frame. Nothing here refreshes it from the save, so a
    // test that changes the grid later has to change this too.
    std::vector<BattleManager::PlayerUnitEntry> entries;
    VorlApp::AudioEvent bossSound;
    VorlApp::AudioEvent loseSound;
    // The states the manager went through, one entry per change.
    std::vector<BattleManager::State> states;

    explicit BattleWorld(int stageIndex = 0) {
        // Assigned first, because the scene attributes created further down receive a pointer to
        // this data.
        data.Balancing = &Shipped();
        data.player.battle.stage.stageIndex = stageIndex;
        bossSound.name = "Sfx_Boss";
        loseSound.name = "Sfx_Lose";
        root = runner.Scenes().CreateObject("Battle");
        engine::SceneObject* formation = runner.Scenes().CreateObject("UnitPositions", root);
        positions = formation->AddComponent<VorlApp::UnitPositionProvider>();
        VorlApp::UnitFormation::Build(*formation, *positions, kPlayerSlots,
                                      VorlApp::UnitFormation::kDefaultEnemySlots);
        // Runs after Build, which puts the slots into the formation that the provider then
        // initialises from.
        positions->Init();
        objectRoot = runner.Scenes().CreateObject("ObjectRoot", root);
        engine::SceneObject* environment = runner.Scenes().CreateObject("Environment");
        scenery = environment->AddComponent<VorlApp::BattleSceneAttributes>(&data);
        scenery->EncounterReferencePosition =
            runner.Scenes().CreateObject("EncounterReferencePosition", environment);
        scenery->XMin = 0;
        scenery->XMax = 100;
    }

    // Looks the stage up by the index in the save at the time of the call. Changing the index
    // after StartManager changes this result, but not the pointer already put into the context.
    const VorlApp::StageAttributes& Stage() const {
        return *VorlApp::StageBalancing::GetStageAttributes(*Shipped().Stages,
                                                            data.player.battle.stage.stageIndex);
    }

    // Call this once, after the save has been arranged and before the first Frame, which
    // dereferences the manager. The context takes addresses of this world's members, so the world
    // must not be moved while the manager is in use.
    void StartManager() {
        manager = root->AddComponent<BattleManager>();
        BattleManager::InitContext context;
        context.stageAttributes = &Stage();
        context.sceneAttributes = scenery;
        context.unitPositions = positions;
        context.objectRoot = objectRoot;
        context.sfx_defeatedBoss = &bossSound;
        context.sfx_lose = &loseSound;
        context.vfx_playerUnitSpawn = "Vfx_PlayerUnitSpawn";
        context.vfx_playerUnitUpgrade = "Vfx_PlayerUnitUpgrade";
        context.vfx_playerUnitDestroy = "Vfx_PlayerUnitDisappear";
        context.vfx_enemyUnitSpawn = "Vfx_EnemyUnitSpawn";
        context.vfx_enemyUnitDestroy = "Vfx_EnemyUnitDisappear";
        context.vfx_enemyBossDestroy = "Vfx_EnemyBossDisappear";
        context.vfx_goldDrop = "Vfx_GoldDrop";
        context.vfx_zap = "Vfx_Zap";
        context.vfx_autoZap = "Vfx_AutoZap";
        context.vfx_heal = "Vfx_Heal";
        const auto& talents = Shipped().assets.talents;
        // Talents are looked up by name in the shipped assets, so a renamed asset shows up here as
        // a failed lookup.
        context.UnitMaxHpMultiplier = talents.Find("UnitMaxHpMultiplierTalent");
        context.UnitDamageMultiplier = talents.Find("UnitDamageMultiplierTalent");
        context.UnitAttackSpeedMultiplier = talents.Find("UnitAttackSpeedMultiplierTalent");
        context.random = &random;
        context.gameData = &data;
        manager->Init(context);
        // Starts the record with the state Init left behind. Frame reads the last entry, so the
        // list must not be empty.
        states = {manager->GetState()};
    }

    // The clock advances first, so the manager sees the new frame's time. The state is sampled
    // once after the update: if one update went from A through B to C, just C would be recorded.
    void Frame() {
        runner.Step();
        manager->UpdateBattle(entries, runner.Clock());
        if (manager->GetState() != states.back()) {
            states.push_back(manager->GetState());
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // Tests the condition before each step and once more after the last, so a condition met by the
    // final frame still counts. With maxFrames 0 it checks without stepping, and a condition that
    // already holds costs no frame.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            Frame();
        }
        return done();
    }
    bool RunUntilState(BattleManager::State state, int maxFrames = 600) {
        return RunUntil([&] { return manager->GetState() == state; }, maxFrames);
    }
    // Includes the state the manager had right after Init, even if it was left in the first frame.
    bool Visited(BattleManager::State state) const {
        for (BattleManager::State s : states) {
            if (s == state) {
                return true;
            }
        }
        return false;
    }

    // Jellies on the spawn slots (the grid's record) and the roster built from them.
    void SetJellies(const std::vector<JellySlot>& jellies) {
        // Both lists are replaced, not extended. Slot and roster entry get the same id, level and
        // health, so the two views of a jelly agree.
        auto& slots = data.player.mergeGrid.spawnSlots;
        slots.clear();
        entries.clear();
        for (const JellySlot& jelly : jellies) {
            Player::MergeGrid::SlotSaveData slot;
            slot.id = jelly.id;
            slot.content = Player::MergeGrid::ContentType::Jelly;
            slot.level = jelly.level;
            // The maximum is fixed and independent of the current health: a jelly given 50 starts
            // at 50 of 100,000. Tests should stay at or below that.
            slot.maxHp = VorlLib::BigInt(100'000);
            slot.currentHp = VorlLib::BigInt(jelly.hp);
            slots.push_back(slot);
            BattleManager::PlayerUnitEntry entry;
            entry.id = jelly.id;
            entry.level = jelly.level;
            entry.hp = VorlLib::BigInt(jelly.hp);
            entries.push_back(entry);
        }
    }

    // Builds the record without storing it; the caller adds it to the list from SavedBots, before
    // StartManager if the manager is to find it at the start.
    static Player::Battle::UnitSaveData SavedBot(UnitType type, int level, int slot, int hp) {
        Player::Battle::UnitSaveData record;
        record.type = type;
        record.level = level;
        record.positionIndex = slot;
        record.hp = VorlLib::BigInt(hp);
        return record;
    }

    std::vector<Player::Battle::UnitSaveData>& SavedBots() { return data.player.battle.enemyUnits; }
    std::vector<Player::Battle::UnitSaveData>& SavedJellies() {
        return data.player.battle.playerUnits;
    }

    // Returns a fresh list of pointers in the manager's order. The units still belong to the
    // scene, so the pointers should not be kept across frames in which units may be removed.
    std::vector<VorlApp::Unit*> UnitsOf(UnitFaction faction) const {
        std::vector<VorlApp::Unit*> found;
        for (VorlApp::Unit* unit : manager->Units()) {
            if (unit->InitialFaction() == faction) {
                found.push_back(unit);
            }
        }
        return found;
    }

    // Loops over the copied list from UnitsOf, so a kill that changes the manager's own list
    // cannot disturb the iteration.
    void KillBots() {
        for (VorlApp::Unit* unit : UnitsOf(UnitFaction::Enemy)) {
            unit->DebugKill();
        }
    }

    // Nobody finds a target: only the Zap object gets neighbours.
    void HoldFire(bool hold = true) { data.state.tutorialData.pauseBattle = hold; }
};

}  // namespace battle_test
