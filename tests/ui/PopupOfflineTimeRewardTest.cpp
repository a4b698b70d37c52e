/*
 * Checks how time away from the game turns into the offline gold popup. An absence is measured
 * from the stamp of the last save to the manual clock, either when a new controller starts or when
 * the focus event is raised. It adds to the player's counted offline time, which empties into the
 * popup once enough has gathered and nothing holds it back. The tests set the stamp, the clock and
 * the blocking states by hand, then compare the counted seconds, the popup and the gold.
 */
#include <gtest/gtest.h>

#include "ui/PopupController.h"
#include "ui/PopupFlowFixture.h"

namespace VorlApp::testing {
namespace {

using VorlLib::BigInt;

constexpr double kGoldPerHour = 875.37375;  // six cards from 100 gold, 15 % apart (about 875.37)

// The player comes back after `absence` seconds: the last save is that long ago, and the
// controller starts (the start's check) or hears the focus.
class PopupOfflineTimeRewardTest : public PopupFlowFixture {
protected:
    // The feature is unlocked after the base has already run a frame, so the controller made by
    // StartAfter is the first to start with it.
    void SetUp() override {
        PopupFlowFixture::SetUp();
        data.player.unlockedFeatures = Player::UnlockedFeatures::OfflineTimeRewards;
    }

