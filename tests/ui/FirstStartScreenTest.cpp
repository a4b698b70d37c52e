/*
 * Starts a headless game on an empty folder, waits for the consent scene, accepts through its
 * popup and checks that the flag reaches both the live player and the save file and that the
 * battle scene follows. The game lives in an inner block, so it is gone before the shared game
 * data is reset and the folder removed.
 */
#include "ui/FirstStartScreen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "core/SaveFormat.h"
#include "engine/DataFolder.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "game/HeadlessGame.h"
#include "platform/LocalNotificationService.h"
#include "ui/GDPRController.h"

namespace VorlApp {
namespace {

TEST(FirstStartScreen, AcceptingSavesTheConsentAndOpensTheBattle) {
    std::filesystem::path folder = engine::MakeTemporaryFolder("brume-first-start");
    // Declared outside the block because the game keeps a pointer to it through the options.
    RecordingNotificationService notifications;
    {
        HeadlessGameOptions options;
        options.dataFolder = folder;
        options.balancing = std::make_unique<Balancing>();
        options.notifications = &notifications;
        HeadlessGame game(std::move(options));
        engine::SceneManager& scenes = game.Runner().Scenes();
        ASSERT_TRUE(game.Runner().RunUntil(
            [&] { return scenes.GetSceneByName(Application::s_gdprSceneName) != nullptr; }, 600));
        // The consent lives in its scene: the screen and its controller come with it.
        engine::Scene* first = scenes.GetSceneByName(Application::s_gdprSceneName);
        engine::SceneObject* object = first->FindObject("FirstStartScreen");
        ASSERT_NE(object, nullptr);
        auto* screen = object->GetComponent<FirstStartScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(object->GetComponent<GDPRController>(), nullptr);
        // A frame passes with the screen up, so the flag is seen to stay false without an answer.
        game.Step();
        EXPECT_FALSE(game.Data().player.hasAcceptedPrivacyPolicy);
        // Closing changes nothing; accepting twice counts once.
        screen->Popup().Close();
        screen->Popup().Accept();
        screen->Popup().Accept();
        EXPECT_TRUE(game.Data().player.hasAcceptedPrivacyPolicy);
        ASSERT_TRUE(game.Runner().RunUntil(
            [&] { return scenes.GetSceneByName(Application::s_battleSceneName) != nullptr; }, 600));

        // The file is read while the game still runs: the consent has to be on disk by now and not
        // just after a shutdown.
        std::ifstream in(folder / "brume_save.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Player saved;
        SaveFormat::Read(text.str(), saved);
        EXPECT_TRUE(saved.hasAcceptedPrivacyPolicy);
    }
    GameData::ResetInstance();
    std::error_code ignored;
    // The overload with an error code does not throw when the removal fails.
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace VorlApp
