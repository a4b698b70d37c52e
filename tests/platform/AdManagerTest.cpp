/*
 * Drives the rewarded video manager one Step at a time against a scripted ad service and checks
 * the result each request ends with. A request is queued by ShowRewardedVideo; on the service's
 * path the steps then lead from Idle to Play, to Running once the video is shown, to Finished
 * after a report, and back to Idle with the result filled in. The service's reports arrive between
 * steps and are counted at once, while the request learns its result two steps later. Without a
 * game id the manager leaves the service alone and either simulates a finished video or fails the
 * request. The tests share the game data, where the manager keeps the watch counts and the flag
 * that a video is playing.
 */
#include "platform/AdManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/GameData.h"
#include "engine/WallClock.h"
#include "platform/DesktopRewardedAdService.h"
#include "platform/ScriptedRewardedAdService.h"

namespace VorlApp {
namespace {

using AdID = AdManager::AdID;
using AdRequest = AdManager::AdRequest;
using Result = AdManager::Result;
using ShowResult = RewardedAdService::ShowResult;

// The manager is given pointers to data and clock, and the tests hold it in a local variable, so
// it is gone before the fixture's members are destroyed.
class AdManagerTest : public ::testing::Test {
protected:
    GameData data;
    engine::ManualWallClock clock;
    std::shared_ptr<ScriptedRewardedAdService> service =
        std::make_shared<ScriptedRewardedAdService>();

    // Uses whatever service holds at the time of the call, so a test that wants a fresh service
    // must replace the member first. Initialize has already run on the returned manager.
    std::unique_ptr<AdManager> Make(std::string gameId = "game",
                                    AdManager::NoIdAds noId = AdManager::NoIdAds::Simulated) {
        auto manager = std::make_unique<AdManager>(service, std::move(gameId), true, &clock, noId);
        manager->Initialize(&data);
        return manager;
    }

