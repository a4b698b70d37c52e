/*
 * Plays the part of the quest rules: it writes a quest, its objective text and the player's
 * counters into GameData, steps the widget and checks what the widget shows. When a quest goes
 * while the count of completed quests and a boost go up, the widget plays a completion and then
 * brings in the boost's badge. When a quest just goes, the panel fades out with its old text.
 */
#include "ui/UIQuestWidget.h"

#include <gtest/gtest.h>

#include <string>

#include "balancing/Balancing.h"
#include "balancing/BalancingLoader.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "ui/FancyBar.h"
#include "ui/FancyText.h"

namespace VorlApp {
namespace {

using QuestType = QuestDefinition::QuestType;

// The widget over a bare battle area, fed with the shipped quests by hand the way the quest
// rules feed it.
class UIQuestWidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Loaded once for the whole suite and freed in TearDownTestSuite. The data of each test
        // only borrows the pointer, so the result has to outlive every test.
        loaded = new BalancingLoadResult(LoadBalancing(engine::ResourceFolder()));
    }
    static void TearDownTestSuite() {
        delete loaded;
        loaded = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(loaded->balancing, nullptr);
        data.Balancing = loaded->balancing.get();
        data.state.appIsReady = true;
        widget.Build(canvas);
    }
    const QuestDefinition& Quest(const char* name) {
        const QuestDefinition* quest = data.Balancing->assets.questDefinitions.Find(name);
        EXPECT_NE(quest, nullptr) << name;
        return *quest;
    }
    void Frames(int n, float seconds = 0.05f) {
        for (int i = 0; i < n; ++i) {
            widget.Update(data, seconds);
        }
    }
    // Keeps only the address of the quest, which therefore has to outlive its use; those from
    // Quest() belong to the suite's balancing. The objective is text because the widget puts it
    // into its sentence as it is.
    void Give(const QuestDefinition& quest, const std::string& objective) {
        data.ui.questUIData.questDefinition = &quest;
        data.ui.questUIData.questObjective = objective;
    }
    std::string Objective() const { return widget.Objective()->text; }

    static BalancingLoadResult* loaded;
    GameData data;
    engine::ui::Canvas canvas;
    UIQuestWidget widget;
};

BalancingLoadResult* UIQuestWidgetTest::loaded = nullptr;

TEST(UIQuestWidgetText, EachQuestTypeNamesItsGoal) {
    // BuyUpgrade and None leave the number out; the other types put it into their text.
    const struct {
        QuestType type;
        const char* text;
    } cases[] = {
        {QuestType::CompleteStage, "Complete Stage 7"},
        {QuestType::ReachLevel, "Reach Player Level 7"},
        {QuestType::BuyUpgrade, "Use Bolts to Upgrade"},
        {QuestType::DefeatEnemies, "Defeat 7 Bots"},
        {QuestType::CollectGold, "Collect 7 Coins"},
        {QuestType::ReachCardLevel, "Have a Level 7 Jelly"},
        {QuestType::Merge, "Merge 7 Jellys"},
        {QuestType::ZapEnemies, "Zap Bots 7 Times"},
        {QuestType::CompleteEncounter, "Defeat Bot Wave 7"},
        {QuestType::None, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UIQuestWidget::ObjectiveText(c.type, "7"), c.text);
    }
}

