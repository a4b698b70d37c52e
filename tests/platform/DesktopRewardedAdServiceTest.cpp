/*
 * Checks the rewarded video that the desktop build plays itself, with time passed in through
 * Update. Show starts a clip when the service is initialized, switched on and given a placement,
 * and reports an error otherwise. A clip can then end in three ways: it runs out and reports
 * finished, Close reports it as skipped, or Cancel ends it without a report. A recorder listens to
 * the service, so the tests can compare the whole sequence of reports and notice a doubled one.
 */
#include "platform/DesktopRewardedAdService.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace VorlApp {
namespace {

using ShowResult = RewardedAdService::ShowResult;

// Writes down what the service reports, in order.
struct Recorder : RewardedAdService::Listener {
    std::vector<std::string> calls;
    void OnAdsReady(const std::string& p) override { calls.push_back("ready " + p); }
    void OnAdsError(const std::string&) override { calls.push_back("error"); }
    void OnAdsStart(const std::string& p) override { calls.push_back("start " + p); }
    // The result is written as its number: 2 stands for a video watched to its end, 1 for one
    // closed early.
    void OnAdsFinish(const std::string& p, ShowResult r) override {
        calls.push_back("finish " + p + " " + std::to_string(static_cast<int>(r)));
    }
};

constexpr const char* kPlacement = "rewardedVideo";

class DesktopRewardedAdServiceTest : public ::testing::Test {
protected:
    Recorder listener;
    // A clip of 4 seconds keeps the sums short. The listener is declared before the service and so
    // outlives it.
    DesktopRewardedAdService video{4.0f};

    void SetUp() override {
        video.SetListener(&listener);
        video.Initialize(DesktopRewardedAdService::kGameId, false);
    }
    // Steps of 0.25 add up exactly in a float, so 3 seconds are 12 updates and a clip ends on the
    // update that is expected.
    void Play(float seconds, float step = 0.25f) {
        for (float t = 0.0f; t < seconds; t += step) {
            video.Update(step);
        }
    }
};

TEST_F(DesktopRewardedAdServiceTest, AVideoWatchedToItsEndFinishesAndTheNextIsReadyLater) {
    ASSERT_TRUE(video.IsReady(kPlacement));
    video.Show(kPlacement);
    EXPECT_TRUE(video.IsShowing());
    EXPECT_FALSE(video.IsReady(kPlacement));
    Play(3.0f);
    // 3 of the 4 seconds have played: 1 is left and the progress is 3 / 4.
    EXPECT_FLOAT_EQ(video.SecondsLeft(), 1.0f);
    EXPECT_FLOAT_EQ(video.Progress(), 0.75f);
    Play(1.0f);
    EXPECT_FALSE(video.IsShowing());
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"start rewardedVideo", "finish rewardedVideo 2"}));
    EXPECT_FALSE(video.IsReady(kPlacement)) << "ready again only a moment later";
    // The pause before the next video runs on the same Update time as the clip.
    Play(DesktopRewardedAdService::kReadyAgainSeconds);
    EXPECT_TRUE(video.IsReady(kPlacement));
}

TEST_F(DesktopRewardedAdServiceTest, ClosingEarlySkipsAndASecondCloseDoesNothing) {
    video.Show(kPlacement);
    Play(1.0f);
    video.Close();
    video.Close();
    // Far longer than the clip, so a video that was closed but still counting would add a second
    // finish here.
    Play(10.0f);
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"start rewardedVideo", "finish rewardedVideo 1"}));
}

TEST_F(DesktopRewardedAdServiceTest, NoVideoIsReadyWhenSwitchedOffOrNotStarted) {
    struct Case {
        const char* name;
        bool initialized;
        bool enabled;
        const char* placement;
        bool ready;
    } cases[] = {
        {"on", true, true, kPlacement, true},
        {"switched off in the settings", true, false, kPlacement, false},
        {"before the service is started", false, true, kPlacement, false},
        {"no placement", true, true, "", false},
    };
    for (const Case& c : cases) {
        DesktopRewardedAdService service;
        Recorder heard;
        service.SetListener(&heard);
        if (c.initialized) {
            service.Initialize(DesktopRewardedAdService::kGameId, false);
        }
        service.SetEnabled(c.enabled);
        // One expected value serves both checks: a video that is not ready must not start either,
        // and the refused Show leaves a single error.
        EXPECT_EQ(service.IsReady(c.placement), c.ready) << c.name;
        service.Show(c.placement);
        EXPECT_EQ(service.IsShowing(), c.ready) << c.name;
        if (!c.ready) {
            EXPECT_EQ(heard.calls, std::vector<std::string>{"error"}) << c.name;
        }
    }
}

TEST_F(DesktopRewardedAdServiceTest, AClipLengthOutOfBoundsIsRefused) {
    // Covers both sides of the range. NaN needs its own care, because each ordered comparison with
    // it is false, so a test for too small or too large lets it through.
    for (float bad : {0.0f, -3.0f, 1000.0f, std::numeric_limits<float>::quiet_NaN()}) {
        DesktopRewardedAdService service(bad);
        EXPECT_FLOAT_EQ(service.ClipSeconds(), DesktopRewardedAdService::kDefaultClipSeconds);
    }
    video.Show(kPlacement);
    // An infinite frame would end the clip at once and pay for a video nobody saw; a negative one
    // would make it longer.
    video.Update(std::numeric_limits<float>::infinity());
    video.Update(-50.0f);
    EXPECT_TRUE(video.IsShowing()) << "a frame time that is no time moves nothing";
}

TEST_F(DesktopRewardedAdServiceTest, ACancelledVideoEndsWithoutAReport) {
    video.Show(kPlacement);
    // Unlike Close, which reports a skip. The caller that cancels has already decided the outcome,
    // so a late report would only get in its way.
    video.Cancel();
    EXPECT_FALSE(video.IsShowing());
    EXPECT_EQ(listener.calls, std::vector<std::string>{"start rewardedVideo"});
}

}  // namespace
}  // namespace VorlApp
