/*
 * Drives the popup controller frame by frame and checks which popup is up, what its answer pays,
 * and what is saved and tracked. A test arranges player data, jellies or queued requests in the
 * fixture, steps with Frame(), then answers with Confirm(), Cancel() or a finished video. New
 * jelly levels and player levels are found by comparing progress with the highest level already
 * seen, while other popups come from a request queue whose entries receive a result. The order
 * matters throughout: a popup has to be open before an answer counts, and the next one opens on a
 * later frame.
 */
#include "ui/PopupController.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "ui/PopupFlowFixture.h"

namespace VorlApp::testing {
namespace {

using VorlLib::BigInt;

// Adds nothing to the fixture; it gives the suite its own name in the test output. GoogleTest
// builds a new fixture object for each test, so player data, queue and ad state start over between
// tests, but not between the cases looped over inside one test.
class PopupControllerTest : public PopupFlowFixture {};

TEST_F(PopupControllerTest, WaitsForTheApplicationBeforeAnyPopup) {
    // Has to be cleared before the controller is made and stepped, since the test is about frames
    // that run while the application is not ready. Three such frames must neither start the
    // controller nor consume the new jelly level.
    data.state.appIsReady = false;
    MakeController();
    SetJellies({2});
    Frame(3);
    EXPECT_FALSE(controller->IsRunning());
    EXPECT_EQ(Current(), PopupID::None);
    // Starting up costs a frame of its own: the first ready frame only makes the controller run,
    // and the second opens the popup for level 2.
    data.state.appIsReady = true;
    Frame();  // takes its references
    EXPECT_TRUE(controller->IsRunning());
    Frame();
    EXPECT_EQ(Current(), PopupID::JellyLvl);
}

TEST_F(PopupControllerTest, IncompleteBalancingIsReportedOnceAndShowsNothing) {
    // Only PlayerProgression is set, so the remaining balancing sections keep their defaults and
    // the controller cannot work with them.
    auto root = std::make_unique<Balancing>();
    root->PlayerProgression = &progression;
    data.AdoptBalancing(std::move(root));
    // Capturing starts before the controller exists, so an error logged during its creation or in
    // a later frame is counted alike.
    engine::LogCapture log;
    MakeController();
    SetJellies({3});
    Frame(5);
    // Five frames but one error: the failure must not be logged again on each step.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, PopupController::kIncompleteBalancing));
    EXPECT_EQ(Current(), PopupID::None);
}

// --- New Jelly levels -------------------------------------------------------------------------

TEST_F(PopupControllerTest, EachNewJellyLevelShowsItsOwnPopupInAscendingOrder) {
    // Level 2 is not on the grid, yet it still gets a popup. The controller walks from the seen
    // level, here 1, up to the highest jelly one level at a time instead of jumping to 3.
    SetJellies({3, 1});  // levels 2 and 3 discovered at once (an upgrade card)
    Frame();
    ASSERT_EQ(Current(), PopupID::JellyLvl);
    EXPECT_EQ(data.ui.newCardDiscoveredUIData.cardLevel, 2);
    // Definitions are indexed from zero, so level 2 is found at cards[1] and level 3 at cards[2].
    EXPECT_EQ(data.ui.newCardDiscoveredUIData.cardDefinition, &cards[1]);
    EXPECT_EQ(data.ui.newCardDiscoveredUIData.reward->Gold, BigInt(800));  // 200 * 2^2
    EXPECT_EQ(data.ui.newCardDiscoveredUIData.reward->CurrencyAdMultiplier, 3.0f);
    Cancel();  // the plain "Get": paid once
    EXPECT_EQ(Current(), PopupID::None);
    EXPECT_EQ(data.player.currencies.gold, BigInt(800));
    EXPECT_EQ(data.player.progression.maxSeenJellyLevel, 2);
    Frame();
    ASSERT_EQ(Current(), PopupID::JellyLvl);
    EXPECT_EQ(data.ui.newCardDiscoveredUIData.cardLevel, 3);
    EXPECT_EQ(data.ui.newCardDiscoveredUIData.cardDefinition, &cards[2]);
    Cancel();
    // The level 3 reward is 200 * 2^3 = 1600, added to the 800 already paid. A total of 2400 shows
    // that neither level was paid twice.
    EXPECT_EQ(data.player.currencies.gold, BigInt(800 + 1600));
    EXPECT_EQ(data.player.progression.maxSeenJellyLevel, 3);
    EXPECT_EQ(Saves(), 2);
    EXPECT_EQ(AdEvents(),
              (std::vector<std::string>{"new_card_discovered/deny", "new_card_discovered/deny"}));
    // With the seen level now equal to the highest jelly, further frames find nothing to show
    // although the jellies are still on the grid.
    Frame(3);
    EXPECT_EQ(Current(), PopupID::None);
}

TEST_F(PopupControllerTest, LevelOneAndLevelsWithoutGoldPassWithoutAPopup) {
    // Starts one below the usual value so that level 1 itself counts as new. It must be marked as
    // seen without gold or a popup.
    data.player.progression.maxSeenJellyLevel = 0;
    SetJellies({1});
    Frame();
    EXPECT_EQ(Current(), PopupID::None);
    EXPECT_EQ(data.player.progression.maxSeenJellyLevel, 1);
    EXPECT_EQ(data.player.currencies.gold, BigInt::zero);

    data.state.mergeGrid.currentCardCost = BigInt::zero;  // nothing costs anything: no gold
    SetJellies({2});
    Frame();
    EXPECT_EQ(Current(), PopupID::None);
    // The seen level advances even though nothing was shown; otherwise level 2 would still count
    // as new once cards cost something again. Passing a level silently does not trigger a save
    // either.
    EXPECT_EQ(data.player.progression.maxSeenJellyLevel, 2);
    EXPECT_EQ(Saves(), 0);
}

TEST_F(PopupControllerTest, AfterAPrestigeANewJellyLevelPaysAgain) {
    SetJellies({2});
    Frame();
    Cancel();
    EXPECT_EQ(data.player.currencies.gold, BigInt(800));
    // The prestige resets the seen level; the grid's reset raises it to the initial level.
    data.player.progression.maxSeenJellyLevel = 1;
    // The grid is changed before the next frame runs. If the level 2 jelly were still there when
    // the controller stepped with a seen level of 1, the popup would open at once.
    SetJellies({1});
    Frame(2);
    EXPECT_EQ(Current(), PopupID::None);
    SetJellies({2});
    Frame();
    ASSERT_EQ(Current(), PopupID::JellyLvl);
    Cancel();
    // The second discovery of level 2 pays another 800, because payment depends on the current
    // seen level and not on what was ever paid before.
    EXPECT_EQ(data.player.currencies.gold, BigInt(1600));
}

// Only a finished video multiplies the reward: 800 * 3 = 2400. Skipping, failing or closing still
// pays the plain 800, so the player never loses the base reward, and all of these are tracked as a
// denial.
TEST_F(PopupControllerTest, NewCardVideoOutcomes) {
    struct Case {
        const char* name;
        bool adReady;
        bool canShowAds;
        std::optional<ShowResult> video;  // none: closed without asking for one
        double gold;
        int offered;
        const char* tracked;
    } cases[] = {
        {"watched", true, true, ShowResult::Finished, 2400, 1, "new_card_discovered/watch"},
        {"skipped", true, true, ShowResult::Skipped, 800, 1, "new_card_discovered/deny"},
        {"failed", true, true, ShowResult::Failed, 800, 1, "new_card_discovered/deny"},
        {"closed", true, true, std::nullopt, 800, 1, "new_card_discovered/deny"},
        {"tutorial holds ads back", true, false, std::nullopt, 800, 0, "new_card_discovered/deny"},
        {"no ad ready", false, true, std::nullopt, 800, 0, "new_card_discovered/deny"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so gold, statistics, seen level and recorded requests are
        // put back by hand. Without resetting the seen level, level 2 would no longer be new and
        // no popup would open from the second case on.
        data.player.currencies.gold = BigInt::zero;
        data.player.statistic = {};
        data.player.progression.maxSeenJellyLevel = 1;
        requests.clear();
        service->SetAllReady(c.adReady);
        data.state.tutorialData.canShowAds = c.canShowAds;
        SetJellies({2});
        Frame();
        ASSERT_EQ(Current(), PopupID::JellyLvl);
        // A video is offered only when one is ready and the tutorial allows ads. The offer
        // counters follow the same condition, so the last two cases count 0 although their popup
        // does open.
        EXPECT_EQ(data.ui.isAdVideoAvailable, c.adReady && c.canShowAds);
        EXPECT_EQ(data.player.statistic.adsOffered, c.offered);
        EXPECT_EQ(data.player.statistic.adsOfferedToday, c.offered);
        if (c.video) {
            Confirm();
            // Confirming does not close the popup or pay; it leaves an ad request pending, and the
            // outcome of the video decides the reward.
            ASSERT_NE(controller->CurrentAdRequest(), nullptr);
            EXPECT_EQ(Current(), PopupID::JellyLvl) << "stays up while the video plays";
            WatchVideo(*c.video);
        } else {
            Cancel();
        }
        EXPECT_EQ(Current(), PopupID::None);
        EXPECT_NEAR(data.player.currencies.gold.ToDouble(), c.gold, 1e-3);
        EXPECT_EQ(AdEvents(), std::vector<std::string>{c.tracked});
        // The request must be let go once answered, whichever way the popup was closed, so that
        // the next popup starts without an old video attached.
        EXPECT_EQ(controller->CurrentAdRequest(), nullptr);
    }
}

TEST_F(PopupControllerTest, ASecondConfirmWhileAVideoRunsAsksForNoSecondVideo) {
    service->SetAllReady(true);
    SetJellies({2});
    Frame();
    Confirm();
    Frame(2);
    // The first request is still running here, so this confirm must be swallowed. Both the number
    // of videos shown and the number queued with the ad manager stay at 1.
    Confirm();
    Frame(2);
    EXPECT_EQ(service->Shown().size(), 1u);
    EXPECT_EQ(ads->QueuedRequests(), 1u);
}

// --- Player levels ----------------------------------------------------------------------------

TEST_F(PopupControllerTest, TwoLevelsAtOnceShowTwoPopupsEachPayingItsOwnEntryOnce) {
    // Jumps two levels without a frame in between. The controller must still go through levels 2
    // and 3 separately, since each has its own reward entry.
    data.player.progression.level = 3;
    Frame();
    ASSERT_EQ(Current(), PopupID::PlayerLvl);
    EXPECT_EQ(data.ui.levelUpUIData.playerLevel, 2);
    EXPECT_EQ(data.ui.levelUpUIData.reward, &levelTwoReward);
    // A level-up popup offers no way to refuse: cancelling neither closes it nor gives up the
    // reward.
    Cancel();  // ignored
    EXPECT_EQ(Current(), PopupID::PlayerLvl);
    Confirm();
    EXPECT_EQ(Current(), PopupID::None);
    EXPECT_EQ(data.player.currencies.gems, BigInt(5));
    EXPECT_TRUE(data.player.HasFeature(Player::UnlockedFeatures::Zap));
    Frame();
    ASSERT_EQ(Current(), PopupID::PlayerLvl);
    EXPECT_EQ(data.ui.levelUpUIData.playerLevel, 3);
    Confirm();
    Confirm();  // no popup: dropped
    // Gems stay at the 5 paid for level 2, which shows that its entry was not paid again with
    // level 3. The 1000 gold and the extra slot belong to the level 3 entry.
    EXPECT_EQ(data.player.currencies.gems, BigInt(5));
    EXPECT_EQ(data.player.currencies.gold, BigInt(1000));
    EXPECT_EQ(data.player.mergeGrid.rewardedRegularSlots, 1);
    EXPECT_EQ(data.player.progression.maxSeenPlayerLevel, 3);
    EXPECT_EQ(Saves(), 2);
    Frame(2);
    EXPECT_EQ(Current(), PopupID::None);
}

TEST_F(PopupControllerTest, FiveMergesOfLevelOneJelliesBringTheLevelTwoPopup) {
    progression.StartXp = 10;
    data.player.progression.xp = 0;
    // Init runs after StartXp is changed and the XP is zeroed, so the progression state is set up
    // from the values this test uses.
    PlayerProgression::Init(data.player.progression, progression);
    for (int merge = 1; merge <= 5; ++merge) {
        // Checked before each merge, so the last pass proves that four merges are not enough and
        // the fifth is the one that crosses the threshold.
        EXPECT_EQ(Current(), PopupID::None) << "after " << merge - 1 << " merges";
        PlayerProgression::AddXP(data.player.progression, progression,
                                 PlayerProgressionBalancing::CalcGainedXp(progression, 1));
        Frame();
    }
    ASSERT_EQ(Current(), PopupID::PlayerLvl);
    EXPECT_EQ(data.ui.levelUpUIData.playerLevel, 2);
}

TEST_F(PopupControllerTest, LevelsWithoutARewardEntryPassQuietly) {
    // Leaves a single entry, for level 4. Levels 2 and 3 then have nothing to pay and are marked
    // as seen one per frame, so the popup for level 4 appears on the third frame.
    progression.Rewards = {{4, &levelTwoReward}};
    data.player.progression.level = 4;
    Frame();  // level 2: no entry
    EXPECT_EQ(Current(), PopupID::None);
    EXPECT_EQ(data.player.progression.maxSeenPlayerLevel, 2);
    Frame();  // level 3: no entry
    EXPECT_EQ(data.player.progression.maxSeenPlayerLevel, 3);
    Frame();
    ASSERT_EQ(Current(), PopupID::PlayerLvl);
    EXPECT_EQ(data.ui.levelUpUIData.playerLevel, 4);
}

// --- Priority and one popup at a time -----------------------------------------------------------

TEST_F(PopupControllerTest, JellyThenPlayerLevelThenRequestsOneAtATime) {
    // The two requests are queued before the levels are raised, so the order seen below comes from
    // priority and not from arrival: jelly level, player level, then the queue from its front.
    int actions = 0;
    auto stage = Queue(PopupID::StageCompleted, [&] { ++actions; });
    auto over = Queue(PopupID::GameOver);
    data.player.progression.level = 2;
    SetJellies({2});

    std::vector<PopupID> shown;
    // The limit of 20 frames ends the loop if a popup never opens, so a failure shows up in the
    // comparison of the list instead of hanging the test.
    for (int frame = 0; frame < 20 && shown.size() < 4; ++frame) {
        Frame();
        if (Current() != PopupID::None) {
            shown.push_back(Current());
            // The action belongs to the stage request alone. The count is therefore 0 during the
            // two level popups, becomes 1 when the stage popup opens and remains 1 while the
            // game-over popup is up.
            const bool stageShown =
                Current() == PopupID::StageCompleted || Current() == PopupID::GameOver;
            EXPECT_EQ(actions, stageShown ? 1 : 0) << "the stage's action runs when it opens";
            // "Get" on the new card, confirm on the others.
            Current() == PopupID::JellyLvl ? Cancel() : Confirm();
            EXPECT_EQ(Current(), PopupID::None) << "every popup returns to none first";
        }
    }
    EXPECT_EQ(shown, (std::vector<PopupID>{PopupID::JellyLvl, PopupID::PlayerLvl,
                                           PopupID::StageCompleted, PopupID::GameOver}));
    EXPECT_EQ(actions, 1);
    // The returned handle stays readable after the entry has left the queue, which is how the
    // asker learns the answer.
    EXPECT_EQ(stage->result, Result::Confirmed);
    EXPECT_EQ(over->result, Result::Confirmed);
    EXPECT_TRUE(data.state.popupRequests.empty());
}

TEST_F(PopupControllerTest, ARequestLeavesTheQueueOnlyWhenAnswered) {
    auto stage = Queue(PopupID::StageCompleted);
    Frame();
    ASSERT_EQ(Current(), PopupID::StageCompleted);
    // The entry stays in the queue while its popup is open; it is removed together with the
    // answer, not on opening.
    EXPECT_EQ(data.state.popupRequests.size(), 1u);
    // A level reached while the stage popup is up waits for it.
    data.player.progression.level = 2;
    Frame(3);
    EXPECT_EQ(Current(), PopupID::StageCompleted);
    EXPECT_FALSE(stage->result);
    // A stage popup has nothing to refuse, so cancelling it gives the same Confirmed result as
    // confirming it.
    Cancel();
    EXPECT_EQ(stage->result, Result::Confirmed);
    EXPECT_TRUE(data.state.popupRequests.empty());
    EXPECT_EQ(Saves(), 1);
    Frame();
    EXPECT_EQ(Current(), PopupID::PlayerLvl);
}

TEST_F(PopupControllerTest, AnswersBeforeAPopupOpensAreDropped) {
    // Raises the raw events instead of using the helpers, with no popup open. If the recorded
    // answers survived the step, they would dismiss the game-over popup as soon as it opened.
    confirm.Raise();
    cancel.Raise();
    Frame();  // nothing up: the flags go at the end of the step
    EXPECT_EQ(controller->Flags(), 0u);
    Queue(PopupID::GameOver);
    Frame();
    ASSERT_EQ(Current(), PopupID::GameOver);
    Frame(3);
    EXPECT_EQ(Current(), PopupID::GameOver);
}

TEST_F(PopupControllerTest, ARequestOfAnIdNobodyAsksForIsDeclinedWithAWarning) {
    engine::LogCapture log;
    // Level popups come from the player's progress, so their id is not valid as a queued request.
    // The entry has to be answered and removed anyway, or it would block the game-over request
    // behind it.
    auto odd = Queue(PopupID::PlayerLvl);
    auto next = Queue(PopupID::GameOver);
    Frame();
    EXPECT_EQ(odd->result, Result::Declined);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    Frame();
    EXPECT_EQ(Current(), PopupID::GameOver);
}

TEST_F(PopupControllerTest, TheFirstStartPopupIsLeftAlone) {
    // This popup is set directly in the UI data and not opened by the controller. While it is up,
    // the controller must not close it on a confirm, open the queued request or advance the seen
    // jelly level.
    data.ui.currentPopUp = PopupID::FirstStart;
    Queue(PopupID::GameOver);
    SetJellies({3});
    Confirm();
    Frame(3);
    EXPECT_EQ(Current(), PopupID::FirstStart);
    EXPECT_EQ(data.player.progression.maxSeenJellyLevel, 1);
}

// --- Upgrade card -----------------------------------------------------------------------------

TEST_F(PopupControllerTest, UpgradeCardWithoutAReadyVideoIsDeclinedWithoutAPopup) {
    int actions = 0;
    auto request = Queue(PopupID::UpgradeCard, [&] { ++actions; });
    Frame();
    EXPECT_EQ(Current(), PopupID::None);
    EXPECT_EQ(request->result, Result::Declined);
    // The action runs on opening, so a request declined before that must not run it, and no ad
    // offer is counted.
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(data.player.statistic.adsOffered, 0);
}

// The result is Accepted only after a finished video. The action has already run when the popup
// opened, so a declined card has run it too, and the answer is saved in all three cases.
TEST_F(PopupControllerTest, UpgradeCardAnswers) {
    struct Case {
        const char* name;
        std::optional<ShowResult> video;
        Result expected;
        const char* tracked;
    } cases[] = {
        {"watched", ShowResult::Finished, Result::Accepted, "upgrade_card/watch"},
        {"skipped", ShowResult::Skipped, Result::Declined, "upgrade_card/deny"},
        {"closed", std::nullopt, Result::Declined, "upgrade_card/deny"},
    };
    service->SetAllReady(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        int actions = 0;
        auto request = Queue(PopupID::UpgradeCard, [&] { ++actions; });
        Frame();
        ASSERT_EQ(Current(), PopupID::UpgradeCard);
        EXPECT_EQ(actions, 1);
        if (c.video) {
            Confirm();
            WatchVideo(*c.video);
        } else {
            Cancel();
        }
        EXPECT_EQ(request->result, c.expected);
        EXPECT_EQ(AdEvents(), std::vector<std::string>{c.tracked});
        EXPECT_EQ(Saves(), 1);
        EXPECT_EQ(Current(), PopupID::None);
    }
    // Statistics are not reset between these cases, so the three openings add up to 3.
    EXPECT_EQ(data.player.statistic.adsOffered, 3);
}

// --- Instant time reward ----------------------------------------------------------------------

TEST_F(PopupControllerTest, InstantTimeRewardPaysItsHoursOnceAfterAWatchedVideo) {
    service->SetAllReady(true);
    // The flag decides the hours, not the gold held when the popup opens: 2 hours here, against 6
    // in the cases below where the flag is not set.
    data.player.mergeGrid.isBrokeTimeReward = true;
    // Rich again by the time the card is opened: the broke hours still apply.
    data.player.currencies.gold = BigInt(1'000'000);
    auto request = Queue(PopupID::InstantTimeReward);
    Frame();
    ASSERT_EQ(Current(), PopupID::InstantTimeReward);
    const UITimeRewardInstantPopupUIData& popup = data.ui.timeRewardInstantPopupUIData;
    EXPECT_TRUE(popup.adIsAvailable);
    EXPECT_EQ(popup.timeSkippedSeconds, 2 * 3600);
    EXPECT_NEAR(popup.goldPerHour.ToDouble(), 875.37, 0.01);
    EXPECT_NEAR(popup.goldReward->Gold.ToDouble(), 2 * 875.37, 0.01);
    EXPECT_EQ(data.player.statistic.adsOffered, 1);
    Confirm();
    WatchVideo(ShowResult::Finished);
    EXPECT_EQ(request->result, Result::Accepted);
    // The reward is added to the gold already held: 2 * 875.37 = 1750.74, giving about
    // 1,001,750.74.
    EXPECT_NEAR(data.player.currencies.gold.ToDouble(), 1'000'000 + 2 * 875.37, 0.01);
    EXPECT_EQ(AdEvents(), std::vector<std::string>{"instant_time_reward/watch"});
    EXPECT_EQ(Saves(), 1);
}

// None of these answers pays gold or saves. Unlike the upgrade card, this popup opens without a
// ready video; confirming it then yields Confirmed with no ad event, while closing it is still
// tracked as a denial.
TEST_F(PopupControllerTest, InstantTimeRewardOtherAnswers) {
    struct Case {
        const char* name;
        bool adReady;
        bool confirm;
        std::optional<ShowResult> video;
        Result expected;
        std::vector<std::string> tracked;
    } cases[] = {
        {"no video: confirmed, no gold", false, true, std::nullopt, Result::Confirmed, {}},
        {"no video: closed",
         false,
         false,
         std::nullopt,
         Result::Declined,
         {"instant_time_reward/deny"}},
        {"closed", true, false, std::nullopt, Result::Declined, {"instant_time_reward/deny"}},
        {"skipped",
         true,
         true,
         ShowResult::Skipped,
         Result::Declined,
         {"instant_time_reward/deny"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        service->SetAllReady(c.adReady);
        auto request = Queue(PopupID::InstantTimeReward);
        Frame();
        ASSERT_EQ(Current(), PopupID::InstantTimeReward);
        EXPECT_EQ(data.ui.timeRewardInstantPopupUIData.timeSkippedSeconds, 6 * 3600);
        c.confirm ? Confirm() : Cancel();
        if (c.video) {
            WatchVideo(*c.video);
        }
        EXPECT_EQ(request->result, c.expected);
        EXPECT_EQ(data.player.currencies.gold, BigInt::zero);
        EXPECT_EQ(AdEvents(), c.tracked);
        EXPECT_EQ(Saves(), 0);
        EXPECT_EQ(Current(), PopupID::None);
    }
}

TEST_F(PopupControllerTest, InstantTimeRewardOfAbsurdHoursShowsABoundedTime) {
    timeRewards.FastForwardHoursNormal = 1e9f;
    Queue(PopupID::InstantTimeReward);
    Frame();
    ASSERT_EQ(Current(), PopupID::InstantTimeReward);
    // 1e9 hours is 3.6e12 seconds, far beyond a 32-bit int. The expected value is 2^31 - 128, the
    // largest float below 2^31, so the limit holds after converting from float to int.
    EXPECT_EQ(data.ui.timeRewardInstantPopupUIData.timeSkippedSeconds, 2147483520);
    // The hours are read anew when a popup opens, so the changed value affects the second request.
    // Its -3 hours would be -10800 seconds and is raised to 0.
    timeRewards.FastForwardHoursNormal = -3.0f;
    Cancel();
    Queue(PopupID::InstantTimeReward);
    Frame();
    EXPECT_EQ(data.ui.timeRewardInstantPopupUIData.timeSkippedSeconds, 0);
}

// --- Prestige ---------------------------------------------------------------------------------

TEST_F(PopupControllerTest, PrestigeAnswers) {
    struct Case {
        const char* name;
        // Tells three answers apart: false is a plain prestige, true asks for the head start and
        // its video, and an empty value cancels.
        std::optional<bool> headStart;  // none: cancel
        std::optional<ShowResult> video;
        Result expected;
        bool talentsPage;
        const char* tracked;
    } cases[] = {
        {"prestige", false, std::nullopt, Result::Confirmed, true, "prestige_headstart/deny"},
        {"head start watched", true, ShowResult::Finished, Result::Accepted, true,
         "prestige_headstart/watch"},
        {"head start skipped", true, ShowResult::Skipped, Result::Declined, false,
         "prestige_headstart/deny"},
        {"cancel", std::nullopt, std::nullopt, Result::Declined, false, "prestige_headstart/deny"},
    };
    service->SetAllReady(true);
    std::vector<ButtonBarPage> pages;
    // Registered once for all cases, with the vector's address as the token; the vector is emptied
    // at the start of each case so that only that case's page changes are compared.
    data.ui.OnPageChanged->Add(EventWithData<ButtonBarPage>::Action::WithToken(
        &pages, [&](const ButtonBarPage& p) { pages.push_back(p); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        pages.clear();
        data.player.statistic = {};
        int actions = 0;
        auto request = Queue(PopupID::Prestige, [&] { ++actions; });
        Frame();
        ASSERT_EQ(Current(), PopupID::Prestige);
        EXPECT_EQ(actions, 1);
        if (c.headStart) {
            // The view's button; the switcher turns the same raise into a confirm.
            data.ui.prestigePopupUIData.ExecutePrestige->Raise(*c.headStart);
            confirm.Raise();
            Frame();
            // The choice is used up by that step, even while the video is still pending, so it
            // cannot carry over to a later prestige.
            EXPECT_FALSE(controller->PrestigeHeadStart());
            if (c.video) {
                WatchVideo(*c.video);
            }
        } else {
            Cancel();
        }
        EXPECT_EQ(request->result, c.expected);
        // The talents page opens only if the prestige goes ahead. A skipped head start video
        // counts as a refusal and does not fall back to a plain prestige.
        EXPECT_EQ(pages, c.talentsPage ? std::vector<ButtonBarPage>{ButtonBarPage::Talents}
                                       : std::vector<ButtonBarPage>{});
        EXPECT_EQ(AdEvents(), std::vector<std::string>{c.tracked});
        EXPECT_EQ(Saves(), 1);
        EXPECT_EQ(data.player.statistic.adsOffered, 1);
        EXPECT_EQ(Current(), PopupID::None);
    }
}

// --- Progress reset ---------------------------------------------------------------------------

TEST_F(PopupControllerTest, AfterAProgressResetTheNewRecordsAreFollowed) {
    data.player.unlockedFeatures = Player::UnlockedFeatures::OfflineTimeRewards;
    // Lets the controller work with the first set of records, so that the replacement below is a
    // real change for it.
    Frame();
    // The application replaces the records wholesale.
    data.ui = UI{};
    data.player.unlockedFeatures = Player::UnlockedFeatures::OfflineTimeRewards;
    data.player.timeStampOfLastSaveInSeconds = clock.NowSeconds();
    // Gives the controller a step to pick up the new UI record and its events; the focus event
    // raised below belongs to that new record.
    Frame();
    clock.AdvanceSeconds(3600);
    // The last save was stamped just before the clock moved, so the player has been away for 3600
    // seconds. The popup is expected straight from the event, without another frame.
    data.ui.OnApplicationFocus->Raise();
    EXPECT_EQ(Current(), PopupID::TimeReward);
}

}  // namespace
}  // namespace VorlApp::testing
