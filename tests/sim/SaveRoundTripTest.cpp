// The game's own saves, made by real play, read back without a warning and write back the same
// bytes; and the desktop game's last save says whether it reached the disk.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Application.h"
#include "core/GameData.h"
#include "core/SaveFile.h"
#include "core/SaveFormat.h"
#include "core/SaveWriter.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "game/HeadlessGame.h"
#include "sim/Simulation.h"
#include "support/FileText.h"

namespace {

namespace fs = std::filesystem;
using brume_sim::Simulation;
using brume_sim::SimulationSetup;
using VorlApp::GameData;
using VorlApp::SaveWriter;

struct SaveRoundTripTest : ::testing::Test {
    fs::path play = engine::MakeTemporaryFolder("brume-roundtrip-play");
    fs::path check = engine::MakeTemporaryFolder("brume-roundtrip-check");
    engine::ManualWallClock clock{engine::TicksFromUnixSeconds(Simulation::kStartUnixSeconds)};

    ~SaveRoundTripTest() override {
        GameData::ResetInstance();
        std::error_code ignored;
        fs::remove_all(play, ignored);
        fs::remove_all(check, ignored);
    }

    // The save as the game left it, loaded in a folder of its own and saved again: no line
    // above an info, the same bytes. Counts the negative set ids it carried.
    void ExpectRoundTrip(const std::string& text, int& negativeIds) {
        ASSERT_FALSE(text.empty());
        brume_test::WriteFileBytes(SaveFile(), text);
        engine::LogCapture log;
        std::unique_ptr<GameData> loaded = GameData::LoadFromJSON(check, clock);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u)
            << log.Texts(engine::LogLevel::Warning).front();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        SaveWriter writer(check);
        ASSERT_EQ(writer.Save(loaded->player), SaveWriter::Result::Written);
        EXPECT_EQ(brume_test::ReadFileBytes(SaveFile()), text) << "written back byte for byte";
        for (int32_t id : loaded->player.battle.stage.playedSets) {
            negativeIds += id < 0 ? 1 : 0;
        }
    }
    fs::path SaveFile() const { return VorlApp::SaveFile::TargetPath(check); }
};

// Each seed plays a third of a game hour (together one hour; as separate tests they run side by
// side), its save checked every few game minutes and at the quit; then a later run resumes
// from the last save without a single warning and with the played sets as they were.
class SaveRoundTripBySeed : public SaveRoundTripTest,
                            public ::testing::WithParamInterface<uint64_t> {};

TEST_P(SaveRoundTripBySeed, SavesMadeByPlayReadBackWithoutAWarningAndWriteBackTheSameBytes) {
    constexpr int kMinutes = 20;
    constexpr int kMinutesBetweenChecks = 4;
    int negativeIds = 0;
    {
        std::vector<std::string> problems;
        SimulationSetup setup;
        setup.dataFolder = play;
        setup.seed = GetParam();
        setup.onProblem = [&problems](const engine::LogRecord& r) { problems.push_back(r.text); };
        Simulation sim(std::move(setup));
        ASSERT_TRUE(sim.IsStarted());
        for (int minute = 0; minute < kMinutes; minute += kMinutesBetweenChecks) {
            sim.Run(kMinutesBetweenChecks * Simulation::kFramesPerMinute);
            ExpectRoundTrip(brume_test::ReadFileBytes(VorlApp::SaveFile::TargetPath(play)),
                            negativeIds);
        }
        sim.Finish();
        ExpectRoundTrip(brume_test::ReadFileBytes(VorlApp::SaveFile::TargetPath(play)),
                        negativeIds);
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    EXPECT_GT(negativeIds, 0) << "no save held a negative set id: the run proves nothing";

    std::vector<std::string> problems;
    SimulationSetup setup;
    setup.dataFolder = play;
    setup.seed = GetParam() + 100;
    setup.onProblem = [&problems](const engine::LogRecord& r) { problems.push_back(r.text); };
    const std::string before = brume_test::ReadFileBytes(VorlApp::SaveFile::TargetPath(play));
    Simulation resumed(std::move(setup));
    EXPECT_TRUE(problems.empty()) << problems.front();
    VorlApp::Player expected;
    ASSERT_EQ(VorlApp::SaveFormat::Read(before, expected).status,
              VorlApp::SaveFormat::Status::Loaded);
    EXPECT_EQ(resumed.Game().Data().player.battle.stage.playedSets,
              expected.battle.stage.playedSets);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SaveRoundTripBySeed, ::testing::Values(1u, 2u, 3u));

// The desktop game writes on its writer thread; its quit waits for it and tells whether the
// player's last progress is on disk (the program's exit status depends on it).
TEST(SaveOnQuit, TheDesktopGamesLastSaveSaysWhetherItReachedTheDisk) {
    struct Case {
        const char* name;
        bool removeFolder;
        SaveWriter::Result expected;
    } cases[] = {
        {"folder in place", false, SaveWriter::Result::Written},
        {"folder gone before the quit", true, SaveWriter::Result::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = engine::MakeTemporaryFolder("brume-quit");
        engine::LogCapture log;
        {
            VorlApp::HeadlessGameOptions options;
            // A player past the tutorials: these tests look at the game without guidance.
            options.tutorialsPassed = true;
            options.dataFolder = folder;
            options.seed = 5;
            options.saveInBackground = true;
            VorlApp::HeadlessGame game(std::move(options));
            ASSERT_TRUE(game.IsStarted());
            game.AcceptPrivacyPolicy();
            game.RunFor(20.0);
            EXPECT_FALSE(game.App().FinalSaveResult().has_value());
            if (c.removeFolder) {
                fs::remove_all(folder);
            }
            game.Data().player.lifeTimeSeconds += 1000;
            game.Quit();
            EXPECT_EQ(game.App().FinalSaveResult(), c.expected);
            if (c.expected == SaveWriter::Result::Written) {
                EXPECT_EQ(brume_test::ReadFileBytes(VorlApp::SaveFile::TargetPath(folder)),
                          VorlApp::SaveFormat::Write(game.Data().player));
            }
        }
        GameData::ResetInstance();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}

}  // namespace
