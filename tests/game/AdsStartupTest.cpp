#include "game/AdsStartup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/SceneManager.h"
#include "game/HeadlessGame.h"
#include "platform/AdManager.h"
#include "platform/LocalNotificationService.h"

namespace {

using VorlApp::AdManager;
using VorlApp::HeadlessGame;

struct AdsStartupTest : ::testing::Test {
    std::filesystem::path folder = engine::MakeTemporaryFolder("brume-ads-startup");
    VorlApp::RecordingNotificationService notifications;

    ~AdsStartupTest() override {
        VorlApp::GameData::ResetInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::unique_ptr<HeadlessGame> Start() {
        VorlApp::HeadlessGameOptions options;
        options.dataFolder = folder;
        options.notifications = &notifications;
        return std::make_unique<HeadlessGame>(std::move(options));
    }
    static AdManager* Ads(HeadlessGame& game) {
        return game.Runner().Scenes().FindObjectOfType<AdManager>(true);
    }
};

// The game's own ads start once the player has accepted the privacy policy, in this run or an
// earlier one, and not before: until then no video is ready.
TEST_F(AdsStartupTest, TheAdsStartInTheFirstFrameAfterConsentNowOrInALaterRun) {
    {
        auto game = Start();
        ASSERT_TRUE(game->IsStarted());
        game->Run(120);
        ASSERT_NE(Ads(*game), nullptr);
        EXPECT_FALSE(Ads(*game)->IsInitialized()) << "no consent yet";
        EXPECT_FALSE(Ads(*game)->AdIsReady(AdManager::AdID::Prestige));
        game->AcceptPrivacyPolicy();
        game->Step();
        EXPECT_TRUE(game->App().DidInitializeAdAndTracking());
        EXPECT_TRUE(Ads(*game)->IsInitialized());
        EXPECT_TRUE(Ads(*game)->AdIsReady(AdManager::AdID::Prestige)) << "the bonus video";
    }
    VorlApp::GameData::ResetInstance();
    auto again = Start();
    again->Step();
    // The main scene with the ad manager loads a few frames later; the start waits for it.
    again->Run(10);
    ASSERT_NE(Ads(*again), nullptr);
    EXPECT_TRUE(Ads(*again)->IsInitialized());
}

}  // namespace
