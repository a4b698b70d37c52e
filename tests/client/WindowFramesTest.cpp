// The desktop game's frames without the window: the whole game driven by a real clock and a
// real calendar, both injected, on a machine that draws fewer pictures than the game has frames.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "core/SaveFormat.h"
#include "core/UI.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "game/HeadlessGame.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

struct WindowFramesTest : ::testing::Test {
    fs::path folder = engine::MakeTemporaryFolder("brume-window-frames");
    // 2026-12-25 00:18:00 UTC: the machine's calendar, moved on by the test as real time passes.
    static constexpr int64_t kStartSeconds = 1'798'157'880;
    engine::ManualWallClock calendar{engine::TicksFromUnixSeconds(kStartSeconds)};
    // The machine's monotonic clock, in seconds.
    static constexpr double kRealStart = 500.0;
    double realNow = kRealStart;
    engine::LogCapture quiet;

    ~WindowFramesTest() override {
        VorlApp::GameData::ResetInstance();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::unique_ptr<VorlApp::HeadlessGame> StartGame() {
        VorlApp::HeadlessGameOptions options;
        options.dataFolder = folder;
        options.seed = 3;
        options.wallClock = &calendar;
        options.startTicks = calendar.NowTicks();
        auto game = std::make_unique<VorlApp::HeadlessGame>(std::move(options));
        game->RunRealTime(realNow);
        return game;
    }

    // Real time passes, on the monotonic clock and the calendar alike.
    void Pass(double seconds) {
        realNow += seconds;
        calendar.SetTicks(engine::TicksFromUnixSeconds(kStartSeconds) +
                          std::llround((realNow - kRealStart) * engine::kTicksPerSecond));
    }
    // Real time passes as the window draws `picturesPerSecond` pictures a second.
    void Play(VorlApp::HeadlessGame& game, double seconds, int picturesPerSecond) {
        const int pictures = static_cast<int>(seconds * picturesPerSecond);
        for (int i = 0; i < pictures; ++i) {
            Pass(1.0 / picturesPerSecond);
            game.RunRealTime(realNow);
        }
    }

    VorlApp::Player ReadSave() const {
        VorlApp::Player player;
        VorlApp::SaveFormat::Read(ReadText(folder / "brume_save.json"), player);
        return player;
    }
};

// A machine that draws 36 pictures a second used to play 36 frames of 1/60 s a second (60 %
// speed) and date its saves by them, so the lag came back as offline time: 5 min 13 s away
// showed "Welcome back" with 13 min 55 s. Now the game keeps to real time and the popup shows
// exactly the time away.
TEST_F(WindowFramesTest, ASlowMachinePlaysInRealTimeAndTimeAwayIsTheRealAbsence) {
    std::string save = ReadText(fs::path(BRUME_TEST_FIXTURES) / "client" / "populated_grid.json");
    Replace(save, "\"unlockedFeatures\": 0", "\"unlockedFeatures\": 16");
    Replace(save, "\"timeStampOfLastSaveInSeconds\": 63900000000",
            "\"timeStampOfLastSaveInSeconds\": " +
                std::to_string(engine::SecondsFromTicks(calendar.NowTicks())));
    std::ofstream(folder / "brume_save.json", std::ios::binary) << save;

    {
        std::unique_ptr<VorlApp::HeadlessGame> game = StartGame();
        ASSERT_TRUE(game->IsStarted());
        Play(*game, 250.0, 36);
        // Game time is real time (to within the frame not yet due).
        EXPECT_NEAR(game->Runner().Clock().UnscaledTime(), 250.0, 1.0 / 60.0 + 1e-3);
        ASSERT_TRUE(game->Quit());
    }
    // The last save is dated by the calendar, not by the frames.
    EXPECT_EQ(ReadSave().timeStampOfLastSaveInSeconds,
              engine::SecondsFromTicks(engine::TicksFromUnixSeconds(kStartSeconds + 250)));

    Pass(5 * 60 + 13);
    std::unique_ptr<VorlApp::HeadlessGame> game = StartGame();
    ASSERT_TRUE(game->IsStarted());
    const VorlApp::UI& ui = game->Data().ui;
    for (int second = 0; second < 20 && ui.currentPopUp != VorlApp::UI::PopupID::TimeReward;
         ++second) {
        Play(*game, 1.0, 36);
    }
    ASSERT_EQ(ui.currentPopUp, VorlApp::UI::PopupID::TimeReward);
    EXPECT_EQ(ui.timeRewardOfflinePopupUIData.timeOfflineSeconds, 5 * 60 + 13);
}

}  // namespace
