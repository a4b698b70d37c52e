#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "balancing/StageBalancing.h"
#include "battle/BattleController.h"
#include "battle/BattleManager.h"
#include "battle/Unit.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/SceneManager.h"
#include "game/HeadlessGame.h"
#include "ui/PopupScene.h"

namespace battle_test {

// The publisher's bridge of a test: it keeps every analytics event.
struct RecordingAnalytics : VorlApp::AnalyticsBridge {
    std::vector<std::pair<std::string, VorlApp::TrackingData>> events;
    void SetGameUserId(const std::string&) override {}
    void TrackEvent(const std::string& name, const VorlApp::TrackingData& payload) override {
        events.emplace_back(name, payload);
    }
};

// A whole game without a window, played into its running battle. Nothing answers the popup
// requests: the tests play the popup flow's part themselves.
struct HeadlessBattle : ::testing::Test {
    using Player = VorlApp::Player;
    using ControllerState = VorlApp::BattleController::State;
    using Request = VorlApp::State::PopupRequest;

    std::filesystem::path folder = engine::MakeTemporaryFolder("brume-battle-test");
    std::unique_ptr<VorlApp::HeadlessGame> game;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();

    ~HeadlessBattle() override {
        game.reset();
        VorlApp::GameData::ResetInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A new game (or the saved one in `folder`) up to its running battle.
    void Start(bool firstRun = true, uint64_t seed = 5) {
        game.reset();
        if (firstRun) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
            std::filesystem::create_directories(folder);
        }
        VorlApp::HeadlessGameOptions options;
        // A player past the tutorials: these tests look at the game without guidance.
        options.tutorialsPassed = true;
        options.dataFolder = folder;
        options.seed = seed;
        options.hooks.buildPyxoSdk = [bridge = analytics] { return bridge; };
        game = std::make_unique<VorlApp::HeadlessGame>(std::move(options));
        ASSERT_TRUE(game->IsStarted());
        if (firstRun) {
            ASSERT_TRUE(game->Runner().RunUntil(
                [&] {
                    return game->App().IsSceneLoaded("UIFirstStart") &&
                           !game->Data().ui.loadingScreen->screenIsCovered;
                },
                600));
            game->AcceptPrivacyPolicy();
        }
        // The tests answer the battle's popup requests themselves.
        for (std::size_t i = 0; i < game->Runner().Scenes().SceneCount(); ++i) {
            engine::Scene* scene = game->Runner().Scenes().GetSceneAt(i);
            if (engine::SceneObject* popups =
                    scene != nullptr ? scene->FindObject(VorlApp::PopupScene::kObjectName)
                                     : nullptr) {
                popups->Destroy();
            }
        }
        ASSERT_TRUE(RunUntilState(ControllerState::RunBattle, 1200));
    }

    VorlApp::BattleController* Controller() const {
        return game->Runner().Scenes().FindObjectOfType<VorlApp::BattleController>();
    }
    VorlApp::BattleManager* Manager() const {
        VorlApp::BattleController* controller = Controller();
        return controller != nullptr ? controller->Manager() : nullptr;
    }
    Player& PlayerData() { return game->Data().player; }
    VorlApp::State& StateData() { return game->Data().state; }
    VorlApp::UI& UiData() { return game->Data().ui; }
    const VorlApp::Balancing& Data() { return *game->Data().Balancing; }

    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        return game->Runner().RunUntil(done, maxFrames);
    }
    bool RunUntilState(ControllerState state, int maxFrames = 600) {
        return RunUntil(
            [&] {
                VorlApp::BattleController* c = Controller();
                return c != nullptr && c->GetState() == state;
            },
            maxFrames);
    }
    bool RunUntilManagerState(VorlApp::BattleManager::State state, int maxFrames = 600) {
        return RunUntil([&] { return Manager() != nullptr && Manager()->GetState() == state; },
                        maxFrames);
    }

    // Jellies of `level` on the first `count` spawn slots, announced to the battle.
    void PlaceJellies(int count, int level, int hp = 1'000'000) {
        auto& slots = PlayerData().mergeGrid.spawnSlots;
        ASSERT_GE(static_cast<int>(slots.size()), count);
        for (int i = 0; i < count; ++i) {
            Player::MergeGrid::SlotSaveData& slot = slots[static_cast<std::size_t>(i)];
            slot.id = 9000 + i;
            slot.content = Player::MergeGrid::ContentType::Jelly;
            slot.level = level;
            slot.maxHp = VorlLib::BigInt(1'000'000);
            slot.currentHp = VorlLib::BigInt(hp);
        }
        StateData().mergeGrid.DataChanged->Raise();
    }

    std::vector<VorlApp::Unit*> Bots() const {
        std::vector<VorlApp::Unit*> bots;
        if (VorlApp::BattleManager* manager = Manager()) {
            for (VorlApp::Unit* unit : manager->Units()) {
                if (unit->InitialFaction() == VorlApp::UnitFaction::Enemy && unit->IsAlive()) {
                    bots.push_back(unit);
                }
            }
        }
        return bots;
    }

    // The wave in progress is the stage's last one and falls: the stage is won.
    void WinStage() {
        ASSERT_TRUE(RunUntilManagerState(VorlApp::BattleManager::State::Battle_PlayEncounter));
        const VorlApp::StageAttributes* stage = VorlApp::StageBalancing::GetStageAttributes(
            *Data().Stages, PlayerData().battle.stage.stageIndex);
        PlayerData().battle.stage.encounterIndex = stage->NumEncounters - 1;
        for (VorlApp::Unit* bot : Bots()) {
            bot->DebugKill();
        }
        ASSERT_TRUE(RunUntilState(ControllerState::WaitForUI));
    }

    // The oldest unanswered request, taken out of the queue as the popup flow would.
    std::shared_ptr<Request> TakeRequest() {
        auto& queue = StateData().popupRequests;
        if (queue.empty()) {
            return nullptr;
        }
        std::shared_ptr<Request> request = queue.front();
        queue.pop_front();
        return request;
    }
    // The popup opens (its action runs) and is answered.
    std::shared_ptr<Request> Answer(Request::Result result) {
        std::shared_ptr<Request> request = TakeRequest();
        if (request != nullptr) {
            if (request->action) {
                request->action();
            }
            request->result = result;
        }
        return request;
    }
};

}  // namespace battle_test
