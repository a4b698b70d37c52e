/*
 * Runs the UI root with a scripted ad service and a clock moved by hand, and checks how a boost
 * video is asked for, paid out, saved and tracked, and how the boost timer runs down. Each frame
 * moves the wall clock, then the ad manager, then the root, all by the same unscaled time. What
 * the root asks of the application lands in one list, which the tests filter by type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/GameEvent.h"
#include "balancing/AdBoostsBalancing.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/FrameClock.h"
#include "engine/WallClock.h"
#include "platform/AdManager.h"
#include "platform/ScriptedRewardedAdService.h"
#include "ui/UIController.h"

namespace VorlApp {
namespace {

using ShowResult = RewardedAdService::ShowResult;

// One tick is 100 ns, so NowTicks() divided by this gives whole seconds.
constexpr int64_t kTicksPerSecond = 10'000'000;

// The UI root off any scene with a scripted ad service, the shipped kind of segments (5, 15
// and 30 minutes) and its save and analytics requests recorded.
class UIControllerAdBoostTest : public ::testing::Test {
protected:
    GameData data;
    engine::ManualWallClock wall;
    engine::FrameClock frames;
    std::shared_ptr<ScriptedRewardedAdService> service =
        std::make_shared<ScriptedRewardedAdService>();
    std::unique_ptr<AdManager> ads;
    GameEvent adBoostButton;
    GameEvent otherButtons[4];
    std::vector<Application::Request> requests;
    // Declared after the data, the clock, the ad manager and the events it points to, so it is
    // destroyed before them.
    std::unique_ptr<UIController> root;
    AdBoostDefinition autoZap{"AutoZap", AdBoostDefinition::Type::AutoZap, "", "", "", 1.0f};
    AdBoostDefinition speed{"Speed", AdBoostDefinition::Type::JellySpeed, "", "", "", 1.5f};
    AdBoostDefinition gold{"Gold", AdBoostDefinition::Type::GoldPerCoinLoot, "", "", "", 2.0f};
    AdBoostsBalancing boosts;

    void SetUp() override {
        boosts.Segments = {{&autoZap, 5}, {&speed, 15}, {&gold, 30}};
        auto balancing = std::make_unique<Balancing>();
        // The balancing itself moves into `data`, but its AdBoosts points at the fixture's own
        // table, so the segments are the three set above.
        balancing->AdBoosts = &boosts;
        data.AdoptBalancing(std::move(balancing));
        data.state.appIsReady = true;
        data.player.unlockedFeatures = Player::UnlockedFeatures::AdBoosts;
        service->SetAllReady(true);
        ads = std::make_unique<AdManager>(service, "game", false, &wall);
        ads->Initialize(&data);
        // A fixed step lets the tests count time in frames: 600 frames are 10 s.
        frames.SetFixedStep(1.0f / 60.0f);
    }

    int64_t NowSeconds() const { return wall.NowTicks() / kTicksPerSecond; }

    // Makes a new root, as a launch of the app would, and runs one frame, so the timer has already
    // lost 1/60 s when the caller looks at it. The data, the clock and the ad manager live on from
    // one call to the next.
    void Start() {
        root = std::make_unique<UIController>(&data, &wall);
        root->AdBoost = &adBoostButton;
        root->ResumeSavedBattle = &otherButtons[0];
        root->ClearSavedBattle = &otherButtons[1];
        root->ToggleSound = &otherButtons[2];
        root->ToggleMusic = &otherButtons[3];
        root->SetAdManager(ads.get());
        root->SetRequestSink([this](const Application::Request& r) { requests.push_back(r); });
        Frame();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            frames.BeginFrame();
            wall.AdvanceSeconds(frames.UnscaledDeltaTime());
            ads->Step(frames.UnscaledDeltaTime());
            root->Update(frames);
        }
    }
    // Gives the ad tracking events as context/action in the order they were sent, and skips
    // requests of other kinds.
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> out;
        for (const auto& r : requests) {
            if (const auto* ad = std::get_if<Application::AdTrackingEvent>(&r)) {
                out.push_back(ad->context + "/" + ad->action);
            }
        }
        return out;
    }
    int Saves() const {
        int n = 0;
        for (const auto& r : requests) {
            n += std::holds_alternative<Application::EventTriggerSave>(r) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(UIControllerAdBoostTest, TheBoostButtonAsksForAVideoAndItsOutcomeIsReportedOnceKnown) {
    // Only a finished video pays out: the 5 minutes of the first segment and the 1.0 of its
    // autoZap boost. A skipped and a failed video are both tracked as a denial and leave the timer
    // at 0.
    struct Case {
        ShowResult video;
        const char* tracked;
        double minutes;
        float autoZaps;
    } cases[] = {
        {ShowResult::Finished, "ad_boost/watch", 5.0, 1.0f},
        {ShowResult::Skipped, "ad_boost/deny", 0.0, 0.0f},
        {ShowResult::Failed, "ad_boost/deny", 0.0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tracked);
        // Clears the timer, the boosts and the offer counts, so that each case starts at the first
        // segment again.
        data.player.ads = {};
        data.player.statistic = {};
        requests.clear();
        Start();
        ASSERT_TRUE(data.ui.adBoostsUIData.canPressBoostButton);
        EXPECT_TRUE(data.ui.badgeData.adBoostPageHasBadge);
        adBoostButton.Raise();
        Frame(3);
        ASSERT_TRUE(service->IsShowing());
        EXPECT_EQ(data.player.statistic.adsOffered, 1) << "the press counts one offer";
        EXPECT_EQ(data.player.statistic.adsOfferedToday, 1);
        EXPECT_TRUE(AdEvents().empty()) << "nothing is known yet";
        EXPECT_FALSE(data.ui.adBoostsUIData.canPressBoostButton);
        adBoostButton.Raise();  // a second press while the video plays
        Frame();
        service->Finish(c.video);
        Frame(3);
        EXPECT_EQ(AdEvents(), std::vector<std::string>{c.tracked});
        EXPECT_EQ(Saves(), 1);
        // Still 1: the press made while the video played counted no second offer.
        EXPECT_EQ(data.player.statistic.adsOffered, 1);
        // The margin of 0.01 minutes is 0.6 s, more than the three frames that may have run off
        // the timer since the video ended.
        EXPECT_NEAR(data.player.ads.adBoostActiveSeconds / 60.0, c.minutes, 0.01);
        EXPECT_EQ(data.player.ads.addBoosts.autoZapsPerSecond, c.autoZaps);
        EXPECT_EQ(root->AdRequest(), nullptr);
    }
    EXPECT_EQ(service->Shown().size(), 3u) << "one video per press that could be served";
}

TEST_F(UIControllerAdBoostTest, TheBarFollowsTheTimerFrameByFrame) {
    data.player.ads.adBoostActiveSeconds = 300.0;
    data.player.ads.addBoosts.autoZapsPerSecond = 1.0f;
    Start();
    for (int i = 0; i < 600; ++i) {
        Frame();
        // The first of three segments fills one third of the bar, so 300 s of its 300 s show as
        // 1/3 and no frame may show more. The 1e-5 covers rounding.
        ASSERT_LE(data.ui.adBoostsUIData.progressBarValue, 1.0f / 3.0f + 1e-5f) << i;
    }
    // 601 frames and not 600, since Start() runs one of its own.
    EXPECT_NEAR(data.player.ads.adBoostActiveSeconds, 300.0 - 601.0 / 60.0, 1e-6);
    EXPECT_NEAR(data.ui.adBoostsUIData.progressBarValue, 290.0f / 300.0f / 3.0f, 1e-3f);
}

// The time away is counted at the start and again each time the game comes back; a calendar
// that went back takes nothing away.
TEST_F(UIControllerAdBoostTest, TimeAwayCountsAtTheStartAndOnEveryReturn) {
    struct Case {
        const char* name;
        // Seconds from the last save to now. A negative number puts the save in the future, as
        // after the clock was set back, and counts as no time away: 900 stays 900.
        int64_t awayAtStart;
        int64_t awayOnReturn;
        double afterStart;   // before the start frame's own 1/60 s
        double afterReturn;  // from there
    } cases[] = {
        {"two minutes, then one", 120, 60, 780, 720},
        {"clock set back at start", -3600, 60, 900, 840},
        {"clock set back on return", 120, -3600, 780, 780},
        {"longer than the timer", 100000, 0, 0, 0},
    };
    const double frame = 1.0 / 60.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.player.ads = {};
        data.player.ads.adBoostActiveSeconds = 900.0;
        data.player.timeStampOfLastSaveInSeconds = NowSeconds() - c.awayAtStart;
        Start();
        // A timer that is already at 0 has nothing left for the start frame to take.
        const double startFrame = c.afterStart > 0 ? frame : 0.0;
        EXPECT_NEAR(data.player.ads.adBoostActiveSeconds, c.afterStart - startFrame, 1e-6);
        // The pause saved; the game comes back after the time away.
        data.player.timeStampOfLastSaveInSeconds = NowSeconds() - c.awayOnReturn;
        // Raised by hand with no frame after it, so the timer loses the time away and not another
        // 1/60 s: 780 less 60 gives 720, less the start frame.
        data.ui.OnApplicationFocus->Raise();
        EXPECT_NEAR(data.player.ads.adBoostActiveSeconds, std::max(c.afterReturn - startFrame, 0.0),
                    1e-6);
        // Ends this run before the next case rewrites the record, so that each case is a launch of
        // its own.
        root.reset();
    }
}

}  // namespace
}  // namespace VorlApp
