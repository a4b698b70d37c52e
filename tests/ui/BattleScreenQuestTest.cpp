/*
 * Plays one merge quest from a restart to its reward, in a single test. It writes a save with a
 * half-done quest, starts a headless game on it and attaches the battle screen. From there it
 * raises the merge statistic and runs frames, checking the drawn texts and the player's data at
 * each stage. The stages build on each other, so their order matters. The game lives in an inner
 * scope, so it is destroyed before the shared game data is reset and the folder removed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/DrawList.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "game/HeadlessGame.h"
#include "mergegrid/MergeGridController.h"
#include "platform/LocalNotificationService.h"
#include "support/FileText.h"
#include "ui/BattleScreen.h"

namespace VorlApp {
namespace {

namespace fs = std::filesystem;

// The shipped game restarted from the desktop fixture's grid in the middle of a merge quest,
// with the battle screen as the desktop game puts it: the quest the save names is on screen,
// counts on, completes and pays its boost to the fight.
TEST(BattleScreenQuest, ARestartedQuestShowsCompletesAndPaysItsBoostToTheFight) {
    const fs::path folder = engine::MakeTemporaryFolder("brume-battle-quest");
    nlohmann::json save = nlohmann::json::parse(brume_test::ReadFileBytes(
        fs::path(BRUME_TEST_FIXTURES) / "client" / "populated_grid.json"));
    // Assigning replaces the saved flags, leaving Quest as the one unlocked feature.
    save["unlockedFeatures"] = static_cast<int>(Player::UnlockedFeatures::Quest);
    save["statistic"]["numCardsMerged"] = 30;
    save["statistic"]["numCompletedQuests"] = 4;
    save["quest"]["activeQuestID"] = "Quest_Merge8";
    // Progress is the merge total less this starting count: 30 - 25 = 5 made, which leaves the 3
    // that the quest text must show.
    save["quest"]["questObjectives"]["currentMerges"] = 25;  // 5 of 8 made before the restart
    brume_test::WriteFileBytes(folder / "brume_save.json", save.dump(2));
    {
        // Declared before the game, which is given a pointer to it: locals are destroyed in
        // reverse order, so the service outlives the game.
        RecordingNotificationService notifications;
        HeadlessGameOptions options;
        options.dataFolder = folder;
        options.notifications = &notifications;
        HeadlessGame game(std::move(options));
        ASSERT_TRUE(game.IsStarted());
        engine::SceneManager& scenes = game.Runner().Scenes();
        ASSERT_TRUE(game.Runner().RunUntil(
            [&] { return game.App().IsSceneLoaded(Application::s_battleSceneName); }, 600));
        engine::Scene* battle = scenes.GetSceneByName(Application::s_battleSceneName);
        auto* grid = scenes.FindObjectOfType<MergeGridController>();
        ASSERT_NE(grid, nullptr);
        BattleScreen* screen =
            battle->CreateObject("BattleScreen")->AddComponent<BattleScreen>(game.Data(), *grid);
        screen->Canvas().SetScreenSize({540, 960});
        // Draws the canvas into a fresh list on each call, so it sees the current frame's state.
        // The whole text must match, not a part of it.
        auto shows = [&](const std::string& text) {
            engine::DrawList list;
            screen->Canvas().Draw(list);
            const auto& commands = list.Commands();
            return std::any_of(commands.begin(), commands.end(), [&](const auto& c) {
                return c.kind == engine::DrawKind::Text && c.text == text;
            });
        };

        game.Run(30);
        EXPECT_TRUE(shows("Merge 3 Jellys"));
        EXPECT_TRUE(screen->QuestWidget().IsShown());

        Player& player = game.Data().player;
        // Raises the total to 33, and 33 - 25 = 8 meets the goal without a merge on the grid.
        player.statistic.numCardsMerged += 3;
        game.Run(5);
        EXPECT_TRUE(shows("Quest complete!"));
        // The save starts at 4, so exactly 5 also shows that the quest was not counted twice.
        EXPECT_EQ(player.statistic.numCompletedQuests, 5);
        EXPECT_FLOAT_EQ(player.quest.activeQuestBoosts.jellyDamageMultiplier, 1.1f);
        game.Run(120);
        EXPECT_TRUE(shows("x 1.1")) << "the Jelly damage badge beside the fight";
        // The quest's own boost was checked soon after completion; this is the combined value,
        // read after the further 120 frames.
        EXPECT_FLOAT_EQ(player.compoundBoosts.jellyDamageMultiplier, 1.1f)
            << "the fight's Jelly damage carries the boost";
        game.Run(120);
        EXPECT_FALSE(screen->QuestWidget().IsShown()) << "the completed quest has gone";
    }
    GameData::ResetInstance();
    // With an error code passed in, remove_all reports a failure there instead of throwing, so a
    // leftover folder does not fail the test.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace VorlApp