    void StartAfter(int64_t absence) {
        // The stamp has to be in place before the new controller's first frame, as that is when
        // the absence is counted.
        data.player.timeStampOfLastSaveInSeconds = clock.NowSeconds() - absence;
        MakeController();
        Frame();
    }
    // The game saved just now (as it does every few seconds while it runs).
    void Saved() { data.player.timeStampOfLastSaveInSeconds = clock.NowSeconds(); }
    // The controller answers within the raise itself, so tests can check the popup right after
    // this without a frame.
    void Focus() { data.ui.OnApplicationFocus->Raise(); }
    double Gold() const { return data.player.currencies.gold.ToDouble(); }
};

TEST_F(PopupOfflineTimeRewardTest, AnAbsencePaysItsHoursOfProduction) {
    StartAfter(2 * 3600);
    ASSERT_EQ(Current(), PopupID::TimeReward);
    const UITimeRewardOfflinePopupUIData& popup = data.ui.timeRewardOfflinePopupUIData;
    EXPECT_EQ(popup.timeOfflineSeconds, 2 * 3600);
    EXPECT_NEAR(popup.goldPerHour.ToDouble(), kGoldPerHour, 0.01);
    EXPECT_NEAR(popup.goldReward->Gold.ToDouble(), 2 * kGoldPerHour, 0.01);
    // The time has moved into the popup, so it can't be paid again by the next absence.
    EXPECT_EQ(data.player.offlineTimeInSeconds, 0.0f);
    EXPECT_FALSE(data.ui.isAdVideoAvailable);
    Cancel();
    // Declining the video still pays the single reward: 2 hours at about 875.37 make about 1750.75
    // gold.
    EXPECT_NEAR(Gold(), 2 * kGoldPerHour, 0.01);
    EXPECT_EQ(AdEvents(), std::vector<std::string>{"offline_time_reward/deny"});
    EXPECT_EQ(Saves(), 1);
}

TEST_F(PopupOfflineTimeRewardTest, AWatchedVideoPaysThreeTimes) {
    // Has to come before the start, because the popup's offer of a video is checked as soon as it
    // is up.
    service->SetAllReady(true);
    StartAfter(3600);
    ASSERT_EQ(Current(), PopupID::TimeReward);
    EXPECT_TRUE(data.ui.isAdVideoAvailable);
    EXPECT_EQ(data.player.statistic.adsOffered, 1);
    Confirm();
    WatchVideo(ShowResult::Finished);
    // One hour paid three times, about 2626.12 gold; the single reward isn't added on top.
    EXPECT_NEAR(Gold(), 3 * kGoldPerHour, 0.01);
    EXPECT_EQ(AdEvents(), std::vector<std::string>{"offline_time_reward/watch"});
}

TEST_F(PopupOfflineTimeRewardTest, NothingIsCountedWithoutTheFeatureOrASave) {
    // Each case takes away one condition and keeps the other. Two hours would otherwise bring up
    // the popup, as the first test shows.
    struct Case {
        const char* name;
        Player::UnlockedFeatures features;
        bool everSaved;
    } cases[] = {{"feature locked", Player::UnlockedFeatures::Zap, true},
                 {"never saved", Player::UnlockedFeatures::OfflineTimeRewards, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.player.unlockedFeatures = c.features;
        data.player.offlineTimeInSeconds = 0.0f;
        if (c.everSaved) {
            StartAfter(7200);
        } else {
            // A stamp of 0 means that no save was made; read as a real time, it would give an
            // enormous absence.
            data.player.timeStampOfLastSaveInSeconds = 0;
            MakeController();
            Frame();
        }
        EXPECT_EQ(Current(), PopupID::None);
        EXPECT_EQ(data.player.offlineTimeInSeconds, 0.0f);
    }
}

// 200 seconds are too few for a popup, but they are kept: 200 + 150 = 350 is enough.
TEST_F(PopupOfflineTimeRewardTest, ShortAbsencesAddUpUntilTheyArePaid) {
    StartAfter(200);
    EXPECT_EQ(Current(), PopupID::None);
    EXPECT_NEAR(data.player.offlineTimeInSeconds, 200.0f, 1.0f);
    Saved();
    clock.AdvanceSeconds(150);
    Focus();
    ASSERT_EQ(Current(), PopupID::TimeReward);
    EXPECT_NEAR(data.ui.timeRewardOfflinePopupUIData.timeOfflineSeconds, 350, 1);
    EXPECT_EQ(data.player.offlineTimeInSeconds, 0.0f);
}

TEST_F(PopupOfflineTimeRewardTest, AnAbsenceOfThreeDaysPaysTheCap) {
    StartAfter(3 * 86400);
    ASSERT_EQ(Current(), PopupID::TimeReward);
    // 72 hours away pay for 24, about 21008.97 gold, while the popup still tells the full time.
    EXPECT_NEAR(data.ui.timeRewardOfflinePopupUIData.goldReward->Gold.ToDouble(), 24 * kGoldPerHour,
                0.1);
    EXPECT_EQ(data.ui.timeRewardOfflinePopupUIData.timeOfflineSeconds, 3 * 86400);
}

// About 10 seconds are counted at first. Two busy focuses, 1000 seconds apart, must leave both the
// count and the starting point alone, so the free focus adds all 2000 and the popup shows about
// 2010.
TEST_F(PopupOfflineTimeRewardTest, AFocusWhileBusyCountsNothingAndTheNextCountsTheWholeAbsence) {
    StartAfter(10);  // nothing due
    Saved();
    const float counted = data.player.offlineTimeInSeconds;
    struct Busy {
        const char* name;
        std::function<void()> begin;
        std::function<void()> end;
    } busy[] = {
        {"popup up", [&] { data.ui.currentPopUp = PopupID::GameOver; },
         [&] { data.ui.currentPopUp = PopupID::None; }},
        {"ad playing", [&] { data.state.adIsPlaying = true; },
         [&] { data.state.adIsPlaying = false; }},
    };
    for (const Busy& b : busy) {
        SCOPED_TRACE(b.name);
        clock.AdvanceSeconds(1000);
        b.begin();
        Focus();
        EXPECT_EQ(data.player.offlineTimeInSeconds, counted);
        b.end();
    }
    Focus();
    ASSERT_EQ(Current(), PopupID::TimeReward);
    EXPECT_NEAR(data.ui.timeRewardOfflinePopupUIData.timeOfflineSeconds, counted + 2000, 1);
}

TEST_F(PopupOfflineTimeRewardTest, TheSameAbsenceIsNotCountedTwice) {
    // A save that failed leaves the old stamp: a second focus must not count that time again.
    StartAfter(200);
    clock.AdvanceSeconds(50);
    Focus();
    // The focus finds a stamp 250 seconds old, of which 200 are already counted, so only 50 are
    // added. Adding all of it would give 450.
    EXPECT_NEAR(data.player.offlineTimeInSeconds, 250.0f, 1.0f);
    EXPECT_EQ(Current(), PopupID::None);
}

TEST_F(PopupOfflineTimeRewardTest, AClockSetBackTakesNothingAway) {
    StartAfter(200);
    const float counted = data.player.offlineTimeInSeconds;
    // A stamp in the future makes the absence negative; it must count as nothing rather than lower
    // the 200 seconds already gathered.
    data.player.timeStampOfLastSaveInSeconds = clock.NowSeconds() + 5000;
    Focus();
    EXPECT_EQ(data.player.offlineTimeInSeconds, counted);
}

TEST_F(PopupOfflineTimeRewardTest, TheStartWaitsForTheGridToPriceItsCards) {
    // The main scene starts before the battle scene's grid has priced a card.
    data.state.mergeGrid.currentCardCost = BigInt::zero;
    // With a price of zero the hours would be worth no gold, so the time is counted but the popup
    // waits.
    StartAfter(3600);
    EXPECT_EQ(Current(), PopupID::None);
    EXPECT_NEAR(data.player.offlineTimeInSeconds, 3600.0f, 1.0f);
    Saved();  // the idle save moves the stamp on: the absence is already counted
    Frame(10);
    EXPECT_EQ(Current(), PopupID::None);
    data.state.mergeGrid.currentCardCost = BigInt(100);
    Frame();
    ASSERT_EQ(Current(), PopupID::TimeReward);
    // One second is worth about 0.24 gold, so the tolerance covers a few seconds of clock
    // rounding.
    EXPECT_NEAR(data.ui.timeRewardOfflinePopupUIData.goldReward->Gold.ToDouble(), kGoldPerHour,
                1.0);
}

TEST_F(PopupOfflineTimeRewardTest, AWaitingOfflineRewardStaysBackWhileAnAdPlays) {
    data.state.mergeGrid.currentCardCost = BigInt::zero;
    StartAfter(3600);
    ASSERT_EQ(Current(), PopupID::None);
    // An ad boost video starts before the grid has priced its cards.
    data.state.adIsPlaying = true;
    // The price is now there, so the playing ad is the only thing left that holds the popup back.
    data.state.mergeGrid.currentCardCost = BigInt(100);
    Frame(3);
    EXPECT_EQ(Current(), PopupID::None);
    data.state.adIsPlaying = false;
    Frame();
    ASSERT_EQ(Current(), PopupID::TimeReward);
    EXPECT_NEAR(data.ui.timeRewardOfflinePopupUIData.goldReward->Gold.ToDouble(), kGoldPerHour,
                1.0);
}

TEST_F(PopupOfflineTimeRewardTest, TheOfflinePopupComesBeforeLevelPopupsAtStart) {
    // A level 2 Jelly and player level 2 are both above the highest seen level of 1, so level
    // popups are due at the same start.
    SetJellies({2});
    data.player.progression.level = 2;
    StartAfter(3600);
    EXPECT_EQ(Current(), PopupID::TimeReward);
    Cancel();
    Frame();
    EXPECT_EQ(Current(), PopupID::JellyLvl);
}

}  // namespace
}  // namespace VorlApp::testing
