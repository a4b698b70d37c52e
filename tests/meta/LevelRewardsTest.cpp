/*
 * Checks the rules for level rewards: which level to present next, which reward belongs to a
 * player level, and how a Jelly level's gold is worked out and whether it gets a popup. The
 * functions are static and work on their arguments alone, so the cases need no controller and no
 * order.
 */
#include "meta/LevelRewards.h"

#include <gtest/gtest.h>

#include "balancing/CardProgressionBalancing.h"

namespace VorlApp {
namespace {

using VorlLib::BigInt;

TEST(LevelRewardsTest, NextPlayerLevelGoesOneAtATime) {
    EXPECT_EQ(LevelRewards::NextPlayerLevel(1, 1), std::nullopt);
    EXPECT_EQ(LevelRewards::NextPlayerLevel(1, 3), 2);
    EXPECT_EQ(LevelRewards::NextPlayerLevel(2, 3), 3);
    // A seen level above the current one gives nothing instead of counting backwards.
    EXPECT_EQ(LevelRewards::NextPlayerLevel(5, 3), std::nullopt);
}

TEST(LevelRewardsTest, FindRewardTakesTheFirstEntryOfTheLevel) {
    RewardAttributes first;
    RewardAttributes second;
    PlayerProgressionBalancing balancing;
    balancing.Rewards = {{2, &first}, {4, &first}, {4, &second}};
    EXPECT_EQ(LevelRewards::FindReward(balancing, 3), nullptr);
    ASSERT_NE(LevelRewards::FindReward(balancing, 4), nullptr);
    // Compares addresses: the result points into balancing.Rewards, so it lasts only as long as
    // that list is left alone.
    EXPECT_EQ(LevelRewards::FindReward(balancing, 4), &balancing.Rewards[1]);
    EXPECT_EQ(LevelRewards::FindReward(balancing, 2)->reward, &first);
}

TEST(LevelRewardsTest, NextJellyLevelGoesOneAtATime) {
    EXPECT_EQ(LevelRewards::NextJellyLevel(0, 0), std::nullopt);
    EXPECT_EQ(LevelRewards::NextJellyLevel(0, 3), 1);
    EXPECT_EQ(LevelRewards::NextJellyLevel(2, 3), 3);
    EXPECT_EQ(LevelRewards::NextJellyLevel(3, 3), std::nullopt);
    // After a prestige the seen level is 0 again while the grid may be empty.
    EXPECT_EQ(LevelRewards::NextJellyLevel(0, 0), std::nullopt);
}

TEST(LevelRewardsTest, JellyRewardIsTheCardProgressionGold) {
    CardProgressionBalancing balancing;
    balancing.CardCostScale = 2.0;
    // Two cards are paid for, the second at CardCostScale times the first: 10 + 10 * 2 = 30.
    balancing.CardCount = 2;
    balancing.CardLevelScale = 1.0;
    balancing.AdMultiplier = 3;
    RewardAttributes reward;
    reward.name = "NewCard";
    LevelRewards::FillJellyReward(balancing, 2, BigInt(10), reward);
    EXPECT_EQ(reward.Gold, BigInt(30));  // 10 + 20
    EXPECT_EQ(reward.CurrencyAdMultiplier, 3.0f);
    // The name set beforehand must survive, so the fill may not replace the whole record.
    EXPECT_EQ(reward.name, "NewCard");
}

TEST(LevelRewardsTest, OnlyLevelsAboveOneWithGoldShowAPopup) {
    // Both conditions must hold, and half a coin at level 7 is still gold.
    struct Case {
        int level;
        double gold;
        bool shows;
    } cases[] = {{1, 100, false}, {2, 100, true}, {2, 0, false}, {7, 0.5, true}, {0, 5, false}};
    for (const Case& c : cases) {
        RewardAttributes reward;
        reward.Gold = BigInt(c.gold);
        EXPECT_EQ(LevelRewards::JellyRewardShowsPopup(c.level, reward), c.shows)
            << "level " << c.level << " gold " << c.gold;
    }
}

}  // namespace
}  // namespace VorlApp
