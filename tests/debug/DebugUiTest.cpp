/*
 * Drives the debug panel's speed slider and camera button inside a headless game. The fixture runs
 * a game to its battle scene and finds the panel; the tests then call the panel's handlers
 * directly, as the widgets would. A speed change has to reach three places: the slider's value,
 * its label and the battle state, from which the running game takes up its time scale.
 */
#include "debug/DebugUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/SceneManager.h"
#include "game/HeadlessGame.h"
#include "platform/LocalNotificationService.h"

namespace {

using VorlApp::Application;
using VorlApp::DebugUi;
using VorlApp::HeadlessGame;

struct DebugUiTest : ::testing::Test {
    std::filesystem::path folder = engine::MakeTemporaryFolder("brume-debug-ui");
    VorlApp::RecordingNotificationService notifications;
    std::unique_ptr<HeadlessGame> game;
    // Borrowed from the game's scenes, so it is dangling once game is reset.
    DebugUi* debug = nullptr;

    void SetUp() override {
        VorlApp::HeadlessGameOptions options;
        options.dataFolder = folder;
        options.seed = 6;
        options.notifications = &notifications;
        game = std::make_unique<HeadlessGame>(std::move(options));
        game->AcceptPrivacyPolicy();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use debug
        // without a null check.
        ASSERT_TRUE(game->Runner().RunUntil(
            [&] { return game->App().IsSceneLoaded(Application::s_battleSceneName); }, 3000));
        game->Run(2);
        debug = game->Runner().Scenes().FindObjectOfType<DebugUi>(true);
        ASSERT_NE(debug, nullptr);
        ASSERT_TRUE(debug->IsStarted());
    }
    ~DebugUiTest() override {
        // The game is destroyed before the shared data instance and before the folder it was
        // started with.
        game.reset();
        VorlApp::GameData::ResetInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

TEST_F(DebugUiTest, AtStartTheSliderShowsTheBattlesSpeedAndTheLiveCamera) {
    EXPECT_EQ(debug->GameSpeedSlider.value, 1.0f);
    EXPECT_EQ(debug->GameSpeedText, "Game Speed x1.00");
    EXPECT_EQ(debug->CameraTypeText, "BattleCam");
}

TEST_F(DebugUiTest, TheSpeedSnapsToOneNearOneAndReachesTheBattle) {
    struct Case {
        float moved;
        float speed;
        const char* text;
    };
    const Case cases[] = {
        {1.05f, 1.0f, "Game Speed x1.00"},
        {0.91f, 1.0f, "Game Speed x1.00"},
        {1.09f, 1.0f, "Game Speed x1.00"},
        // The snap is strictly between 0.9 and 1.1.
        {0.9f, 0.9f, "Game Speed x0.90"},
        {1.1f, 1.1f, "Game Speed x1.10"},
        {2.5f, 2.5f, "Game Speed x2.50"},
        {0.0f, 0.0f, "Game Speed x0.00"},
        // Outside the slider's range, or no number at all.
        {50.0f, 10.0f, "Game Speed x10.00"},
        {-3.0f, 0.0f, "Game Speed x0.00"},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, "Game Speed x1.00"},
    };
    // The cases run on one panel without a reset between them, so each result must depend on the
    // moved value alone. The NaN row cannot pass by accident, because NaN compares unequal to
    // everything, itself included.
    for (const Case& c : cases) {
        debug->OnGameSpeedSliderChanged(c.moved);
        EXPECT_EQ(debug->GameSpeedSlider.value, c.speed) << c.moved;
        EXPECT_EQ(debug->GameSpeedText, c.text) << c.moved;
        EXPECT_EQ(game->Data().state.battle.gameSpeed, c.speed) << c.moved;
    }
}

TEST_F(DebugUiTest, TheCameraButtonCyclesTheDebugCameras) {
    // The panel starts at BattleCam, so the third press comes full circle and the fourth shows
    // that the cycle repeats.
    for (const char* name : {"OverviewCam", "CloseUpCam", "BattleCam", "OverviewCam"}) {
        debug->OnCameraButton();
        EXPECT_EQ(debug->CameraTypeText, name);
    }
}

TEST_F(DebugUiTest, TheGameSpeedMakesTheBattleRunFaster) {
    debug->OnGameSpeedSliderChanged(3.0f);
    // The battle eases its time scale towards the speed asked for.
    game->Run(600);
    // The time scale approaches 3 gradually, hence the 600 frames and the tolerance of 0.01.
    EXPECT_NEAR(game->Runner().Clock().TimeScale(), 3.0f, 0.01f);
}

}  // namespace
