/*
 * Checks the arithmetic and limits behind gold paid for time: the hourly production rate, the gold
 * for a span of hours, the bounds on time away, and the cooldown and length of instant rewards.
 * The functions are called without an object and read their tuning from a balancing object, so the
 * fixture keeps one with its default values and hooks a reward asset to it. The gold tests build
 * on the rate: 875.37, the rate for 6 cards an hour at cost 100, comes back in them. Many expected
 * numbers rest on those defaults, so retuning them means changing the numbers here as well.
 */
#include "meta/TimeRewards.h"

#include <gtest/gtest.h>

#include "balancing/TimeRewardBalancing.h"
#include "engine/Random.h"

namespace VorlApp {
namespace {

using VorlLib::BigInt;

class TimeRewardsTest : public ::testing::Test {
protected:
    TimeRewardBalancing balancing;
    RewardAttributes goldReward;

    // The balancing keeps a bare pointer to the asset. Both are members of the fixture, so each
    // test gets a fresh pair and no gold amount leaks from one test to the next.
    void SetUp() override { balancing.GoldReward = &goldReward; }
};

TEST_F(TimeRewardsTest, ProductionRateSumsTheNextCardCosts) {
    struct Case {
        double cardsPerHour;
        double cardCost;
        double expected;
    } cases[] = {
        {6, 100, 875.37},    // 100 * (1 + 1.15 + ... + 1.15^5)
        {2.5, 100, 347.25},  // x = 0, 1, 2: 100 + 115 + 132.25
        {3, 100, 347.25},    // a whole count stops before it
        {0, 100, 0},         // no cards, no production
        {0.5, 100, 100},     // any share of a card counts the first one
        {6, 0, 0},           // nothing to buy yet
        {1, 1e30, 1e30},     // big numbers stay big
    };
    for (const Case& c : cases) {
        balancing.CardsPerHour = c.cardsPerHour;
        double rate = TimeRewards::CalcProductionRate(balancing, BigInt(c.cardCost)).ToDouble();
        // The slack grows with the value: 1e25 for 1e30, about 0.019 for 875.37, and still 0.01
        // when 0 is expected.
        EXPECT_NEAR(rate, c.expected, c.expected * 1e-5 + 0.01)
            << c.cardsPerHour << " cards at " << c.cardCost;
    }
}

TEST_F(TimeRewardsTest, GoldRewardIsHoursOfProductionWithTheVideoMultiplier) {
    goldReward.name = "TimeReward";
    balancing.GoldAdMultiplier = 3.0f;
    // CardsPerHour stays at its default, which has to give the 6-card rate of 875.3738. Two hours
    // make 1750.7477, just within 0.01 of 1750.74.
    RewardAttributes reward = TimeRewards::CalcGoldReward(balancing, 2.0f, BigInt(100));
    EXPECT_NEAR(reward.Gold.ToDouble(), 2 * 875.37, 0.01);
    EXPECT_EQ(reward.CurrencyAdMultiplier, 3.0f);
    EXPECT_EQ(reward.name, "TimeReward");
    // The shared asset shows the last amount...
    EXPECT_EQ(goldReward.Gold, reward.Gold);
    // ...while an earlier result kept by a caller is not overwritten by the next call.
    RewardAttributes later = TimeRewards::CalcGoldReward(balancing, 1.0f, BigInt(100));
    EXPECT_NEAR(reward.Gold.ToDouble(), 2 * 875.37, 0.01);
    EXPECT_NEAR(later.Gold.ToDouble(), 875.37, 0.01);
}

TEST_F(TimeRewardsTest, GoldRewardWithoutAnAssetStillPays) {
    balancing.GoldReward = nullptr;
    RewardAttributes reward = TimeRewards::CalcGoldReward(balancing, 0.5f, BigInt(100));
    EXPECT_NEAR(reward.Gold.ToDouble(), 875.37 / 2, 0.01);
}

TEST_F(TimeRewardsTest, OfflineHoursAreCapped) {
    // Below the cap the result is seconds / 3600, so 1800 gives 0.5. Three days give 24, and one
    // second less than a day must not be rounded up to the cap.
    struct Case {
        float seconds;
        float hours;
    } cases[] = {{0, 0}, {1800, 0.5f}, {86400, 24}, {3 * 86400, 24}, {86399, 86399 / 3600.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(TimeRewards::CalcOfflineHours(balancing, c.seconds), c.hours) << c.seconds;
    }
}

TEST_F(TimeRewardsTest, OfflineRewardNeedsMoreThanTheMinimumAbsenceAndOneGold) {
    RewardAttributes reward;
    reward.Gold = BigInt(5);
    // The time bound is exclusive, 300 seconds is not enough, while the gold bound further down is
    // inclusive: exactly 1 is paid, 0.5 is not.
    EXPECT_FALSE(TimeRewards::IsOfflineRewardDue(balancing, 299, reward));
    EXPECT_FALSE(TimeRewards::IsOfflineRewardDue(balancing, 300, reward));
    EXPECT_TRUE(TimeRewards::IsOfflineRewardDue(balancing, 301, reward));
    reward.Gold = BigInt(0.5);
    EXPECT_FALSE(TimeRewards::IsOfflineRewardDue(balancing, 3600, reward));
    reward.Gold = BigInt(1);
    EXPECT_TRUE(TimeRewards::IsOfflineRewardDue(balancing, 3600, reward));
}

TEST_F(TimeRewardsTest, InstantRewardCooldownIsDrawnFromItsRange) {
    engine::Random random(7);
    // A negative start marks that there is no earlier draw, so the first pass cannot count as a
    // variation.
    float previous = -1.0f;
    bool varied = false;
    for (int i = 0; i < 200; ++i) {
        float normal = TimeRewards::CalcInstantRewardRestockDuration(balancing, false, random);
        float broke = TimeRewards::CalcInstantRewardRestockDuration(balancing, true, random);
        EXPECT_GE(normal, 600.0f);
        EXPECT_LE(normal, 900.0f);
        EXPECT_GE(broke, 120.0f);
        EXPECT_LE(broke, 180.0f);
        varied = varied || (previous >= 0.0f && normal != previous);
        previous = normal;
    }
    EXPECT_TRUE(varied) << "every call draws afresh";
}

TEST_F(TimeRewardsTest, InstantRewardCooldownDrawsLikeTheRandomSource) {
    // The same draw as a direct range on the same stream: a replay stays identical.
    engine::Random a(11);
    // Equal seeds give equal streams, so the exact comparison holds only if the function passes
    // the same bounds in the same order and draws nothing beforehand.
    engine::Random b(11);
    EXPECT_EQ(TimeRewards::CalcInstantRewardRestockDuration(balancing, true, a),
              b.Range(balancing.MinCooldownBroke, balancing.MaxCooldownBroke));
}

TEST_F(TimeRewardsTest, InstantForwardTimeByKind) {
    EXPECT_EQ(TimeRewards::CalcInstantForwardTime(balancing, false), 6.0f);
    EXPECT_EQ(TimeRewards::CalcInstantForwardTime(balancing, true), 2.0f);
}

}  // namespace
}  // namespace VorlApp
