/*
 * Runs whole games without a window and checks the application's path from start to exit: consent,
 * loading cover, battle scene, idle saves and the save on quitting. The tests step the game frame
 * by frame or until a condition holds within a frame limit, then look at the application state,
 * the loaded scenes or the save on disk. Starts within one test share a temporary folder, which is
 * how a later start meets the player an earlier one saved. Two more tests cover the merge grid on
 * the built-in balancing and the shared routine runner.
 */
#include "game/HeadlessGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Application.h"
#include "app/RoutineRunner.h"
#include "balancing/Balancing.h"
#include "balancing/MergeGridBalancing.h"
#include "core/GameData.h"
#include "core/SaveFormat.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "game/SceneBuilders.h"
#include "mergegrid/MergeGridController.h"
#include "platform/LocalNotificationService.h"

namespace {

using VorlApp::Application;
using VorlApp::HeadlessGame;
using VorlApp::Player;

using SaveFormatStatus = VorlApp::SaveFormat::Status;

struct HeadlessGameTest : ::testing::Test {
    std::filesystem::path folder = engine::MakeTemporaryFolder("brume-headless-test");
    VorlApp::RecordingNotificationService notifications;

    // The GameData instance outlives a single game, so it is dropped here to keep one test's
    // player out of the next. The error code overload keeps a failed removal from throwing out of
    // the destructor.
    ~HeadlessGameTest() override {
        VorlApp::GameData::ResetInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Each call uses the same folder and seed, so a second call in a test is a later start of the
    // same installation. The options only point at the notification recorder; the fixture owns it,
    // and it must outlive the game.
    std::unique_ptr<HeadlessGame> StartGame() {
        VorlApp::HeadlessGameOptions options;
        options.dataFolder = folder;
        options.seed = 11;
        options.balancing = std::make_unique<VorlApp::Balancing>();
        options.notifications = &notifications;
        return std::make_unique<HeadlessGame>(std::move(options));
    }

    // What the next start will read.
    Player ReadSave(SaveFormatStatus* status = nullptr) const {
        // Reads the file from disk instead of asking the game, so only what was really saved
        // counts. Binary mode hands the bytes to the reader unchanged.
        std::ifstream in(folder / "brume_save.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Player player;
        const auto read = VorlApp::SaveFormat::Read(text.str(), player);
        if (status != nullptr) {
            *status = read.status;
        }
        return player;
    }
};

TEST_F(HeadlessGameTest, FirstRunGoesThroughConsentIntoTheBattleSavesWhileIdleAndExitsWithASave) {
    std::unique_ptr<HeadlessGame> game = StartGame();
    ASSERT_TRUE(game->IsStarted());
    Application& app = game->App();
    const std::string id = game->Data().player.playerId;

    bool sawConsentLoading = false;
    ASSERT_TRUE(game->Runner().RunUntil(
        [&] {
            // The consent loading state has passed by the time the wait ends, so the condition
            // also notes whether it was ever seen.
            sawConsentLoading |= app.GetState() == Application::State::LoadingGDPR;
            return app.GetState() == Application::State::Idle && app.IsSceneLoaded("UIFirstStart");
        },
        600));
    EXPECT_TRUE(sawConsentLoading);
    // The cover goes once the consent screen is up.
    ASSERT_TRUE(game->Runner().RunUntil(
        [&] { return !game->Data().ui.loadingScreen->screenIsCovered; }, 120));

    game->AcceptPrivacyPolicy();
    ASSERT_TRUE(game->Runner().RunUntil(
        [&] {
            return app.GetState() == Application::State::Idle && app.IsSceneLoaded("GrubbBattle");
        },
        600));
    EXPECT_FALSE(app.IsSceneLoaded("UIFirstStart"));
    EXPECT_EQ(game->Runner().Scenes().GetSceneByName("UIFirstStart"), nullptr);
    EXPECT_TRUE(ReadSave().hasAcceptedPrivacyPolicy);

    // 17.5 idle seconds hold three idle saves, each a little over 5 s apart.
    {
        // The capture lives only in this block, so saves made before it or by the later quit are
        // not counted.
        engine::LogCapture log;
        // Three saves need a little over 15 s and a fourth would need a little over 20 s, so 17.5
        // s sits clear of both limits.
        game->RunFor(17.5);
        const std::string saved =
            "GameData.Save > saved game state to '" + (folder / "brume_save.json").string() + "'.";
        size_t saves = 0;
        for (const std::string& text : log.Texts(engine::LogLevel::Info)) {
            saves += text == saved ? 1 : 0;
        }
        EXPECT_EQ(saves, 3u);
    }

    // Taken before the quit, because the save written on the way out must carry this very second.
    const int64_t quitSeconds = game->Runner().Wall().NowSeconds();
    game->Quit();
    game.reset();

    // Starts at a failing value, so Loaded can only come from the read itself.
    SaveFormatStatus status = SaveFormatStatus::Malformed;
    const Player saved = ReadSave(&status);
    EXPECT_EQ(status, SaveFormatStatus::Loaded);
    EXPECT_EQ(saved.version, Player::kCurrentVersion);
    EXPECT_EQ(saved.playerId, id);
    EXPECT_TRUE(saved.hasAcceptedPrivacyPolicy);
    EXPECT_EQ(saved.timeStampOfLastSaveInSeconds, quitSeconds);
    EXPECT_EQ(notifications.scheduled.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "brume_tmp.json"));
}

TEST_F(HeadlessGameTest, SecondRunKeepsThePlayerAndGoesStraightToTheBattle) {
    std::string id;
    {
        // This game goes out of scope with no call to Quit and no reset of GameData; the next
        // start must still come up with the same player.
        std::unique_ptr<HeadlessGame> game = StartGame();
        id = game->Data().player.playerId;
        game->Run(60);
        game->AcceptPrivacyPolicy();
        game->Run(120);
    }
    std::unique_ptr<HeadlessGame> game = StartGame();
    EXPECT_EQ(game->Data().player.playerId, id);
    bool sawConsent = false;
    ASSERT_TRUE(game->Runner().RunUntil(
        [&] {
            sawConsent |= game->App().IsSceneLoaded("UIFirstStart");
            return game->App().IsSceneLoaded("GrubbBattle");
        },
        600));
    EXPECT_FALSE(sawConsent);
}

// A later start at 60 fps with the real cover: frame 1 asks for the cover;
// the loader opens "Main" (frames 1-3) and "UILoadingScreen" (4-6), whose cover
// animates from frame 6 and covers the screen in frame 20; frame 21 swaps in
// the battle, open in frame 23; frame 24 releases the cover, which is still
// wanted for 3 more frames and then takes 15 frames to go (hidden in frame 42).
TEST_F(HeadlessGameTest, LaterStartShowsAndHidesTheCoverOnExactFrames) {
    {
        std::unique_ptr<HeadlessGame> game = StartGame();
        // Consent is put straight into the player and saved without running a frame, so the start
        // measured below skips the consent screen.
        game->Data().player.hasAcceptedPrivacyPolicy = true;
        game->App().WriteSaveGame();
    }
    std::unique_ptr<HeadlessGame> game = StartGame();
    const VorlApp::UI::LoadingScreen& cover = *game->Data().ui.loadingScreen;
    // Each of these holds the first frame its event was seen in, with -1 for not yet. Later events
    // count only after earlier ones: an Idle state before the swap is ignored, and "hidden" needs
    // the cover to have been up, since it is not covering at the start either.
    int covered = -1;
    int swapped = -1;
    int idle = -1;
    int unwanted = -1;
    int hidden = -1;
    for (int frame = 1; frame <= 60; ++frame) {
        game->Step();
        const Application::State state = game->App().GetState();
        if (covered < 0 && cover.screenIsCovered) {
            covered = frame;
        }
        if (swapped < 0 && state == Application::State::Loading) {
            swapped = frame;
        }
        if (idle < 0 && swapped > 0 && state == Application::State::Idle) {
            idle = frame;
        }
        if (unwanted < 0 && idle > 0 && !cover.shouldBeVisible) {
            unwanted = frame;
        }
        if (hidden < 0 && covered > 0 && !cover.screenIsCovered) {
            hidden = frame;
        }
    }
    EXPECT_EQ(covered, 20);
    EXPECT_EQ(swapped, 21);
    EXPECT_EQ(idle, 24);
    // The release comes in frame 24 and the cover stays wanted through frames 25, 26 and 27, so 28
    // is the first frame without it. Counting 28 as the first of the 15 closing frames gives 42 as
    // the last.
    EXPECT_EQ(unwanted, 28);
    EXPECT_EQ(hidden, 42);
    EXPECT_TRUE(game->App().IsSceneLoaded("GrubbBattle"));
}

TEST_F(HeadlessGameTest, TheBattleSceneOpensTheMergeGridOnTheShippedData) {
    VorlApp::HeadlessGameOptions options;
    options.dataFolder = folder;
    options.notifications = &notifications;
    HeadlessGame game(std::move(options));  // balancing from the built-in resources
    ASSERT_TRUE(game.IsStarted());
    game.AcceptPrivacyPolicy();
    ASSERT_TRUE(game.Runner().RunUntil(
        [&] { return game.App().IsSceneLoaded(Application::s_battleSceneName); }, 600));

    auto* grid = game.Runner().Scenes().FindObjectOfType<VorlApp::MergeGridController>();
    ASSERT_NE(grid, nullptr);
    // A loaded scene does not yet mean a running grid, so a few more frames are allowed before its
    // slots are counted.
    ASSERT_TRUE(game.Runner().RunUntil([&] { return grid->IsRunning(); }, 10));
    const VorlApp::MergeGridBalancing& balancing = *game.Data().Balancing->MergeGrid;
    EXPECT_EQ(game.Data().state.mergeGrid.slots.size(),
              static_cast<size_t>(balancing.MaxSpawnSlots + balancing.MaxRegularSlots));
    // Its talents are bound by name, so a bought talent reaches the grid.
    EXPECT_NE(grid->CardCostMultiplierTalent, nullptr);
    EXPECT_NE(grid->UnitMaxHpMultiplierTalent, nullptr);
}

// The sounds' delayed calls go through the shared routine runner: in a running
// game it is made on first use and stepped by the frames, in every game of
// the process.
TEST_F(HeadlessGameTest, TheSharedRoutineRunnerIsSteppedByTheGamesFrames) {
    // The second pass shows that the runner still gets stepped after the game that first used it
    // is gone.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("game " + std::to_string(run + 1));
        std::unique_ptr<HeadlessGame> game = StartGame();
        int calls = 0;
        const VorlLib::RoutineRunner::Handle handle = VorlLib::RoutineRunner::Delayed(
            0.5f, [&] { ++calls; }, true);
        EXPECT_TRUE(handle.IsRunning());
        // One second is twice the delay, so the call is due well inside it, and a repeated call
        // would raise the count above 1.
        game->RunFor(1.0);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(handle.IsRunning());
    }
}

}  // namespace
