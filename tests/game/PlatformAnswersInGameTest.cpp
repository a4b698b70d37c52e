/*
 * Asks the platform for a user agreement and for tracking permission while a headless game runs,
 * and checks the frame in which the answers arrive. The callbacks write to local variables, which
 * are read before the next frame, after it, and a few frames later. A last request is made after
 * the game has quit, and its callback must stay silent even though frames are still run.
 */
#include <gtest/gtest.h>

#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "game/HeadlessGame.h"
#include "platform/LocalNotificationService.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/PyxoAttManager.h"
#include "platform/PyxoUserAgreementBuilder.h"

namespace {

using Pyxoworks::PyxoAttAuthorizationStatus;

// The platform's answers (the user agreement, the tracking query) reach the game in its next
// frame, through the dispatcher the frames step; once the game has quit they are dropped.
TEST(PlatformAnswersInGame, AnswersArriveInTheNextFrameAndNotAfterTheQuit) {
    const std::filesystem::path folder = engine::MakeTemporaryFolder("brume-platform-answers");
    VorlApp::RecordingNotificationService notifications;
    engine::LogCapture quiet;
    {
        VorlApp::HeadlessGameOptions options;
        options.dataFolder = folder;
        options.balancing = std::make_unique<VorlApp::Balancing>();
        options.notifications = &notifications;
        VorlApp::HeadlessGame game(std::move(options));
        ASSERT_TRUE(game.IsStarted());

        auto agreement = Pyxoworks::PyxoUserAgreementBuilder::Build(2, false);
        int agreed = 0;
        // Only one accepted answer leaves 1 here: two would give 2, and a refusal pulls the sum
        // far below zero.
        agreement->Check([&](bool accepted) { agreed += accepted ? 1 : -100; });
        std::optional<PyxoAttAuthorizationStatus> status;
        Pyxoworks::PyxoAttManager::RequestTrackingAuthorization(
            [&](PyxoAttAuthorizationStatus answer) { status = answer; });
        // The calls above return before any answer is given; the callbacks wait for the frame.
        EXPECT_EQ(agreed, 0);
        EXPECT_FALSE(status.has_value());
        game.Run(1);
        EXPECT_EQ(agreed, 1);
        EXPECT_EQ(status, PyxoAttAuthorizationStatus::Authorized);
        game.Run(3);
        EXPECT_EQ(agreed, 1) << "answered once";

        game.Quit();
        bool late = false;
        Pyxoworks::PyxoAttManager::GetTrackingAuthorizationStatus(
            [&](PyxoAttAuthorizationStatus) { late = true; });
        game.Run(2);
        EXPECT_FALSE(late);
    }
    // These are shared by the whole process, so they are put back once the block has destroyed the
    // game, or later tests would inherit them.
    Pyxoworks::PyxoAttManager::SetImplementation(nullptr);
    Pyxoworks::MainThreadDispatcher::ResetForTests();
    VorlApp::GameData::ResetInstance();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
