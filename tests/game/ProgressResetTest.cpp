/*
 * Plays one headless game up to its battle, resets the progress there, and checks both what the
 * reset leaves on disk and what the next start shows. The fixture holds the save folder that the
 * two games share, so the second one starts from whatever the first wrote. GameData is a
 * process-wide instance and is reset between the games, so that the second cannot find the state
 * of the first in memory.
 */
#include <gtest/gtest.h>

#include "../support/FileText.h"
#include "app/Application.h"
#include "app/ApplicationRequests.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "core/UI.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "game/HeadlessGame.h"
#include "platform/LocalNotificationService.h"

namespace {

using VorlApp::Application;
using VorlApp::HeadlessGame;

struct ProgressResetTest : ::testing::Test {
    std::filesystem::path folder = engine::MakeTemporaryFolder("brume-progress-reset");
    VorlApp::RecordingNotificationService notifications;
    engine::LogCapture quiet;

    // The error code overload keeps a failed removal from throwing out of the destructor, which
    // would end the whole test run.
    ~ProgressResetTest() override {
        VorlApp::GameData::ResetInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::unique_ptr<HeadlessGame> StartGame() {
        VorlApp::HeadlessGameOptions options;
        options.dataFolder = folder;
        options.seed = 4;
        options.notifications = &notifications;
        return std::make_unique<HeadlessGame>(std::move(options));
    }
};

TEST_F(ProgressResetTest, TheOldSaveIsKeptAsideAndTheNextStartAsksForConsentAgain) {
    {
        std::unique_ptr<HeadlessGame> game = StartGame();
        ASSERT_TRUE(game->Runner().RunUntil(
            [&] {
                return game->App().IsSceneLoaded("UIFirstStart") &&
                       !game->Data().ui.loadingScreen->screenIsCovered;
            },
            600));
        game->AcceptPrivacyPolicy();
        ASSERT_TRUE(game->Runner().RunUntil(
            [&] { return game->App().IsSceneLoaded(Application::s_battleSceneName); }, 3000));
        // A recognisable marker: its digits are searched for in the saved text, and a lifetime
        // that falls below it shows that the reset has taken hold.
        game->Data().player.lifeTimeSeconds = 4242;
        game->App().HandleEvent(Application::EventTriggerSave{});
        game->Run(2);
        const std::string before = brume_test::ReadFileBytes(folder / "brume_save.json");
        ASSERT_NE(before.find("4242"), std::string::npos);

        game->App().HandleEvent(VorlApp::CheatsControllerRequests::ResetProgress{});
        ASSERT_TRUE(game->Runner().RunUntil(
            [&] { return game->Data().player.lifeTimeSeconds < 4242; }, 3000));
        // The run goes on into the battle without asking.
        ASSERT_TRUE(game->Runner().RunUntil(
            [&] { return game->App().IsSceneLoaded(Application::s_battleSceneName); }, 3000));
        EXPECT_FALSE(game->App().IsSceneLoaded("UIFirstStart"));
        EXPECT_EQ(brume_test::ReadFileBytes(folder / "brume_save_before_reset_1.json"), before);
        game->Quit();
    }
    // The inner scope has already destroyed the first game, so it no longer uses the data dropped
    // here.
    VorlApp::GameData::ResetInstance();
    std::unique_ptr<HeadlessGame> again = StartGame();
    EXPECT_TRUE(
        again->Runner().RunUntil([&] { return again->App().IsSceneLoaded("UIFirstStart"); }, 600));
    EXPECT_FALSE(again->Data().player.hasAcceptedPrivacyPolicy);
}

}  // namespace
