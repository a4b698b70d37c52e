#include "sim/Simulation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "app/Application.h"
#include "core/GameData.h"
#include "core/SaveFormat.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "game/HeadlessGame.h"
#include "platform/DesktopNotificationService.h"

namespace {

using brume_sim::Simulation;
using brume_sim::SimulationSetup;
using VorlApp::Player;

struct SimulationTest : ::testing::Test {
    std::filesystem::path folder = engine::MakeTemporaryFolder("brume-sim-test");

    ~SimulationTest() override {
        VorlApp::GameData::ResetInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::unique_ptr<Simulation> Start(uint64_t seed) {
        SimulationSetup setup;
        // A player past the tutorials: these runs play the game without guidance.
        setup.tutorialsPassed = true;
        setup.dataFolder = folder;
        setup.seed = seed;
        return std::make_unique<Simulation>(std::move(setup));
    }

    Player ReadSave() const {
        std::ifstream in(folder / "brume_save.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Player player;
        const auto read = VorlApp::SaveFormat::Read(text.str(), player);
        EXPECT_EQ(read.status, VorlApp::SaveFormat::Status::Loaded) << read.error;
        return player;
    }
};

TEST_F(SimulationTest, TenMinutesFromAnEmptyFolderGiveConsentPlayTheGridAndEndWithAValidSave) {
    engine::LogCapture log;
    std::unique_ptr<Simulation> sim = Start(3);
    ASSERT_TRUE(sim->IsStarted());
    sim->Run(10 * Simulation::kFramesPerMinute);
    sim->Finish();

    EXPECT_EQ(sim->Frames(), 36000);
    EXPECT_DOUBLE_EQ(sim->GameSeconds(), 600.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(sim->Errors(), 0);
    EXPECT_EQ(sim->Player().Counts().consents, 1);
    EXPECT_EQ(sim->Player().GetState(), brume_sim::AutoPlayer::State::Playing);

    const Player saved = ReadSave();
    EXPECT_TRUE(saved.hasAcceptedPrivacyPolicy);
    EXPECT_GT(saved.mergeGrid.numCardsBought, 0);
    EXPECT_GT(saved.statistic.numCardsMerged, 0);
    // A buy or merge made on the run's last step was still waiting for the grid's next frame.
    using Gesture = brume_sim::AutoPlayer::Gesture;
    const Gesture last = sim->Player().StepGesture();
    EXPECT_EQ(saved.mergeGrid.numCardsBought + (last == Gesture::Buy ? 1 : 0),
              sim->Player().Counts().buys);
    EXPECT_EQ(saved.statistic.numCardsMerged + (last == Gesture::Merge ? 1 : 0),
              sim->Player().Counts().merges);
    // The battle pays its way: Bots fell for gold and the first stage was won for Bolts.
    EXPECT_GT(saved.statistic.defeatedEnemies, 0);
    EXPECT_GT(saved.statistic.totalGoldEarned, VorlLib::BigInt(0));
    EXPECT_GE(saved.battle.stage.stageIndex, 1);
    EXPECT_GT(saved.currencies.bolts, VorlLib::BigInt(0));
    // The virtual calendar: ten minutes after the fixed start, and the quit's save is the last.
    EXPECT_EQ(
        saved.timeStampOfLastSaveInSeconds,
        engine::SecondsFromTicks(engine::TicksFromUnixSeconds(Simulation::kStartUnixSeconds)) +
            600);
    EXPECT_FALSE(std::filesystem::exists(folder / "brume_tmp.json"));
    // An idle save every five seconds or so, and the one at quit.
    EXPECT_GE(sim->SavesWritten(), 110);
    EXPECT_EQ(VorlApp::DesktopNotificationService::ReadFile(folder).size(), 1u);

    // A sample at the start and after each minute, the last one the run's end.
    ASSERT_EQ(sim->Minutes().size(), 11u);
    EXPECT_DOUBLE_EQ(sim->Minutes().front().gameSeconds, 0.0);
    EXPECT_EQ(sim->Minutes().back(), sim->Sample());
    EXPECT_EQ(sim->Minutes().back().cardsBought, saved.mergeGrid.numCardsBought);
}

TEST_F(SimulationTest, ALaterRunOnTheSameFolderGoesOnFromItsSaveWithoutAskingForConsent) {
    std::string id;
    int merges = 0;
    {
        std::unique_ptr<Simulation> sim = Start(3);
        sim->Run(2 * Simulation::kFramesPerMinute);
        id = sim->Game().Data().player.playerId;
        merges = sim->Sample().merges;
    }
    std::unique_ptr<Simulation> sim = Start(4);
    EXPECT_EQ(sim->Game().Data().player.playerId, id);
    sim->Run(Simulation::kFramesPerMinute);
    EXPECT_EQ(sim->Player().Counts().consents, 0);
    EXPECT_TRUE(sim->Game().App().IsSceneLoaded(VorlApp::Application::s_battleSceneName));
    EXPECT_GE(sim->Sample().merges, merges);
}

TEST_F(SimulationTest, TimeAwayMovesTheCalendarWithoutFramesAndTheReturnOffersTheOfflineReward) {
    std::unique_ptr<Simulation> sim = Start(5);
    ASSERT_TRUE(sim->IsStarted());
    sim->Run(3 * Simulation::kFramesPerMinute);
    // The feature comes with a later player level; the rule of the return is what counts here.
    VorlApp::GameData& data = sim->Game().Data();
    data.player.unlockedFeatures = static_cast<Player::UnlockedFeatures>(
        static_cast<int32_t>(data.player.unlockedFeatures) |
        static_cast<int32_t>(Player::UnlockedFeatures::OfflineTimeRewards));
    const int64_t frames = sim->Frames();
    const int64_t before = sim->Game().Wall().Source().NowTicks();
    const int savesBefore = sim->SavesWritten();

    sim->Away(8 * 3600.0);

    EXPECT_EQ(sim->Frames(), frames);
    EXPECT_EQ(sim->Game().Wall().Source().NowTicks() - before,
              8LL * 3600 * engine::kTicksPerSecond);
    EXPECT_DOUBLE_EQ(sim->AwaySeconds(), 8 * 3600.0);
    EXPECT_EQ(sim->Log().Sessions(), 1);
    // Going to the background saved the game, as a phone's pause does.
    EXPECT_GT(sim->SavesWritten(), savesBefore);
    // Back at the front: the eight hours are priced and offered (or already taken).
    bool offered = false;
    for (int i = 0; i < 120 && !offered; ++i) {
        offered = data.ui.currentPopUp == VorlApp::UI::PopupID::TimeReward;
        sim->Step();
    }
    EXPECT_TRUE(offered);
    EXPECT_EQ(sim->Sample().session, 2);
    EXPECT_EQ(sim->Errors(), 0);
}

TEST_F(SimulationTest, ThePlayersMomentsFollowTheSeed) {
    auto moments = [&](uint64_t seed) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::create_directories(folder);
        std::unique_ptr<Simulation> sim = Start(seed);
        std::vector<int64_t> frames;
        while (sim->Frames() < Simulation::kFramesPerMinute) {
            sim->Step();
            if ((sim->Player().Flags() & brume_sim::AutoPlayer::Gestured) != 0) {
                frames.push_back(sim->Frames());
            }
        }
        return frames;
    };
    const std::vector<int64_t> first = moments(5);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(moments(5), first);
    EXPECT_NE(moments(6), first);
}

}  // namespace

namespace {

// The simulator gives the game every start-up service in a headless form: none is missing,
// the frame rate asked for is kept, and the run keeps the quality the game starts at.
TEST_F(SimulationTest, TheSimulatorGivesEveryStartupHook) {
    engine::LogCapture log;
    std::unique_ptr<Simulation> sim = Start(3);
    ASSERT_TRUE(sim->IsStarted());
    for (const std::string& error : log.Texts(engine::LogLevel::Error)) {
        EXPECT_EQ(error.find("start-up hook"), std::string::npos) << error;
    }
    EXPECT_EQ(sim->TargetFrameRate(), 60);
    EXPECT_EQ(sim->Game().Data().state.qualitySettings.quality,
              VorlApp::State::QualitySettings::Quality::Default);
}

}  // namespace
