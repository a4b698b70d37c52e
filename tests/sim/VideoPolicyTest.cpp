#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "sim/SimOptions.h"
#include "sim/Simulation.h"

namespace {

using brume_sim::ParseSimOptions;
using brume_sim::Simulation;
using brume_sim::SimulationSetup;

TEST(SimVideoPolicy, TheVideosOptionTakesNeverAlwaysOrAChance) {
    struct Case {
        std::vector<std::string> args;
        double chance;
        std::string error;
    } cases[] = {
        {{}, 0.5, ""},
        {{"--videos", "never"}, 0.0, ""},
        {{"--videos", "always"}, 1.0, ""},
        {{"--videos", "0.25"}, 0.25, ""},
        {{"--videos", "1"}, 1.0, ""},
        {{"--videos", "1.5"},
         0.5,
         "--videos needs 'never', 'always' or a chance in [0, 1] (got '1.5')"},
        {{"--videos", "-0.1"},
         0.5,
         "--videos needs 'never', 'always' or a chance in [0, 1] (got '-0.1')"},
        {{"--videos", "sometimes"},
         0.5,
         "--videos needs 'never', 'always' or a chance in [0, 1] (got 'sometimes')"},
        {{"--videos"}, 0.5, "--videos needs 'never', 'always' or a chance in [0, 1]"},
    };
    for (const Case& c : cases) {
        auto r = ParseSimOptions(c.args);
        EXPECT_EQ(r.error, c.error) << (c.args.size() > 1 ? c.args[1] : "none");
        if (r.ok()) {
            EXPECT_DOUBLE_EQ(r.options.videoChance, c.chance);
        }
    }
}

struct VideoRun {
    std::vector<std::pair<std::string, std::string>> lines;
    int watched = 0;
    int skipped = 0;
    double boostMinutes = 0.0;
    // Per prestige of the run: taken with the head start.
    std::vector<bool> prestigeHeadStarts;
};

VideoRun Play(uint64_t seed, double chance, int minutes) {
    const std::filesystem::path folder = engine::MakeTemporaryFolder("brume-sim-videos");
    VideoRun run;
    {
        SimulationSetup setup;
        // A player past the tutorials: these runs play the game without guidance.
        setup.tutorialsPassed = true;
        setup.dataFolder = folder;
        setup.seed = seed;
        setup.videoChance = chance;
        Simulation sim(std::move(setup));
        EXPECT_TRUE(sim.IsStarted());
        sim.Run(minutes * Simulation::kFramesPerMinute);
        sim.Finish();
        for (const auto& line : sim.Summary(0.0).Lines()) {
            if (!brume_sim::SimSummary::IsWallClockKey(line.first)) {
                run.lines.push_back(line);
            }
        }
        run.watched = sim.Videos().Watched();
        run.skipped = sim.Videos().Skipped();
        run.boostMinutes = sim.Videos().AdBoostMinutes();
    }
    VorlApp::GameData::ResetInstance();
    // The prestiges the game reported, before the folder goes.
    std::ifstream analytics(folder / "analytics.jsonl");
    for (std::string line; std::getline(analytics, line);) {
        if (line.find("\"event\":\"prestige\"") != std::string::npos) {
            run.prestigeHeadStarts.push_back(line.find("\"headstart\":true") != std::string::npos);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return run;
}

// The video policy draws from the run's seed: the same seed plays the same videos the same way.
TEST(SimVideoPolicy, AChanceOfVideosReplaysExactlyPerSeed) {
    const VideoRun first = Play(7, 0.5, 15);
    const VideoRun again = Play(7, 0.5, 15);
    EXPECT_EQ(first.lines, again.lines);
    EXPECT_GT(first.watched, 0);
    EXPECT_GT(first.skipped, 0);
    EXPECT_GT(first.boostMinutes, 0.0) << "the boosts page was used";

    const VideoRun never = Play(7, 0.0, 15);
    EXPECT_EQ(never.watched, 0);
    EXPECT_EQ(never.skipped, 0) << "a player who never watches is offered none";
    EXPECT_EQ(never.boostMinutes, 0.0);
}

// A player who lets most videos go still watches the head start asked for instead of the plain
// prestige: skipping it would decline the prestige, and the popup would be answered again and
// again for one prestige.
TEST(SimVideoPolicy, AHeadStartAskedForIsWatchedWhateverTheChance) {
    const VideoRun run = Play(3, 0.05, 40);
    ASSERT_FALSE(run.prestigeHeadStarts.empty());
    for (size_t i = 0; i < run.prestigeHeadStarts.size(); ++i) {
        EXPECT_TRUE(run.prestigeHeadStarts[i]) << "prestige " << i + 1;
    }
    EXPECT_GT(run.skipped, run.watched) << "the other videos keep their chance";
}

}  // namespace
