#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "game/HeadlessGame.h"
#include "sim/Simulation.h"

namespace {

using brume_sim::Simulation;

// The shipped game played by the auto-player: quests come, are done and pay boosts that the
// battle's figures carry.
TEST(QuestPlay, TheAutoPlayerCompletesQuestsAndTheirBoostsReachTheBattle) {
    const std::filesystem::path folder = engine::MakeTemporaryFolder("brume-quest-play");
    {
        engine::LogCapture log;
        brume_sim::SimulationSetup setup;
        // A player past the tutorials: these runs play the game without guidance.
        setup.tutorialsPassed = true;
        setup.dataFolder = folder;
        setup.seed = 1;
        Simulation sim(std::move(setup));
        ASSERT_TRUE(sim.IsStarted());
        sim.Run(15 * Simulation::kFramesPerMinute);

        const VorlApp::Player& player = sim.Game().Data().player;
        EXPECT_GE(player.statistic.numCompletedQuests, 5);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u)
            << ::testing::PrintToString(log.Texts(engine::LogLevel::Warning));
        const VorlApp::Player::Quest::QuestBoosts& quest = player.quest.activeQuestBoosts;
        EXPECT_GT(quest.zapMultiplier * quest.jellyDamageMultiplier * quest.goldPerCoinMultiplier,
                  1.0f)
            << "some boost was raised";
        // The battle's multipliers are the quest boosts (times the ad boost and the talent for
        // the gold).
        const VorlApp::Player::CompoundBoosts& battle = player.compoundBoosts;
        EXPECT_FLOAT_EQ(battle.zapDamageMultiplier, quest.zapMultiplier);
        EXPECT_FLOAT_EQ(battle.jellyDamageMultiplier, quest.jellyDamageMultiplier);
        EXPECT_GE(battle.goldPerCoinMultiplier, quest.goldPerCoinMultiplier);
        sim.Finish();
    }
    VorlApp::GameData::ResetInstance();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
