#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "game/HeadlessGame.h"
#include "sim/Simulation.h"
#include "sim/TutorialTally.h"

namespace {

using brume_sim::Simulation;

// A new player from an empty folder, led by the tutorials the whole way: the auto-player reads
// the advisor, opens the lit pages and presses what the pointer shows, and within a quarter of
// an hour every tutorial is passed, the game never stuck and never warning.
TEST(TutorialPlay, AFreshRunPassesAllSevenTutorialsWithoutAWarning) {
    const std::filesystem::path folder = engine::MakeTemporaryFolder("brume-tutorial-play");
    {
        engine::LogCapture log;
        brume_sim::SimulationSetup setup;
        setup.dataFolder = folder;
        setup.seed = 1;
        Simulation sim(std::move(setup));
        ASSERT_TRUE(sim.IsStarted());
        sim.Run(15 * Simulation::kFramesPerMinute);

        const brume_sim::SimSummary summary = sim.Summary(0.0);
        EXPECT_EQ(summary.tutorials.passed, brume_sim::TutorialTally::kTutorials)
            << summary.tutorials.NotPassedText();
        const VorlApp::Player& player = sim.Game().Data().player;
        EXPECT_EQ(static_cast<int32_t>(player.passedTutorials),
                  VorlApp::Player::kAllPassedTutorials);
        EXPECT_GT(summary.gestures.advisorTaps, 10);
        EXPECT_GT(player.mergeGrid.numCardsBought, 1);
        EXPECT_GE(player.statistic.numZapUsages,
                  sim.Game().Data().Balancing->Tutorials->NumberOfZaps);
        EXPECT_GT(player.battle.numPrestigeConverts, 0);
        // The summary's prestiges are the ones the game recorded, not the answers that asked
        // for one.
        EXPECT_EQ(summary.gestures.prestiges, player.battle.numPrestigeConverts);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u)
            << ::testing::PrintToString(log.Texts(engine::LogLevel::Warning));
        sim.Finish();
    }
    VorlApp::GameData::ResetInstance();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The tutorials-passed start: the same run with no guidance at all, as the older tools play.
TEST(TutorialPlay, ATutorialsPassedRunIsNeverGuided) {
    const std::filesystem::path folder = engine::MakeTemporaryFolder("brume-tutorial-passed");
    {
        brume_sim::SimulationSetup setup;
        setup.dataFolder = folder;
        setup.seed = 1;
        setup.tutorialsPassed = true;
        Simulation sim(std::move(setup));
        ASSERT_TRUE(sim.IsStarted());
        for (int i = 0; i < 3 * Simulation::kFramesPerMinute; ++i) {
            sim.Step();
            ASSERT_EQ(sim.Game().Data().state.tutorialData.tutorialSentence, nullptr) << i;
            ASSERT_FALSE(sim.Game().Data().state.tutorialData.pauseBattle) << i;
        }
        EXPECT_EQ(sim.Summary(0.0).gestures.advisorTaps, 0);
        sim.Finish();
    }
    VorlApp::GameData::ResetInstance();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