    // Only queues the request. The caller keeps a share of it and reads AdResult after stepping
    // the manager; until then the result is empty.
    static std::shared_ptr<AdRequest> Ask(AdManager& manager, AdID id) {
        auto request = std::make_shared<AdRequest>(id);
        manager.ShowRewardedVideo(request);
        return request;
    }
};

TEST_F(AdManagerTest, InitializeStartsTheServiceOnceAndMapsEveryIdToThePlacement) {
    auto manager = Make();
    // Make has initialized the manager once, so this is the second call and must not start the
    // service again.
    manager->Initialize(&data);
    EXPECT_EQ(service->InitializeCalls(), 1);
    EXPECT_EQ(service->GameId(), "game");
    EXPECT_TRUE(service->TestMode());
    // The walk casts plain numbers to ids, which needs the ids to run from 0 to kNumAdIDs - 1
    // without gaps.
    for (int id = 0; id < AdManager::kNumAdIDs; ++id) {
        EXPECT_EQ(manager->PlacementOf(static_cast<AdID>(id)), "rewardedVideo");
    }
}

TEST_F(AdManagerTest, NothingIsReadyOrServedBeforeInitialize) {
    AdManager manager(nullptr, "", false, &clock);
    EXPECT_FALSE(manager.AdIsReady(AdID::Prestige));
    auto request = std::make_shared<AdRequest>(AdID::Prestige);
    // No Step follows: before Initialize the request is refused inside this call, so a caller is
    // not left waiting for a result.
    manager.ShowRewardedVideo(request);
    EXPECT_EQ(request->AdResult, Result::Failed);
}

TEST_F(AdManagerTest, WithoutAGameIdEveryVideoIsReadyAndFinishesAtTheNextStep) {
    auto manager = Make("");
    EXPECT_EQ(service->InitializeCalls(), 0);
    EXPECT_TRUE(manager->AdIsReady(AdID::UpgradeCard));
    auto request = Ask(*manager, AdID::UpgradeCard);
    // Simulated videos do not make the manager busy: it stays ready with a request queued, unlike
    // on the service's path.
    EXPECT_TRUE(manager->AdIsReady(AdID::UpgradeCard));
    EXPECT_FALSE(request->AdResult);
    manager->Step();
    EXPECT_EQ(request->AdResult, Result::Finished);
    EXPECT_EQ(request->placementID, "rewardedVideo");
    EXPECT_TRUE(service->Shown().empty());
    // A simulated video pays its reward but is not counted as a watched ad.
    EXPECT_EQ(data.player.statistic.adsWatched, 0);
}

TEST_F(AdManagerTest, AFinishedVideoCountsAsWatchedAndEndsFinished) {
    auto manager = Make();
    service->SetAllReady(true);
    auto request = Ask(*manager, AdID::OfflineTimeReward);
    manager->Step();  // Idle -> Play
    EXPECT_EQ(manager->GetState(), AdManager::State::Play);
    manager->Step();  // shown
    EXPECT_EQ(manager->GetState(), AdManager::State::Running);
    EXPECT_TRUE(data.state.adIsPlaying);
    EXPECT_EQ(service->Shown(), std::vector<std::string>{"rewardedVideo"});
    manager->Step();  // still running
    EXPECT_FALSE(request->AdResult);
    service->Finish(ShowResult::Finished);
    // The count rises inside the service's report, before any further Step and before the request
    // has its result.
    EXPECT_EQ(data.player.statistic.adsWatched, 1);
    EXPECT_EQ(data.player.statistic.adsWatchedToday, 1);
    manager->Step();  // Running -> Finished
    // Running to Finished is a step of its own. The result and the cleared playing flag come
    // together with the step after it, so whoever sees the result finds the game free again.
    EXPECT_FALSE(request->AdResult);
    manager->Step();
    EXPECT_EQ(request->AdResult, Result::Finished);
    EXPECT_FALSE(data.state.adIsPlaying);
    EXPECT_EQ(manager->GetState(), AdManager::State::Idle);
}

TEST_F(AdManagerTest, ServiceOutcomesBecomeResults) {
    struct Case {
        const char* name;
        std::function<void(ScriptedRewardedAdService&)> outcome;
        Result expected;
        int watched;
    } cases[] = {
        {"skipped", [](auto& s) { s.Finish(ShowResult::Skipped); }, Result::Skipped, 0},
        {"failed", [](auto& s) { s.Finish(ShowResult::Failed); }, Result::Failed, 0},
        {"error", [](auto& s) { s.Fail("network"); }, Result::Failed, 0},
        {"finished", [](auto& s) { s.Finish(ShowResult::Finished); }, Result::Finished, 1},
    };
    for (const Case& c : cases) {
        // The data outlives the cases, so the counts are cleared by hand. The service is replaced
        // before Make so that the new manager is built on it.
        data.player.statistic = {};
        service = std::make_shared<ScriptedRewardedAdService>();
        service->SetAllReady(true);
        auto manager = Make();
        auto request = Ask(*manager, AdID::Prestige);
        manager->Step();
        // The second step has shown the video. An outcome sent earlier would find no running video
        // and be ignored.
        manager->Step();
        c.outcome(*service);
        manager->Step();
        manager->Step();
        EXPECT_EQ(request->AdResult, c.expected) << c.name;
        EXPECT_EQ(data.player.statistic.adsWatched, c.watched) << c.name;
        EXPECT_FALSE(data.state.adIsPlaying) << c.name;
    }
}

TEST_F(AdManagerTest, AnUnknownServiceResultIsIgnored) {
    auto manager = Make();
    service->SetAllReady(true);
    auto request = Ask(*manager, AdID::Prestige);
    manager->Step();
    manager->Step();
    // 7 is not one of the values the manager handles. It must not be taken for an end of any kind:
    // the video goes on running and the request keeps waiting.
    service->SendRawFinish("rewardedVideo", static_cast<ShowResult>(7));
    manager->Step();
    manager->Step();
    EXPECT_FALSE(request->AdResult);
    EXPECT_EQ(manager->GetState(), AdManager::State::Running);
    EXPECT_TRUE(data.state.adIsPlaying);
}

TEST_F(AdManagerTest, APlacementNotReadyAtTheHeadFailsWithoutAShow) {
    auto manager = Make();
    // SetAllReady was not called, so the placement is not ready. The request is still accepted,
    // and readiness decides when its turn comes, within two steps.
    auto request = Ask(*manager, AdID::UpgradeCard);
    manager->Step();
    manager->Step();
    EXPECT_EQ(request->AdResult, Result::Failed);
    EXPECT_TRUE(service->Shown().empty());
    EXPECT_FALSE(data.state.adIsPlaying);
}

TEST_F(AdManagerTest, TwoRequestsAreShownOneAfterTheOther) {
    auto manager = Make();
    service->SetAllReady(true);
    EXPECT_TRUE(manager->AdIsReady(AdID::InstantTimeReward));
    auto first = Ask(*manager, AdID::InstantTimeReward);
    auto second = Ask(*manager, AdID::UpgradeCard);
    // Readiness covers the whole manager, not one id: with anything queued, the answer is no even
    // though the service itself is ready.
    EXPECT_FALSE(manager->AdIsReady(AdID::InstantTimeReward)) << "busy while any is queued";
    manager->Step();
    manager->Step();
    EXPECT_EQ(service->Shown().size(), 1u);
    service->Finish(ShowResult::Finished);
    manager->Step();
    manager->Step();
    EXPECT_EQ(first->AdResult, Result::Finished);
    EXPECT_FALSE(second->AdResult);
    // The second request starts from Idle and needs the same two steps before its video is shown.
    // The outcome of the first must not reach it.
    manager->Step();
    manager->Step();
    EXPECT_EQ(service->Shown().size(), 2u);
    service->Finish(ShowResult::Skipped);
    manager->Step();
    manager->Step();
    EXPECT_EQ(second->AdResult, Result::Skipped);
    EXPECT_TRUE(manager->AdIsReady(AdID::InstantTimeReward));
}

TEST_F(AdManagerTest, AShowThatEndsAtOnceStillTakesItsSteps) {
    auto manager = Make();
    service->SetAllReady(true);
    service->SetAutoResult(ShowResult::Finished);
    auto request = Ask(*manager, AdID::NewJellyCardDiscovered);
    // The service ends the video by itself here, so no Finish call is needed. Four steps cover the
    // full round: Play, show, Finished, result.
    for (int i = 0; i < 4; ++i) {
        manager->Step();
    }
    EXPECT_EQ(request->AdResult, Result::Finished);
    EXPECT_FALSE(data.state.adIsPlaying);
}

TEST_F(AdManagerTest, WatchedAdsOfANewDayStartTheDailyCountAgain) {
    auto manager = Make();
    service->SetAllReady(true);
    service->SetAutoResult(ShowResult::Finished);
    // Plays one whole video. The request is dropped because only the statistics matter here.
    auto watch = [&] {
        Ask(*manager, AdID::AdBoost);
        for (int i = 0; i < 4; ++i) {
            manager->Step();
        }
    };
    watch();
    watch();
    EXPECT_EQ(data.player.statistic.adsWatchedToday, 2);
    // One full day lands on the next date whatever the time of day. The total goes on to 3, while
    // the daily count restarts and shows 1 for the new video.
    clock.AdvanceSeconds(86400);
    watch();
    EXPECT_EQ(data.player.statistic.adsWatched, 3);
    EXPECT_EQ(data.player.statistic.adsWatchedToday, 1);
}

TEST_F(AdManagerTest, AReleaseBuildWithoutAGameIdHasNoVideos) {
    auto manager = Make("", AdManager::NoIdAds::None);
    for (int id = 0; id < AdManager::kNumAdIDs; ++id) {
        EXPECT_FALSE(manager->AdIsReady(static_cast<AdID>(id)));
    }
    // The request is accepted even though nothing is ready. One step fails it, so a caller that
    // did not ask AdIsReady still gets an answer.
    auto request = Ask(*manager, AdID::OfflineTimeReward);
    manager->Step();
    EXPECT_EQ(request->AdResult, Result::Failed);
    EXPECT_EQ(data.player.statistic.adsWatched, 0);
    EXPECT_TRUE(service->Shown().empty());
}

// Reports that come when no video of this manager is on screen, or after its result, change
// nothing: no watched video is counted and the next request gets its own result.
TEST_F(AdManagerTest, ReportsOutsideARunningVideoAreIgnored) {
    // The first two cases send a report before the request exists, the last two after the video
    // has already ended. The first report made while the video runs decides both the result and
    // the count.
    struct Case {
        const char* name;
        // Sent while idle, before the request is asked for.
        std::function<void(ScriptedRewardedAdService&)> stale;
        // Sent while the request's video runs: the first report, then a second one.
        ShowResult first;
        std::function<void(ScriptedRewardedAdService&)> second;
        Result expected;
        int watched;
    } cases[] = {
        {"finish while idle, then skipped",
         [](auto& s) { s.SendRawFinish("rewardedVideo", ShowResult::Finished); },
         ShowResult::Skipped, [](auto&) {}, Result::Skipped, 0},
        {"error while idle, then finished", [](auto& s) { s.Fail("late"); }, ShowResult::Finished,
         [](auto&) {}, Result::Finished, 1},
        {"finished, then an error", [](auto&) {}, ShowResult::Finished,
         [](auto& s) { s.Fail("late"); }, Result::Finished, 1},
        {"skipped, then finished", [](auto&) {}, ShowResult::Skipped,
         [](auto& s) { s.SendRawFinish("rewardedVideo", ShowResult::Finished); }, Result::Skipped,
         0},
    };
    for (const Case& c : cases) {
        data.player.statistic = {};
        service = std::make_shared<ScriptedRewardedAdService>();
        service->SetAllReady(true);
        auto manager = Make();
        c.stale(*service);
        // Gives a stale report the chance to move the idle manager before the request is made.
        manager->Step();
        auto request = Ask(*manager, AdID::Prestige);
        manager->Step();  // Play
        manager->Step();  // Running
        service->Finish(c.first);
        c.second(*service);
        manager->Step();
        // Sent once while the first report is waiting to be handled and again after the step that
        // handles it, so both moments before the result are covered.
        c.second(*service);
        manager->Step();
        EXPECT_EQ(request->AdResult, c.expected) << c.name;
        EXPECT_EQ(data.player.statistic.adsWatched, c.watched) << c.name;
    }
}

TEST_F(AdManagerTest, AVideoThatNeverReportsEndsFailedAndFreesTheGame) {
    // Two things can end a silent video: the time limit, which runs only after the service has
    // reported the start, and the focus coming back to the game. The limit lies between 59 and 61
    // seconds, and without a start report even 600 seconds do not end the video.
    struct Case {
        const char* name;
        bool saysStarted;
        float waitSeconds;
        bool focusReturns;
        bool givesUp;
    } cases[] = {
        {"within the clip and its grace", true, 59.0f, false, false},
        {"beyond the clip and its grace", true, 61.0f, false, true},
        {"no start reported: only focus ends it", false, 600.0f, false, false},
        {"focus returns", true, 1.0f, true, true},
        {"focus returns before the start is reported", false, 0.0f, true, true},
    };
    for (const Case& c : cases) {
        service = std::make_shared<ScriptedRewardedAdService>();
        service->SetAllReady(true);
        auto manager = Make();
        auto request = Ask(*manager, AdID::AdBoost);
        manager->Step();
        if (!c.saysStarted) {
            // The show reaches the service, which never answers.
            service->SetListener(nullptr);
        }
        manager->Step();
        // The waits below mean nothing unless a video is running, so the case stops here
        // otherwise.
        ASSERT_EQ(manager->GetState(), AdManager::State::Running) << c.name;
        // Steps of 0.5 add up exactly in a float: 59 seconds are 118 steps and 61 seconds are 122.
        // With a wait of 0 the loop does not run.
        for (float waited = 0.0f; waited < c.waitSeconds; waited += 0.5f) {
            manager->Step(0.5f);
        }
        if (c.focusReturns) {
            // Players come back to the game when the video has gone, so a return without a report
            // is taken as a failed video.
            data.ui.OnApplicationFocus->Raise();
        }
        // These two steps carry the manager to Finished and then Idle. They pass no time, so they
        // cannot push the 59 second case over the limit.
        manager->Step(0.0f);
        manager->Step(0.0f);
        EXPECT_EQ(request->AdResult.has_value(), c.givesUp) << c.name;
        if (c.givesUp) {
            EXPECT_EQ(request->AdResult, Result::Failed) << c.name;
            EXPECT_FALSE(data.state.adIsPlaying) << c.name;
            // The service is told once to drop the video, so it does not go on playing behind a
            // request that has already failed.
            EXPECT_EQ(service->CancelCalls(), 1) << c.name;
            EXPECT_EQ(manager->GetState(), AdManager::State::Idle) << c.name;
        } else {
            EXPECT_TRUE(data.state.adIsPlaying) << c.name;
        }
    }
}

TEST_F(AdManagerTest, ADefaultManagerPlaysTheDesktopBonusVideo) {
    // Built without arguments, the manager brings its own service and game id.
    AdManager manager;
    manager.Initialize(&data);
    manager.Step();
    // The cast to a reference throws std::bad_cast if the default service is of another type,
    // which fails the test.
    auto& video = dynamic_cast<DesktopRewardedAdService&>(manager.Service());
    EXPECT_TRUE(video.IsInitialized()) << "the desktop id takes the service's path";
    EXPECT_TRUE(manager.AdIsReady(AdID::Prestige));
    auto request = Ask(manager, AdID::Prestige);
    manager.Step();
    manager.Step();
    EXPECT_TRUE(video.IsShowing());
    EXPECT_TRUE(data.state.adIsPlaying);
}

}  // namespace
}  // namespace VorlApp
