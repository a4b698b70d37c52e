#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/Application.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "game/HeadlessGame.h"
#include "mergegrid/MergeGridController.h"
#include "platform/LocalNotificationService.h"
#include "support/FileText.h"
#include "ui/BattleScreen.h"

namespace VorlApp {

// The shipped game on a saved grid (the desktop fixture's, unless a test gives its own save),
// with the battle screen in the battle scene and the pointer on its canvas, as the desktop game
// puts them. Each test plays in a fresh temporary folder.
class BattleScreenFixture : public ::testing::Test {
protected:
    explicit BattleScreenFixture(const char* folderName)
        : folder(engine::MakeTemporaryFolder(folderName)) {}

    // The desktop fixture's save, for a test that starts from a changed copy of it.
    static std::string FixtureSave() {
        return brume_test::ReadFileBytes(std::filesystem::path(BRUME_TEST_FIXTURES) / "client" /
                                         "populated_grid.json");
    }

    // Starts the game on `save` and puts the battle screen up once the battle scene is loaded.
    void StartOn(const std::string& save) {
        brume_test::WriteFileBytes(folder / "brume_save.json", save);
        HeadlessGameOptions options;
        // A player past the tutorials: these tests look at the game without guidance.
        options.tutorialsPassed = true;
        options.dataFolder = folder;
        options.notifications = &notifications;
        game = std::make_unique<HeadlessGame>(std::move(options));
        ASSERT_TRUE(game->IsStarted());
        engine::SceneManager& scenes = game->Runner().Scenes();
        ASSERT_TRUE(game->Runner().RunUntil(
            [&] { return game->App().IsSceneLoaded(Application::s_battleSceneName); }, 600));
        engine::Scene* battle = scenes.GetSceneByName(Application::s_battleSceneName);
        auto* grid = scenes.FindObjectOfType<MergeGridController>();
        ASSERT_NE(grid, nullptr);
        screen =
            battle->CreateObject("BattleScreen")->AddComponent<BattleScreen>(game->Data(), *grid);
        screen->Canvas().SetScreenSize({540, 960});
        events.AddCanvas(&screen->Canvas());
    }

    void TearDown() override {
        game.reset();
        GameData::ResetInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    RecordingNotificationService notifications;
    std::unique_ptr<HeadlessGame> game;
    BattleScreen* screen = nullptr;
    engine::ui::EventSystem events;
};

}  // namespace VorlApp
