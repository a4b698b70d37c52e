/*
 * Steps the badge controller by hand over a GameData record and checks which badges it sets in the
 * UI data. The prestige badge comes either from first reaching the prestige stage or from a loss
 * while a prestige is available, and opening the prestige page clears it. The controller remembers
 * how things stood at its first step with the application ready, so the state set up before that
 * step decides the outcome. The counts of upgrades and buy buttons and the ad boost badge are
 * checked after each step against the records as they then are.
 */
#include "meta/BadgeController.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "balancing/Balancing.h"
#include "balancing/PrestigeBalancing.h"
#include "balancing/TalentAttributes.h"
#include "core/GameData.h"
#include "meta/TalentsController.h"

namespace VorlApp {
namespace {

using Page = ButtonBarPage;

// Prestige from stage 5 once two stages were won in the run.
class BadgeControllerTest : public ::testing::Test {
protected:
    PrestigeBalancing prestige;
    Balancing balancing;
    GameData data;
    // Takes the address of data, so it must stay declared after it.
    BadgeController controller{&data};

    void SetUp() override {
        prestige.SoftResetAvailableAtStage = 5;
        prestige.SoftResetAvailableNumStagesPlayed = 2;
        balancing.Prestige = &prestige;
        data.Balancing = &balancing;
        // Without this flag a step shows no badge, as the last test checks.
        data.state.appIsReady = true;
    }
    // Takes a stage number from 1 while the record counts from 0. It also sets the stages won in
    // the run: at stage 5 that is 4, above the 2 needed, so the stage alone decides unless a test
    // overrides the count.
    void AtStage(int stageNumber) {
        data.player.battle.stage.stageIndex = stageNumber - 1;
        data.player.battle.numCompletedStagesInRun = stageNumber - 1;
    }
    void Lose() { ++data.player.statistic.numberOfTimesLost; }
    void Open(Page page) { data.ui.buttonBar.currentPage = page; }
    // Each call is one step of the controller, so Lose, Open and AtStage take effect at the next
    // call and a repeated call is not free of effects.
    bool Badge() {
        controller.Step();
        return data.ui.badgeData.prestigeBadgeVisible;
    }
};

TEST_F(BadgeControllerTest, TheFirstPrestigeBadgeShowsWhenThePlayerFirstReachesThePrestigeStage) {
    // The first step has to happen below stage 5. A controller that starts at stage 5 takes it as
    // reached already and shows no first-time badge.
    AtStage(4);
    EXPECT_FALSE(Badge());
    AtStage(5);
    EXPECT_TRUE(Badge());
    AtStage(6);
    EXPECT_TRUE(Badge()) << "it stays until the page is opened";
    Open(Page::Prestige);
    EXPECT_FALSE(Badge());
    Open(Page::Battle);
    // Once per installation: a later visit of the prestige stage shows nothing by itself.
    AtStage(1);
    EXPECT_FALSE(Badge());
    AtStage(5);
    EXPECT_FALSE(Badge());
}

TEST_F(BadgeControllerTest, ASaveAlreadyAtOrPastThePrestigeStageShowsItOnlyAfterTheNextLoss) {
    struct Case {
        int stage;
        int prestiges;
    };
    // At the prestige stage, past it, and below it but with one prestige already done.
    for (const Case c : {Case{5, 0}, Case{8, 0}, Case{2, 1}}) {
        GameData records;
        records.Balancing = &balancing;
        records.state.appIsReady = true;
        records.player.battle.stage.stageIndex = c.stage - 1;
        // Meets the run condition in all the rows, so only the stage and the losses matter.
        records.player.battle.numCompletedStagesInRun = 2;
        records.player.battle.numPrestigeConverts = c.prestiges;
        records.player.statistic.numberOfTimesLost = 3;  // losses before this start count not
        // A new controller for each row, because one that has already stepped would keep the start
        // of the row before.
        BadgeController badges(&records);
        badges.Step();
        EXPECT_FALSE(records.ui.badgeData.prestigeBadgeVisible) << "stage " << c.stage;
        // Stage 5. The row that began in stage 2 arrives here for the first time in this session,
        // yet its earlier prestige rules out the first-time badge.
        records.player.battle.stage.stageIndex = 4;
        badges.Step();
        EXPECT_FALSE(records.ui.badgeData.prestigeBadgeVisible) << "stage " << c.stage;
        ++records.player.statistic.numberOfTimesLost;
        badges.Step();
        EXPECT_TRUE(records.ui.badgeData.prestigeBadgeVisible) << "stage " << c.stage;
    }
}

TEST_F(BadgeControllerTest, OpeningThePrestigePageClearsTheBadgeAndAcknowledgesAllLosses) {
    // Starting past stage 5 rules out the first-time badge, so what shows below comes from losses.
    AtStage(7);
    EXPECT_FALSE(Badge());
    Lose();
    Lose();
    EXPECT_TRUE(Badge());
    Open(Page::Prestige);
    EXPECT_FALSE(Badge());
    Lose();  // lost while looking at the page: acknowledged too
    EXPECT_FALSE(Badge());
    // Leaving the page must not bring back the three losses seen so far; it takes a fresh one.
    Open(Page::Talents);
    EXPECT_FALSE(Badge());
    Lose();
    EXPECT_TRUE(Badge());
}

TEST_F(BadgeControllerTest, ALossShowsTheBadgeOnlyWhileAPrestigeIsAvailable) {
    AtStage(7);
    // Overrides the 6 that AtStage set, so the stage is high enough but the run is not.
    data.player.battle.numCompletedStagesInRun = 1;  // one stage short in this run
    EXPECT_FALSE(Badge());
    Lose();
    EXPECT_FALSE(Badge());
    data.player.battle.numCompletedStagesInRun = 2;
    EXPECT_TRUE(Badge()) << "the loss still counts once a prestige is available";
}

TEST_F(BadgeControllerTest, CountsTheBuyButtonsTheUpgradesAndFollowsTheAdBoostButton) {
    TalentAttributes capped;
    capped.MaxLevel = 3;
    TalentAttributes open;
    // The talents keep pointers to these elements. A deque leaves its elements in place when one
    // is added at the end, where a growing vector would move them.
    std::deque<Player::TalentSaveData> saved;
    std::vector<TalentsControllerTalent> talents;
    struct Row {
        const TalentAttributes* attributes;
        int level;
        int cost;
    };
    // Unlocked and paid; too dear; locked; at its top level whatever the Bolts; below it.
    for (const Row& row : {Row{&open, 1, 10}, Row{&open, 2, 11}, Row{&open, 0, 1},
                           Row{&capped, 3, 1}, Row{&capped, 2, 10}}) {
        saved.push_back({"t", row.level});
        TalentsControllerTalent talent;
        talent.stateData.saved = &saved.back();
        talent.stateData.cost = VorlLib::BigInt(row.cost);
        talent.Attributes = row.attributes;
        talents.push_back(talent);
    }
    data.state.talents = &talents;
    // Exactly the price of two rows, so an equal price is enough. Each talent is weighed on its
    // own: 10 + 10 is more than the player has, yet both count.
    data.player.currencies.bolts = VorlLib::BigInt(10);

    using Content = Player::MergeGrid::ContentType;
    std::deque<Player::MergeGrid::SlotSaveData> slots;
    for (Content content : {Content::BuyButton, Content::Jelly, Content::BuyButton, Content::Empty,
                            Content::BuyButton}) {
        Player::MergeGrid::SlotSaveData slot;
        slot.content = content;
        slots.push_back(slot);
        State::MergeGrid::Slot view;
        view.saved = &slots.back();
        data.state.mergeGrid.slots.push_back(view);
    }
    data.ui.adBoostsUIData.canPressBoostButton = true;
    controller.Step();
    // A reference into the records, so after the second step it reads the new values.
    const UI::BadgeData& badges = data.ui.badgeData;
    EXPECT_EQ(badges.numberOfUpgradesPossible, 2);
    EXPECT_EQ(badges.numberOfBuyButtons, 3);
    EXPECT_TRUE(badges.adBoostPageHasBadge);

    data.player.currencies.bolts = VorlLib::BigInt(1'000'000);
    data.ui.adBoostsUIData.canPressBoostButton = false;
    // Changes the saved slot behind the view's pointer, which turns the Jelly into a fourth buy
    // button.
    slots[1].content = Content::BuyButton;
    controller.Step();
    EXPECT_EQ(badges.numberOfUpgradesPossible, 3) << "a talent at its top level never counts";
    EXPECT_EQ(badges.numberOfBuyButtons, 4);
    EXPECT_FALSE(badges.adBoostPageHasBadge);
}

TEST_F(BadgeControllerTest, WaitsForTheApplicationAndStartsAgainAfterAProgressReset) {
    data.state.appIsReady = false;
    AtStage(5);
    // This step comes before the application is ready and must not count as the start; otherwise
    // the stage reached here could be mistaken for one reached later.
    EXPECT_FALSE(Badge());
    data.state.appIsReady = true;
    EXPECT_FALSE(Badge()) << "started at the prestige stage: no first-time badge";

    // A progress reset: fresh records, the player starts over.
    data.player = Player();
    // The GameData object, its balancing and the controller stay; only the records are replaced.
    // The controller has to notice this itself and start over, which the badge at the move from
    // stage 4 to 5 proves, since it was refused above.
    data.ui = UI();
    data.state = State();
    data.state.appIsReady = true;
    AtStage(4);
    EXPECT_FALSE(Badge());
    AtStage(5);
    EXPECT_TRUE(Badge());
}

}  // namespace
}  // namespace VorlApp
