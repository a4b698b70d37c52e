/*
 * Starts a whole headless game at three simulated machine speeds and checks that the battle holds
 * off until the quality benchmark has finished. A stopwatch with a fixed reading is handed to the
 * quality manager through the start-up hook, so the level picked depends on the case and not on
 * the computer running the test. The result comes back through the quality settings in GameData,
 * which the test watches until the battle runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "battle/BattleController.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/SceneManager.h"
#include "game/HeadlessGame.h"
#include "presentation/QualityManager.h"

namespace {

using Quality = VorlApp::State::QualitySettings::Quality;

// Every frame takes the same time: a machine of a known speed.
class SteadyFrames final : public engine::Stopwatch {
public:
    explicit SteadyFrames(double ms) : _ms(ms) {}
    void Restart() override {}
    double ElapsedMilliseconds() const override { return _ms; }

private:
    double _ms;
};

// The battle asks for a benchmark when it opens its first stage, waits while it runs and then
// fights at the level it picked.
TEST(QualityBenchmarkGame, TheBattleWaitsForTheBenchmarkAndFightsAtTheLevelItPicked) {
    struct Case {
        double frameMs;
        Quality expected;
    };
    // At 12 ms a frame the machine makes about 83 frames a second, at 22 ms about 45 and at 30 ms
    // about 33, one case for each expected level.
    const Case cases[] = {{12.0, Quality::High}, {22.0, Quality::Middle}, {30.0, Quality::Low}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameMs);
        const std::filesystem::path folder = engine::MakeTemporaryFolder("brume-quality-game");
        {
            VorlApp::HeadlessGameOptions options;
            options.dataFolder = folder;
            options.seed = 5;
            options.hooks.initializeQuality = [ms = c.frameMs] {
                if (VorlApp::QualityManager* quality = VorlApp::QualityManager::Instance()) {
                    quality->Initialize(std::make_unique<SteadyFrames>(ms));
                }
            };
            VorlApp::HeadlessGame game(std::move(options));
            ASSERT_TRUE(game.IsStarted());
            ASSERT_TRUE(game.Runner().RunUntil(
                [&] {
                    return game.App().IsSceneLoaded("UIFirstStart") &&
                           !game.Data().ui.loadingScreen->screenIsCovered;
                },
                600));
            game.AcceptPrivacyPolicy();
            const auto& settings = game.Data().state.qualitySettings;
            bool sawBenchmark = false;
            bool foughtDuringIt = false;
            ASSERT_TRUE(game.Runner().RunUntil(
                [&] {
                    auto* battle =
                        game.Runner().Scenes().FindObjectOfType<VorlApp::BattleController>();
                    const bool fighting =
                        battle != nullptr &&
                        battle->GetState() == VorlApp::BattleController::State::RunBattle;
                    // Both flags are gathered on every check, since the benchmark is over by the
                    // time the wait ends. Seeing it at least once matters: a benchmark that never
                    // ran would also pass the check for fighting during it.
                    sawBenchmark = sawBenchmark || settings.isCalibrationRunning;
                    foughtDuringIt = foughtDuringIt || (fighting && settings.isCalibrationRunning);
                    return fighting;
                },
                1800));
            EXPECT_TRUE(sawBenchmark);
            EXPECT_FALSE(foughtDuringIt);
            EXPECT_FALSE(settings.isCalibrationRunning);
            EXPECT_EQ(settings.GetQuality(), c.expected);
        }
        // Both classes keep static state, so they are reset before the next case brings its own
        // frame time.
        VorlApp::QualityManager::ResetForTests();
        VorlApp::GameData::ResetInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

}  // namespace
