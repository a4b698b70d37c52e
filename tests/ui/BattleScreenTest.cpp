#include "ui/BattleScreen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Application.h"
#include "app/HeadlessGame.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/DrawList.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "mergegrid/MergeGridController.h"
#include "mergegrid/MergeGridView.h"
#include "platform/LocalNotificationService.h"
#include "presentation/BattleAreaView.h"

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
    engine::Random viewRandom(5);
    {
        HeadlessGameOptions options;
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
        auto* screen = battle->CreateObject("BattleScreen")
                           ->AddComponent<BattleScreen>(game.Data(), viewRandom, grid);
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

}  // namespace
}  // namespace VorlApp
