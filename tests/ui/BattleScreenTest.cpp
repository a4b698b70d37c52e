#include "ui/BattleScreen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Application.h"
#include "art/BattleAreaView.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/DrawList.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "game/HeadlessGame.h"
#include "mergegrid/MergeGridController.h"
#include "mergegrid/MergeGridSlot.h"
#include "mergegrid/MergeGridView.h"
#include "platform/LocalNotificationService.h"

namespace VorlApp {
namespace {

// The shipped game started on a saved grid, with the battle screen put into the battle scene
// the way the desktop game does it.
TEST(BattleScreen, ShowsTheSavedGridTheStageAndTheGoldOfTheScenesOwnController) {
    namespace fs = std::filesystem;
    fs::path folder = engine::MakeTemporaryFolder("brume-battle-screen");
    fs::copy_file(fs::path(BRUME_TEST_FIXTURES) / "client" / "populated_grid.json",
                  folder / "brume_save.json");
    RecordingNotificationService notifications;
    {
        HeadlessGameOptions options;
        // A player past the tutorials: these tests look at the game without guidance.
        options.tutorialsPassed = true;
        options.dataFolder = folder;
        options.notifications = &notifications;
        HeadlessGame game(std::move(options));
        ASSERT_TRUE(game.IsStarted());
        engine::SceneManager& scenes = game.Runner().Scenes();
        ASSERT_TRUE(game.Runner().RunUntil(
            [&] { return scenes.GetSceneByName(Application::s_battleSceneName) != nullptr; }, 600));
        engine::Scene* battle = scenes.GetSceneByName(Application::s_battleSceneName);
        MergeGridController* grid = nullptr;
        for (const auto& root : battle->RootObjects()) {
            if (grid == nullptr) {
                grid = root->GetComponentInChildren<MergeGridController>(true);
            }
        }
        ASSERT_NE(grid, nullptr);
        auto* screen =
            battle->CreateObject("BattleScreen")->AddComponent<BattleScreen>(game.Data(), *grid);
        game.Run(3);

        EXPECT_EQ(&screen->Grid(), grid);
        const Balancing& balancing = *game.Data().Balancing;
        ASSERT_TRUE(screen->GridView().IsBuilt());
        EXPECT_EQ(screen->GridView().Slots().size(), grid->Links().size());
        EXPECT_EQ(screen->Gold().Shown(), game.Data().player.currencies.gold.ToString());
        ASSERT_NE(screen->BattleArea(), nullptr);
        // Three Jellies stand on the fixture's spawn slots; the scenery is stage 2's.
        EXPECT_EQ(screen->BattleArea()->jellies.size(), 3u);
        EXPECT_EQ(screen->BattleArea()->environment,
                  StageBalancing::GetStageEnvironmentAttributes(*balancing.Stages, 1)->Environment);

        engine::DrawList list;
        screen->Canvas().SetScreenSize({540, 960});
        screen->Canvas().Draw(list);
        size_t texts = 0;
        for (const engine::DrawCommand& c : list.Commands()) {
            texts += c.kind == engine::DrawKind::Text ? 1 : 0;
        }
        EXPECT_GT(list.Commands().size(), 300u);
        EXPECT_GT(texts, 8u);
    }
    GameData::ResetInstance();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// A tap in the middle of a ready buy card (on the gift, not only on its price tag), through the
// pointer as the window delivers it, buys the card.
TEST(BattleScreen, AClickOnAReadyBuyButtonBuysTheCard) {
    namespace fs = std::filesystem;
    fs::path folder = engine::MakeTemporaryFolder("brume-battle-buy");
    RecordingNotificationService notifications;
    {
        HeadlessGameOptions options;
        // A player past the tutorials: these tests look at the game without guidance.
        options.tutorialsPassed = true;
        options.dataFolder = folder;
        options.notifications = &notifications;
        HeadlessGame game(std::move(options));
        ASSERT_TRUE(game.IsStarted());
        game.AcceptPrivacyPolicy();
        engine::SceneManager& scenes = game.Runner().Scenes();
        ASSERT_TRUE(game.Runner().RunUntil(
            [&] { return game.App().IsSceneLoaded(Application::s_battleSceneName); }, 600));
        engine::Scene* battle = scenes.GetSceneByName(Application::s_battleSceneName);
        auto* grid = scenes.FindObjectOfType<MergeGridController>();
        ASSERT_NE(grid, nullptr);
        auto* screen =
            battle->CreateObject("BattleScreen")->AddComponent<BattleScreen>(game.Data(), *grid);
        engine::ui::EventSystem events;
        events.AddCanvas(&screen->Canvas());
        screen->Canvas().SetScreenSize({540, 960});
        game.Run(120);

        MergeGridSlot* buy = nullptr;
        for (const auto& slot : screen->GridView().Slots()) {
            // A ready one: a player past the grid tutorial finds new cards anywhere on the grid,
            // so the first in slot order may still be counting down.
            if (slot->SlotData() != nullptr && slot->SlotData()->saved != nullptr &&
                slot->SlotData()->saved->content == Player::MergeGrid::ContentType::BuyButton &&
                slot->SlotData()->saved->countdownTime >=
                    slot->SlotData()->saved->countdownDuration) {
                buy = slot.get();
                break;
            }
        }
        ASSERT_NE(buy, nullptr);
        const VorlLib::BigInt goldBefore = game.Data().player.currencies.gold;
        const engine::ui::Vec2 at = buy->View()->WorldRect().Center();
        events.PointerDown(0, at);
        game.Run(2);
        events.PointerUp(0, at);
        game.Run(2);
        EXPECT_LT(game.Data().player.currencies.gold, goldBefore);
        EXPECT_EQ(buy->SlotData()->saved->content, Player::MergeGrid::ContentType::Jelly);
    }
    GameData::ResetInstance();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace VorlApp
