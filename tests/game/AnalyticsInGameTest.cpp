/*
 * Plays a headless game twice over one temporary data folder and checks when analytics events
 * reach the disk. Each start gets a hook that builds the SDK against that same folder, and the
 * checks read the events back from the analytics file there, not from the running game. The first
 * run goes from no consent to consent and then quits; the second has to find the consent in the
 * save. GameData is reset between the two, so the second start cannot lean on the first run's
 * instance.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "game/HeadlessGame.h"
#include "platform/AnalyticsFile.h"
#include "platform/LocalNotificationService.h"
#include "platform/PyxoSdkBuilder.h"

namespace {

using Pyxoworks::AnalyticsFile;
using VorlApp::Application;
using VorlApp::HeadlessGame;

struct AnalyticsInGameTest : ::testing::Test {
    std::filesystem::path folder = engine::MakeTemporaryFolder("brume-analytics-game");
    VorlApp::RecordingNotificationService notifications;
    // The empty balancing data is said at each start; not this test's business.
    engine::LogCapture quiet;

    ~AnalyticsInGameTest() override {
        VorlApp::GameData::ResetInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::unique_ptr<HeadlessGame> StartGame() {
        VorlApp::HeadlessGameOptions options;
        options.dataFolder = folder;
        options.seed = 3;
        options.balancing = std::make_unique<VorlApp::Balancing>();
        options.notifications = &notifications;
        // The lambda keeps a pointer to the fixture and reads its folder when called, so the
        // fixture must outlive the game. The clock is a constant, which keeps the real time out of
        // the events.
        options.hooks.buildPyxoSdk = [this] {
            return Pyxoworks::PyxoSdkBuilder::Build(folder, AnalyticsFile::Mode::Synchronous, [] {
                return engine::TicksFromUnixSeconds(1'767'225'600);
            });
        };
        return std::make_unique<HeadlessGame>(std::move(options));
    }

    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const std::string& line : AnalyticsFile::ReadLines(folder)) {
            // With exceptions turned off, a broken line comes back as a discarded value: the test
            // fails showing that line, and the loop goes on with the rest.
            const auto json = nlohmann::ordered_json::parse(line, nullptr, false);
            EXPECT_FALSE(json.is_discarded()) << line;
            if (!json.is_discarded()) {
                events.push_back(json["event"].get<std::string>());
            }
        }
        return events;
    }
};

TEST_F(AnalyticsInGameTest, NothingIsWrittenBeforeConsentThenTheSessionStartsOncePerRun) {
    {
        std::unique_ptr<HeadlessGame> game = StartGame();
        ASSERT_TRUE(game->IsStarted());
        ASSERT_TRUE(game->Runner().RunUntil(
            [&] { return game->App().IsSceneLoaded("UIFirstStart"); }, 600));
        // The extra 120 frames give an early write time to show before the file is looked for.
        game->Run(120);
        EXPECT_FALSE(std::filesystem::exists(AnalyticsFile::FilePath(folder)))
            << "no analytics before the player accepts";
        const std::string id = game->Data().player.playerId;
        game->AcceptPrivacyPolicy();
        game->Run(10);
        EXPECT_EQ(Events(), (std::vector<std::string>{"SetGameUserId", "session_start"}));
        const auto first = nlohmann::ordered_json::parse(AnalyticsFile::ReadLines(folder).front());
        EXPECT_EQ(first["payload"]["gameUserId"], id);
        game->Quit();
    }
    VorlApp::GameData::ResetInstance();
    // The next start has the consent saved: a new session at once, added to the same file.
    std::unique_ptr<HeadlessGame> again = StartGame();
    again->Run(10);
    EXPECT_EQ(Events(), (std::vector<std::string>{"SetGameUserId", "session_start", "SetGameUserId",
                                                  "session_start"}));
}

}  // namespace
