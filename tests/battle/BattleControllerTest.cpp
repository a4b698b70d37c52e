#include "battle/BattleController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/Application.h"
#include "app/HeadlessGame.h"
#include "balancing/Balancing.h"
#include "battle/BattleManager.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

namespace {

using VorlApp::BattleController;
using VorlApp::BattleManager;
using VorlApp::HeadlessGame;
using VorlApp::Player;
using ContentType = Player::MergeGrid::ContentType;

// A whole game without a window, played into its running battle.
struct HeadlessBattle : ::testing::Test {
    std::filesystem::path folder = engine::MakeTemporaryFolder("brume-battle-test");
    std::unique_ptr<HeadlessGame> game;

    ~HeadlessBattle() override {
        game.reset();
        VorlApp::GameData::ResetInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void Start(uint64_t seed = 5) {
        VorlApp::HeadlessGameOptions options;
        options.dataFolder = folder;
        options.seed = seed;
        game = std::make_unique<HeadlessGame>(std::move(options));
        ASSERT_TRUE(game->IsStarted());
        ASSERT_TRUE(game->Runner().RunUntil(
            [&] {
                return game->App().IsSceneLoaded("UIFirstStart") &&
                       !game->Data().ui.loadingScreen->screenIsCovered;
            },
            600));
        game->AcceptPrivacyPolicy();
        ASSERT_TRUE(game->Runner().RunUntil(
            [&] {
                BattleController* c = Controller();
                return c != nullptr && c->GetState() == BattleController::State::RunBattle;
            },
            1200));
    }

    BattleController* Controller() const {
        return game->Runner().Scenes().FindObjectOfType<BattleController>();
    }
    Player& PlayerData() { return game->Data().player; }

    // Jellies of `level` on the first `count` spawn slots, healthy, announced to the battle.
    void PlaceJellies(int count, int level) {
        auto& slots = PlayerData().mergeGrid.spawnSlots;
        ASSERT_GE(static_cast<int>(slots.size()), count);
        for (int i = 0; i < count; ++i) {
            Player::MergeGrid::SlotSaveData& slot = slots[static_cast<std::size_t>(i)];
            slot.id = 9000 + i;
            slot.content = ContentType::Jelly;
            slot.level = level;
            slot.maxHp = VorlLib::BigInt(1'000'000);
            slot.currentHp = slot.maxHp;
        }
        game->Data().state.mergeGrid.DataChanged->Raise();
    }
};

TEST_F(HeadlessBattle, JelliesOnTheSpawnSlotsDefeatBotsAndEarnGold) {
    engine::LogCapture log;
    Start();
    PlaceJellies(3, 6);
    const VorlLib::BigInt goldBefore = PlayerData().currencies.gold;
    game->RunFor(60.0);

    BattleController* controller = Controller();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->Manager(), nullptr);
    EXPECT_GT(PlayerData().statistic.defeatedEnemies, 0);
    EXPECT_GT(PlayerData().currencies.gold, goldBefore);
    EXPECT_GT(PlayerData().battle.numCompletedEncounters, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    for (const std::string& text : log.Texts(engine::LogLevel::Warning)) {
        ADD_FAILURE() << text;
    }
}

}  // namespace
