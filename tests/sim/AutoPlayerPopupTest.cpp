/*
 * Tests how an automated player answers popups and decides when to prestige. One static rule
 * weighs reward, purse, defeats and stall time; another static function maps the popup and the UI
 * data to an answer. The fixture tests run the whole loop: a frame brings up the popup, the player
 * answers it, and further frames settle the result. Player, UI data and battle record last through
 * a whole test, so later rounds depend on what earlier ones left behind.
 */
#include <gtest/gtest.h>

#include "balancing/PrestigeBalancing.h"
#include "sim/AutoPlayer.h"
#include "ui/PopupFlowFixture.h"

namespace VorlApp::testing {
namespace {

using brume_sim::AutoPlayer;
using Answer = AutoPlayer::PopupAnswer;
using VorlLib::BigInt;

// Two conditions must both hold: the run has stalled, by defeats or by time without a new stage,
// and the reward is above zero and at least half of what is held. With 200 held the limit is 100,
// so 100 is taken and 99 is not.
TEST(AutoPlayerPrestige, PaysWellOnlyForAStalledRunAndAWorthwhileReward) {
    PrestigeBalancing balancing;
    balancing.TimesDefeatedHint = 3;
    struct Case {
        double reward;
        double held;
        int defeats;
        bool takes;
    } cases[] = {
        {100, 0, 3, true},      // stalled, something to gain
        {100, 0, 2, false},     // the run still moves on
        {0, 0, 5, false},       // nothing to gain
        {100, 200, 3, true},    // half the purse
        {99, 200, 3, false},    // less than half the purse
        {1e30, 1e30, 9, true},  // big numbers
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            AutoPlayer::PrestigePaysWell(BigInt(c.reward), BigInt(c.held), c.defeats, balancing),
            c.takes)
            << c.reward << " Bolts, " << c.held << " held, " << c.defeats << " defeats";
    }
    // A run that no longer reaches new stages is at its wall without losing: a long run creeps
    // on against Bots it can no longer beat quickly.
    struct Creep {
        double stalledSeconds;
        double held;
        bool takes;
    } creeps[] = {
        {AutoPlayer::kStalledRunSeconds, 0, true},
        {AutoPlayer::kStalledRunSeconds - 1.0, 0, false},
        {AutoPlayer::kStalledRunSeconds * 3, 300, false},  // still less than half the purse
    };
    // Zero defeats are passed, so only the time can count as a stall. The limit itself already
    // counts, one second less does not, and in the last row 100 stays below half of 300 however
    // long the stall.
    for (const Creep& c : creeps) {
        EXPECT_EQ(AutoPlayer::PrestigePaysWell(BigInt(100), BigInt(c.held), 0, balancing,
                                               c.stalledSeconds),
                  c.takes)
            << c.stalledSeconds << " s without a new stage, " << c.held << " held";
    }
    balancing.TimesDefeatedHint = 0;  // no hint: one defeat is a stall
    // Without a hint a run with no defeats must still not count as stalled, although 0 defeats
    // would reach a hint of 0.
    EXPECT_FALSE(AutoPlayer::PrestigePaysWell(BigInt(100), BigInt(0), 0, balancing));
    EXPECT_TRUE(AutoPlayer::PrestigePaysWell(BigInt(100), BigInt(0), 1, balancing));
}

// Adds the automated player and a prestige record to the popup fixture. The player is a member, so
// its counts and its memory of skipped videos start afresh for each test.
class AutoPlayerPopupTest : public PopupFlowFixture {
protected:
    AutoPlayer player{3};
    PrestigeBalancing prestige;

    // The base set-up has to come first, because the root it provides is then replaced by one that
    // also has a prestige record. Ownership of the new root moves into data, but the records it
    // points to remain members of the fixture. Tests can therefore change prestige afterwards, as
    // the last line here does.
    void SetUp() override {
        PopupFlowFixture::SetUp();
        // The fixture's root plus the prestige record.
        auto root = std::make_unique<Balancing>();
        root->PlayerProgression = &progression;
        root->TimeRewards = &timeRewards;
        root->JellyProgression = &jellyProgression;
        root->MergeSequences = &mergeSequences;
        root->Prestige = &prestige;
        data.AdoptBalancing(std::move(root));
        prestige.TimesDefeatedHint = 2;
    }