TEST_F(UIQuestWidgetTest, AQuestShowsItsGoalItsRewardItsProgressAndItsCompletion) {
    Frames(2);
    EXPECT_FALSE(widget.IsShown()) << "no quest, no panel";

    const QuestDefinition& merge = Quest("Quest_Merge8");
    Give(merge, "8");
    Frames(1);
    EXPECT_TRUE(widget.IsShown());
    EXPECT_EQ(widget.ShownQuest(), &merge);
    EXPECT_EQ(Objective(), "Merge 8 Jellys");
    // questBoostValue x BaseValue: 1 x 0.1.
    EXPECT_EQ(widget.RewardValue()->text, "x 0.1");
    EXPECT_EQ(widget.RewardIcon()->kind, ArtImage::Kind::Jelly);
    EXPECT_LT(widget.Root()->alpha, 1.0f) << "the panel comes in";
    // Ten frames of 0.05 s are half a second, enough for the panel to be fully in.
    Frames(10);
    EXPECT_FLOAT_EQ(widget.Root()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(widget.ProgressBar()->Value(), 0.0f);

    // Four merges later.
    data.player.statistic.numCardsMerged += 4;
    // The objective holds what is still to do. With 4 of the 8 merges left, the text counts down
    // to 4 while the bar fills to 0.5.
    data.ui.questUIData.questObjective = "4";
    Frames(1);
    EXPECT_EQ(Objective(), "Merge 4 Jellys");
    EXPECT_FLOAT_EQ(widget.ProgressBar()->Value(), 0.5f);

    // Done: the quest rules count it, raise the boost and clear the quest.
    ++data.player.statistic.numCompletedQuests;
    data.player.quest.activeQuestBoosts.jellyDamageMultiplier = 1.1f;
    // The count, the boost and the cleared quest all change before the next Update, so the widget
    // meets them in a single frame. That is what sets this apart from a quest that is merely taken
    // away.
    data.ui.questUIData.questDefinition = nullptr;
    Frames(1);
    EXPECT_TRUE(widget.IsShown());
    EXPECT_TRUE(widget.IsCompleting());
    EXPECT_EQ(Objective(), "Quest complete!");
    EXPECT_FLOAT_EQ(widget.ProgressBar()->Value(), 1.0f);
    // The state has the new multiplier at once; only its badge is held back.
    EXPECT_FLOAT_EQ(data.state.activeQuestBoosts[1].value, 1.1f);
    EXPECT_FALSE(widget.Boost(1).IsVisible()) << "the badge waits for the completion to play";

    // The cast drops a fraction of a frame, so one more frame makes sure that the delay is over.
    Frames(static_cast<int>(widget.UpdateQuestBoostsDelay / 0.05f) + 1);
    EXPECT_TRUE(widget.Boost(1).IsVisible());
    EXPECT_EQ(widget.Boost(1).ValueText()->text, "x 1.1");
    EXPECT_TRUE(widget.Boost(1).IsUpgrading());
    EXPECT_FALSE(widget.Boost(0).IsVisible());
    EXPECT_FALSE(widget.Boost(2).IsVisible());

    // The completion text stays for kCompleteSeconds and the fade follows, so both times are
    // added. The frames already run for the badge's delay only add to the margin.
    Frames(
        static_cast<int>((UIQuestWidget::kCompleteSeconds + UIQuestWidget::kFadeSeconds) / 0.05f) +
        2);
    EXPECT_FALSE(widget.IsShown());
    EXPECT_TRUE(widget.Boost(1).IsVisible()) << "the boost lasts the run";
}

TEST_F(UIQuestWidgetTest, AQuestClearedWithoutCompletionLeavesQuietly) {
    Give(Quest("Quest_Defeat40"), "40");
    // Lets the panel come in fully, so that the later frames show nothing but the fade-out.
    Frames(10);
    ASSERT_EQ(Objective(), "Defeat 40 Bots");
    // A prestige: the quest and the boosts go, nothing was completed.
    data.ui.questUIData.questDefinition = nullptr;
    Frames(1);
    EXPECT_FALSE(widget.IsCompleting());
    // The text stays as it was during the fade: "Quest complete!" must not show up for a quest
    // that nobody completed.
    EXPECT_EQ(Objective(), "Defeat 40 Bots");
    Frames(static_cast<int>(UIQuestWidget::kFadeSeconds / 0.05f) + 2);
    EXPECT_FALSE(widget.IsShown());

    // The next quest comes in afresh.
    Give(Quest("Quest_Zap10"), "10");
    Frames(1);
    EXPECT_TRUE(widget.IsShown());
    EXPECT_EQ(Objective(), "Zap Bots 10 Times");
    EXPECT_EQ(widget.RewardIcon()->kind, ArtImage::Kind::Bolt);
}

TEST_F(UIQuestWidgetTest, ABoostBadgeShowsOnlyAboveOneAndATapShowsTheNames) {
    Player::Quest::QuestBoosts& saved = data.player.quest.activeQuestBoosts;
    // The multipliers belong to the badges by index: 0 is zap, 1 is Jelly damage and 2 is gold per
    // coin. No quest completes in this test, so the badges appear in the first frame, without the
    // delay that follows a completion.
    saved.zapMultiplier = 1.0f;
    saved.jellyDamageMultiplier = 1.2f;
    saved.goldPerCoinMultiplier = 1.5f;
    Frames(1);
    EXPECT_FALSE(widget.Boost(0).IsVisible()) << "a boost of 1.0 is no boost";
    ASSERT_TRUE(widget.Boost(1).IsVisible());
    EXPECT_EQ(widget.Boost(1).ValueText()->text, "x 1.2");
    EXPECT_EQ(widget.Boost(2).ValueText()->text, "x 1.5");
    EXPECT_EQ(data.state.activeQuestBoosts[2].definition->BoostType,
              QuestBoostDefinition::Type::GoldPerCoinLoot);
    EXPECT_FALSE(widget.Boost(1).IsExtended());

    widget.OnTapToExtendQuestBoosts();
    Frames(1);
    EXPECT_TRUE(widget.Boost(1).IsExtended());
    EXPECT_TRUE(widget.Boost(1).NameText()->active);
    EXPECT_EQ(widget.Boost(1).NameText()->text, "Jelly Damage");
    // No second tap is needed: the names go by themselves once kExtendSeconds have passed. The two
    // extra frames make up for the fraction that the cast drops.
    Frames(static_cast<int>(UIQuestBoost::kExtendSeconds / 0.05f) + 2);
    EXPECT_FALSE(widget.Boost(1).IsExtended());

    // A prestige brings every boost back to 1: the badges go.
    for (State::ActiveQuestBoost& boost : data.state.activeQuestBoosts) {
        boost.Deactivate();
    }
    Frames(1);
    for (int i = 0; i < UIQuestWidget::kBoosts; ++i) {
        EXPECT_FALSE(widget.Boost(i).IsVisible()) << i;
    }
}

}  // namespace
}  // namespace VorlApp