    // Lets the player answer the popup that is up, through the real controller, and returns the
    // answer chosen. A frame must have shown the popup before this is called.
    Answer Reply() { return player.AnswerPopup(*controller, data, ads.get()); }
};

TEST_F(AutoPlayerPopupTest, ChoosesLikeASensiblePlayer) {
    struct Case {
        const char* name;
        PopupID popup;
        bool videoAvailable;
        bool prestigeWorthIt;
        bool prestigeVideo;
        AutoPlayer::PopupAnswer expected;
    } cases[] = {
        {"level up", PopupID::PlayerLvl, false, false, false, Answer::Confirm},
        {"stage complete", PopupID::StageCompleted, false, false, false, Answer::Confirm},
        {"game over", PopupID::GameOver, false, false, false, Answer::Confirm},
        {"new card, no video", PopupID::JellyLvl, false, false, false, Answer::Cancel},
        {"new card, video", PopupID::JellyLvl, true, false, false, Answer::Confirm},
        {"offline, no video", PopupID::TimeReward, false, false, false, Answer::Cancel},
        {"offline, video", PopupID::TimeReward, true, false, false, Answer::Confirm},
        {"instant, no video", PopupID::InstantTimeReward, false, false, false, Answer::Cancel},
        {"instant, video", PopupID::InstantTimeReward, true, false, false, Answer::Confirm},
        {"upgrade card", PopupID::UpgradeCard, true, false, false, Answer::Confirm},
        {"prestige not worth it", PopupID::Prestige, false, false, true, Answer::Cancel},
        {"prestige", PopupID::Prestige, false, true, false, Answer::Prestige},
        {"prestige, head start video", PopupID::Prestige, false, true, true,
         Answer::PrestigeWithHeadStart},
        {"nothing up", PopupID::None, false, false, false, Answer::None},
        {"first start", PopupID::FirstStart, false, false, false, Answer::None},
    };
    for (const Case& c : cases) {
        data.ui.currentPopUp = c.popup;
        data.ui.isAdVideoAvailable = c.videoAvailable;
        // The instant reward popup has an availability flag of its own, so both flags follow the
        // same column.
        data.ui.timeRewardInstantPopupUIData.adIsAvailable = c.videoAvailable;
        // Together with the 2 defeats below, which meet the hint set in SetUp, this leaves the
        // reward as the deciding factor: 50 Bolts are worth it and 0 are not. A ready video does
        // not make up for a missing reward.
        data.ui.prestigeUIData.bolts = BigInt(c.prestigeWorthIt ? 50 : 0);
        data.player.battle.timesDefeatedInRun = 2;
        EXPECT_EQ(AutoPlayer::ChooseAnswer(data, c.prestigeVideo), c.expected) << c.name;
    }
}

TEST_F(AutoPlayerPopupTest, AnswersThroughThePopupEvents) {
    SetJellies({2});
    Frame();
    ASSERT_EQ(Current(), PopupID::JellyLvl);
    EXPECT_EQ(Reply(), Answer::Cancel);  // no video on this machine
    Frame();
    EXPECT_EQ(Current(), PopupID::None);
    // Cancel turns down only the video: the popup still leaves the gold at 800.
    EXPECT_EQ(data.player.currencies.gold, BigInt(800));
    EXPECT_EQ(player.Counts().popups, 1);
    EXPECT_EQ(player.Counts().videos, 0);
}

TEST_F(AutoPlayerPopupTest, WatchesAVideoOnlyWhenOneIsReady) {
    service->SetAllReady(true);
    service->SetAutoResult(ShowResult::Finished);
    SetJellies({2});
    Frame();
    ASSERT_TRUE(data.ui.isAdVideoAvailable);
    EXPECT_EQ(Reply(), Answer::Confirm);
    // More frames than after a Cancel, so that the video can finish and its result can reach the
    // popup.
    Frame(6);
    EXPECT_EQ(Current(), PopupID::None);
    // Three times the 800 that the same card leaves without a video.
    EXPECT_NEAR(data.player.currencies.gold.ToDouble(), 2400, 1e-3);
    EXPECT_EQ(player.Counts().videos, 1);
}

TEST_F(AutoPlayerPopupTest, TakesAWorthwhilePrestigeAndDeclinesOtherwise) {
    // Each result matches one answer: Confirmed is a plain prestige, Accepted one with the head
    // start, and Declined a cancel.
    struct Case {
        const char* name;
        int defeats;
        bool videoReady;
        State::PopupRequest::Result expected;
    } cases[] = {
        {"stalled", 2, false, Result::Confirmed},
        {"stalled, head start", 2, true, Result::Accepted},
        {"still moving", 0, false, Result::Declined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service->SetAllReady(c.videoReady);
        service->SetAutoResult(ShowResult::Finished);
        data.player.battle.timesDefeatedInRun = c.defeats;
        data.ui.prestigeUIData.bolts = BigInt(60);
        // Keep the request, because its result is filled in only after the popup has been answered
        // and more frames have run.
        auto request = Queue(PopupID::Prestige);
        Frame();
        ASSERT_EQ(Current(), PopupID::Prestige);
        Reply();
        Frame(6);
        EXPECT_EQ(request->result, c.expected);
        EXPECT_EQ(Current(), PopupID::None);
    }
}

TEST_F(AutoPlayerPopupTest, AfterASkippedHeadStartVideoTheNextPrestigeOfTheRunIsPlain) {
    service->SetAllReady(true);
    service->SetAutoResult(ShowResult::Skipped);
    data.player.battle.timesDefeatedInRun = 2;
    data.ui.prestigeUIData.bolts = BigInt(60);
    // Runs one full prestige popup and returns the player's answer with the game's result. The two
    // can differ: asking for the head start ends as Declined when the video is skipped.
    auto ask = [&] {
        auto request = Queue(PopupID::Prestige);
        Frame();
        EXPECT_EQ(Current(), PopupID::Prestige);
        const Answer answer = Reply();
        Frame(6);
        EXPECT_EQ(Current(), PopupID::None);
        return std::make_pair(answer, request->result);
    };
    // The video is skipped: the game keeps the run going.
    EXPECT_EQ(ask(), std::make_pair(Answer::PrestigeWithHeadStart,
                                    std::optional<Result>(Result::Declined)));
    // The player asked for the video once in this run and did not watch it: a plain prestige,
    // though a video is ready again.
    ASSERT_TRUE(ads->AdIsReady(AdManager::AdID::Prestige));
    EXPECT_EQ(ask(), std::make_pair(Answer::Prestige, std::optional<Result>(Result::Confirmed)));
    EXPECT_EQ(player.Counts().popups, 2);
    // A new run offers the head start again.
    data.player.battle.numPrestigeConverts += 1;
    EXPECT_EQ(ask().first, Answer::PrestigeWithHeadStart);
}

TEST_F(AutoPlayerPopupTest, PressesThePrestigeButtonOnlyWhenOfferedAndWorthIt) {
    int presses = 0;
    // Counts how often the button event fires, which shows whether the player really pressed and
    // did not merely return true.
    data.ui.StartPrestige->Add(Event::Action::WithToken(&presses, [&] { ++presses; }));
    prestige.SoftResetAvailableAtStage = 5;
    prestige.SoftResetAvailableNumStagesPlayed = 2;
    data.ui.prestigeUIData.bolts = BigInt(60);
    data.player.battle.timesDefeatedInRun = 2;
    // Exactly the minimum number of stages played, so that this condition holds throughout and the
    // stage and the defeats decide below.
    data.player.battle.numCompletedStagesInRun = 2;
    data.player.battle.stage.stageIndex = 3;  // stage 4: not yet
    EXPECT_FALSE(player.TryPrestigeButton(data));
    // The index counts from zero, so 4 is stage 5, the first at which the button is offered. The
    // single defeat set next is below the hint of 2 and still holds the player back.
    data.player.battle.stage.stageIndex = 4;
    data.player.battle.timesDefeatedInRun = 1;  // not stalled
    EXPECT_FALSE(player.TryPrestigeButton(data));
    data.player.battle.timesDefeatedInRun = 2;
    EXPECT_TRUE(player.TryPrestigeButton(data));
    // One press in all, so the two refused tries did not fire the event.
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace VorlApp::testing
