/*
 * Checks the balancing formulas against results worked out by hand, with the edge inputs a save or
 * a very high level can produce. A test builds its records on the stack, links curves, talents and
 * sequences into them by address, and passes them to the calculation functions, so the linked
 * objects must live as long as the calls. Unset fields keep their defaults, and several expected
 * numbers depend on those defaults. The tests share no state and can run in any order. The
 * recurring rules are that levels and stages count from 1, growth is a factor raised to level - 1,
 * and results saturate or clamp rather than wrap.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "balancing/Balancing.h"
#include "engine/Log.h"

namespace {

using namespace VorlApp;
using VorlLib::BigInt;

// The curve used here is 30 x 1.5^((stage - 1) / 2), so stage 87 has the exponent 43 and stage 2
// the exponent 0.5.
TEST(StageBalancing, BoltsRewardPastTheIntRangeIsAWholeBigIntNotAWrappedNumber) {
    BalancingFunctionStageBoltsReward bolts;  // the default curve
    StageBalancing stages;
    stages.StageAttributes.resize(1);
    stages.StageAttributes[0].BoltsReward = &bolts;

    // Stage 87 pays 30 * 1.5^43, about 1.1e9; twice that for the first victory is past the
    // int range.
    BigInt first = StageBalancing::CalcStageBoltRewards(stages, 87, 1, 0);
    // The factor of 2 is the default first victory multiplier, which this test leaves unset.
    // Changing that default changes the expected reward here.
    EXPECT_EQ(first, BigInt(std::trunc(bolts.Evaluate(87, 0) * 2)));
    EXPECT_GT(first, BigInt(std::numeric_limits<int>::max()));
    // Five victories rule out the first victory bonus, so these stages pass the int range on the
    // curve alone: stage 92 gives about 3.1e9 against a limit of about 2.1e9.
    for (int stage : {92, 120, 300}) {
        double expected = std::trunc(bolts.Evaluate(stage, 0));
        // Makes sure the chosen stage really exceeds int. If the curve were flattened, the test
        // would stop here instead of passing without testing anything.
        ASSERT_GT(expected, static_cast<double>(std::numeric_limits<int>::max()));
        BigInt reward = StageBalancing::CalcStageBoltRewards(stages, stage, 5, 0);
        EXPECT_EQ(reward, BigInt(expected)) << "stage " << stage;
        EXPECT_GT(reward, BigInt(std::numeric_limits<int>::max())) << "stage " << stage;
    }
    // Small rewards are truncated toward zero: 30 * 1.5^0.5 = 36.74...
    EXPECT_EQ(StageBalancing::CalcStageBoltRewards(stages, 2, 5, 0), BigInt(36));
}

// The bonus is tied to a count of exactly 1, not to anything below 2.
TEST(StageBalancing, FirstTimeMultiplierIsPaidOnTheFirstVictoryOnly) {
    BalancingFunctionStageBoltsReward bolts;
    StageBalancing stages;
    stages.FirstTimeBoltsMultiplier = 2;
    stages.StageAttributes.resize(1);
    stages.StageAttributes[0].BoltsReward = &bolts;
    // The count includes the victory being paid: 1 is the first completion.
    EXPECT_EQ(StageBalancing::CalcStageBoltRewards(stages, 1, 1, 0), BigInt(60));
    EXPECT_EQ(StageBalancing::CalcStageBoltRewards(stages, 1, 2, 0), BigInt(30));
    // A count of 0 means no victory is being paid as the first, so the plain 30 comes back.
    EXPECT_EQ(StageBalancing::CalcStageBoltRewards(stages, 1, 0, 0), BigInt(30));
    // Stage 3 gives 30 x 1.5 = 45. Prestige 2 doubles that on this curve and the first victory
    // doubles it again: 45 x 2 x 2 = 180.
    EXPECT_EQ(StageBalancing::CalcStageBoltRewards(stages, 3, 1, 2), BigInt(180));
}

TEST(StageBalancing, StagePastTheListReusesTheLastAndEnvironmentsRepeat) {
    StageBalancing stages;
    stages.StageAttributes.resize(3);
    // Only the first and last entries get a number, so the 12 expected for stage 40 can only come
    // from the last entry.
    stages.StageAttributes[0].NumEncounters = 5;
    stages.StageAttributes[2].NumEncounters = 12;
    stages.StageEnvironmentAttributes.resize(3);
    for (int i = 0; i < 3; ++i) {
        stages.StageEnvironmentAttributes[i].Environment = static_cast<Environment>(i);
    }
    // This lookup takes an index from 0 and clamps it at both ends: 10 becomes 2 and -1 becomes 0.
    // CalculateNumberOfEncounters below takes a stage from 1 instead.
    EXPECT_EQ(StageBalancing::GetStageAttributes(stages, 10), &stages.StageAttributes[2]);
    EXPECT_EQ(StageBalancing::GetStageAttributes(stages, -1), &stages.StageAttributes[0]);
    EXPECT_EQ(StageBalancing::CalculateNumberOfEncounters(stages, 1), 5);
    EXPECT_EQ(StageBalancing::CalculateNumberOfEncounters(stages, 40), 12);
    // Environments cycle where stages clamp: with three of them, index 3 is back at 0.
    const int expected[] = {0, 1, 2, 0};
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(StageBalancing::GetStageEnvironmentAttributes(stages, index),
                  &stages.StageEnvironmentAttributes[expected[index]]);
    }
    EXPECT_EQ(StageBalancing::GetEnvironmentSceneName(Environment::Beach), "Beach_Stage_1");
    // A value outside the enum yields an empty name, so a caller has to be ready for one.
    EXPECT_EQ(StageBalancing::GetEnvironmentSceneName(static_cast<Environment>(9)), "");
}

TEST(EncounterUnitBalancing, LevelScalingStaysFiniteWhereSinglePrecisionOverflows) {
    EncounterUnitBalancing scaling;
    scaling.LevelUpHealthFactor = 1.5f;
    scaling.LevelUpDamageFactor = 1.5f;
    // 1.5^219 is about 5e38, beyond the largest float.
    ASSERT_TRUE(std::isinf(std::pow(1.5f, 219.0f)));
    // Level 220 means 219 growth steps, the same exponent that overflows float above.
    double hp = EncounterUnitBalancing::CalcUnitHPFactor(scaling, 220);
    EXPECT_TRUE(std::isfinite(hp));
    // The ratio to the expected value is compared because an absolute tolerance means nothing at
    // this magnitude.
    EXPECT_NEAR(hp / std::pow(1.5, 219), 1.0, 1e-12);
    EXPECT_TRUE(std::isfinite(EncounterUnitBalancing::CalcUnitDamageFactor(scaling, 300)));

    UnitBalancing unit;
    unit.health = BigInt(100);
    TalentsBalancing talents;
    BigInt health = Balancing::CalcUnitMaxHPMultiplier(unit, UnitFaction::Enemy, 220, talents,
                                                       nullptr, 0, scaling);
    // Being below the largest number shows that the health was really computed and not saturated
    // on the way.
    EXPECT_LT(health, BigInt::Largest());
    EXPECT_NEAR(health.ToDouble() / (100 * std::pow(1.5, 219)), 1.0, 1e-3);
    // Higher levels keep growing instead of sticking at infinity or dropping to zero.
    EXPECT_GT(Balancing::CalcUnitMaxHPMultiplier(unit, UnitFaction::Enemy, 400, talents, nullptr, 0,
                                                 scaling),
              health);
}

// The level is LevelsPerStage x (stage - 1) + LevelScale x log2(completed encounters), and at
// least 1. Stage 1 with 2 completed gives 0 + 3 x 1 = 3, and stage 3 with 4 completed gives 2 x 2
// + 3 x 2 = 10.
TEST(EncounterUnitBalancing, EnemyLevelGrowsByStageAndDoublingOfEncounters) {
    EncounterUnitBalancing scaling;
    scaling.LevelsPerStage = 2;
    scaling.LevelScale = 3;
    // With no completed encounters there is no logarithm to take, and the result is still level 1.
    EXPECT_EQ(EncounterUnitBalancing::CalcEnemyUnitLevel(scaling, 1, 1, 0, nullptr), 1);
    EXPECT_EQ(EncounterUnitBalancing::CalcEnemyUnitLevel(scaling, 1, 1, 1, nullptr), 1);
    EXPECT_EQ(EncounterUnitBalancing::CalcEnemyUnitLevel(scaling, 1, 1, 2, nullptr), 3);
    EXPECT_EQ(EncounterUnitBalancing::CalcEnemyUnitLevel(scaling, 1, 1, 4, nullptr), 6);
    EXPECT_EQ(EncounterUnitBalancing::CalcEnemyUnitLevel(scaling, 3, 1, 4, nullptr), 10);
}

TEST(Balancing, UnitStrengthAppliesLevelTalentAndBoostBySide) {
    UnitBalancing unit;
    unit.health = BigInt(150);
    EncounterUnitBalancing scaling;
    scaling.LevelUpHealthFactor = 2;
    scaling.LevelUpDamageFactor = 3;
    BalancingFunctionTalentSimple value;  // 1 + 0.1 * level
    TalentAttributes talent;
    talent.ValueFunction = &value;
    TalentsBalancing talents;

    // Level 1 with a talent value of exactly 1: the record's health itself.
    EXPECT_EQ(Balancing::CalcUnitMaxHPMultiplier(unit, UnitFaction::Player, 1, talents, &talent, 0,
                                                 scaling),
              BigInt(150));
    // Level 3 doubles health twice and the talent at level 5 is worth 1.5, so the result is 150 x
    // 4 x 1.5 = 900.
    EXPECT_EQ(Balancing::CalcUnitMaxHPMultiplier(unit, UnitFaction::Player, 3, talents, &talent, 5,
                                                 scaling),
              BigInt(150) * BigInt(4 * 1.5));
    // Bots ignore the talent.
    EXPECT_EQ(Balancing::CalcUnitMaxHPMultiplier(unit, UnitFaction::Enemy, 3, talents, &talent, 5,
                                                 scaling),
              BigInt(600));
    // Level 2 is one step of 3, then the talent's 1.5 and the boost of 2 give 9. The tolerance
    // leaves room for the part of the product that is rounded to float.
    EXPECT_NEAR(Balancing::CalcUnitDamageMultiplier(UnitFaction::Player, 2, talents, &talent, 5,
                                                    scaling, 2.0f),
                3 * 1.5 * 2, 1e-6);
    // The enemy side keeps only the level factor: the talent and the boost are passed in but must
    // have no effect.
    EXPECT_NEAR(Balancing::CalcUnitDamageMultiplier(UnitFaction::Enemy, 2, talents, &talent, 5,
                                                    scaling, 2.0f),
                3, 1e-9);
    // Attack speed adds 1 to the talent value before the boost multiplies it, (1.5 + 1) x 2 = 5.
    // Unit level 9 does not enter into it.
    EXPECT_FLOAT_EQ(Balancing::CalcUnitAttackSpeedMultiplier(UnitFaction::Player, 9, talents,
                                                             &talent, 5, scaling, 2.0f),
                    (1.5f + 1.0f) * 2.0f);
    EXPECT_FLOAT_EQ(Balancing::CalcUnitAttackSpeedMultiplier(UnitFaction::Enemy, 9, talents,
                                                             &talent, 5, scaling, 2.0f),
                    1.0f);
}

TEST(MergeGridBalancing, CountdownPotionChanceRestockAndCost) {
    BalancingFunctionCardCost cost;
    MergeGridBalancing grid;
    grid.BuyItem_CardCountdown = 4;
    grid.BuyItem_RestockDuration = 8;
    grid.HealthPotionBaseChance = 0.5f;
    grid.HealthPotionAmountFalloff = 0.5f;
    // The curve falls from 2 to 0, so its midpoint is 1 and an input of 0.5 leaves the base chance
    // unchanged.
    grid.HealthPotionChanceCurve.keys = {{0.0f, 2.0f}, {1.0f, 0.0f}};
    grid.BuyItem_CostFunction = &cost;

    // These two calls differ only in the last argument: 3 shortens the countdown to 1, while 2
    // gives the configured 4.
    EXPECT_EQ(MergeGridBalancing::CalcCardCountdown(grid, 3, 6, 6, 3, 3), 1.0f);
    EXPECT_EQ(MergeGridBalancing::CalcCardCountdown(grid, 3, 6, 6, 3, 2), 4.0f);
    EXPECT_EQ(MergeGridBalancing::CalcItemRestockDuration(grid, 2, 1), 3.0f);
    // The restock time grows with the arguments but is capped at BuyItem_RestockDuration, here 8.
    EXPECT_EQ(MergeGridBalancing::CalcItemRestockDuration(grid, 20, 1), 8.0f);

    // A maximum of -1 stands for no limit: the chance for 10 potions is only reduced by the
    // falloff, 0.5^10, not cut to zero.
    grid.MaxPotions = -1;
    EXPECT_FLOAT_EQ(MergeGridBalancing::CalcHealthPotionChance(grid, 6, 5, 3, 3, 10, 0.5f),
                    0.5f * 1.0f * std::pow(0.5f, 10.0f));
    // The curve would give its highest value of 2 here and there is no falloff, so the zero comes
    // from the second and third arguments being equal.
    EXPECT_EQ(MergeGridBalancing::CalcHealthPotionChance(grid, 6, 6, 3, 3, 0, 0.0f), 0.0f);
    // Unlike -1, a maximum of 0 is a real limit and blocks potions even when none exist yet.
    grid.MaxPotions = 0;
    EXPECT_EQ(MergeGridBalancing::CalcHealthPotionChance(grid, 6, 5, 3, 3, 0, 0.0f), 0.0f);

    // 64.1 with a factor of 0.5 is 32.05, floored to the shown digits.
    EXPECT_EQ(MergeGridBalancing::CalcItemCost(grid, 2, 3, 0.5f),
              BigInt::Floor(BigInt(64.1) * 0.5f));
}

// An entry is found at (level - 1) wrapped to the list's length. With three entries level 4
// returns to index 0, level 5 to index 1, and level 0 wraps backwards to index 2.
TEST(MergeSequences, LevelsWrapAroundAndLookupsFollowTheTypes) {
    MergeSequenceAttributes jelly;
    jelly.Entries.resize(3);
    MergeSequenceAttributes potion;
    potion.Entries.resize(1);
    MergeSequencesBalancing sequences;
    sequences.JellySequence = &jelly;
    sequences.HealthPotionSequence = &potion;

    EXPECT_EQ(MergeSequenceAttributes::GetEntry(&jelly, 1), &jelly.Entries[0]);
    EXPECT_EQ(MergeSequenceAttributes::GetEntry(&jelly, 3), &jelly.Entries[2]);
    EXPECT_EQ(MergeSequenceAttributes::GetEntry(&jelly, 4), &jelly.Entries[0]);
    // A level 0 from a damaged save still lands inside the list.
    EXPECT_EQ(MergeSequenceAttributes::GetEntry(&jelly, 0), &jelly.Entries[2]);
    MergeSequenceAttributes empty;
    // An empty list has no index to wrap to, so it must be handled before the wrapping and gives
    // nullptr, just as a missing sequence does.
    EXPECT_EQ(MergeSequenceAttributes::GetEntry(&empty, 1), nullptr);
    EXPECT_EQ(MergeSequenceAttributes::GetEntry(nullptr, 1), nullptr);

    using Content = MergeSequencesBalancing::ContentType;
    EXPECT_EQ(MergeSequencesBalancing::GetMergeSequence(sequences, Content::Jelly), &jelly);
    EXPECT_EQ(MergeSequencesBalancing::GetMergeSequence(sequences, Content::HealthPotion), &potion);
    // Not every content or unit type has a sequence, so callers must check for nullptr.
    EXPECT_EQ(MergeSequencesBalancing::GetMergeSequence(sequences, Content::BuyButton), nullptr);
    EXPECT_EQ(MergeSequencesBalancing::GetMergeSequence(sequences, UnitType::Zap), nullptr);
    EXPECT_EQ(MergeSequencesBalancing::GetMergeSequenceEntry(sequences, UnitType::Jelly, 5),
              &jelly.Entries[1]);
    EXPECT_EQ(MergeSequencesBalancing::GetMergeSequenceEntry(sequences, UnitType::Robot_Heavy, 1),
              nullptr);
}

TEST(PlayerProgressionBalancing, ExperienceRoundsHalfToEvenAndLevelsFollowTheTotals) {
    PlayerProgressionBalancing progression;  // StartXp 10, XpScale 1.5
    // Before rounding these are 10, 15, 22.5, 33.75 and 50.625. Only 22.5 is a tie, and it goes
    // down to the even 22.
    const int xp[] = {10, 15, 22, 34, 51};
    for (int level = 1; level <= 5; ++level) {
        EXPECT_EQ(progression.GetXp(level), xp[level - 1]) << "level " << level;
    }
    // The running totals are 10, 25 and 47. Reaching a total exactly already counts as the next
    // level, so 24 is level 2 and 25 is level 3.
    const std::pair<int, int> levels[] = {{0, 1},  {9, 1},  {10, 2}, {24, 2},
                                          {25, 3}, {46, 3}, {47, 4}};
    for (auto [total, level] : levels) {
        EXPECT_EQ(PlayerProgressionBalancing::CalcPlayerLevel(progression, total), level) << total;
    }
    EXPECT_EQ(PlayerProgressionBalancing::CalcTotalXpToLevelUp(progression, 0), 0);
    // The total includes the given level's own cost: 10 + 15 for level 2.
    EXPECT_EQ(PlayerProgressionBalancing::CalcTotalXpToLevelUp(progression, 2), 25);
    // Level 2 starts at a total of 10 and needs 15 more, so 16 is 6 of 15.
    EXPECT_FLOAT_EQ(PlayerProgressionBalancing::CalcXpProgressTowardsNextLevel(progression, 2, 16),
                    6.0f / 15.0f);
    EXPECT_EQ(PlayerProgressionBalancing::CalcGainedXp(progression, 4), 5);

    // A huge level saturates instead of overflowing, and the level search ends.
    EXPECT_EQ(progression.GetXp(5000), std::numeric_limits<int>::max());
    // The cumulative cost is near 20 x 1.5^n and passes the int range at the 46th level, so the
    // sum in the search must not wrap or the loop could miss its end.
    EXPECT_GT(
        PlayerProgressionBalancing::CalcPlayerLevel(progression, std::numeric_limits<int>::max()),
        40);
}

TEST(TalentAttributes, MilestonesCostAndValue) {
    BalancingFunctionCost cost;
    // Counting from 1 makes the first level cost exactly BaseCost: the exponent is level - 1, so
    // level 3 costs 100 x 1.5^2 = 225.
    cost.Is1Based = true;
    BalancingFunctionTalentWithMilestones value;
    TalentAttributes talent;
    talent.CostFunction = &cost;
    talent.ValueFunction = &value;
    talent.BaseCost = BigInt(100);
    talent.Milestones = {10, 25, 50};

    // The milestone is the number of thresholds at or below the level, so reaching 10 exactly
    // already counts and levels past 50 stay at 3.
    const std::pair<int, int> reached[] = {{9, 0}, {10, 1}, {49, 2}, {50, 3}, {80, 3}};
    for (auto [level, milestone] : reached) {
        EXPECT_EQ(talent.GetMilestone(level), milestone) << level;
    }
    EXPECT_EQ(talent.GetCurrentMilestoneLevel(9), 0);
    EXPECT_EQ(talent.GetCurrentMilestoneLevel(30), 25);
    EXPECT_EQ(talent.GetNextMilestoneLevel(30), 50);
    // -1 means that no further milestone exists, whereas 0 from GetCurrentMilestoneLevel means
    // that none has been reached.
    EXPECT_EQ(talent.GetNextMilestoneLevel(50), -1);
    // The linear part at level 10 is 2, and the one milestone reached doubles it to 4.
    EXPECT_DOUBLE_EQ(talent.CalculateValue(10), (1 + 0.1 * 10) * 2);
    EXPECT_EQ(talent.CalculateCost(1), BigInt(100));
    EXPECT_EQ(talent.CalculateCost(3), BigInt(100) * BigInt(2.25));
    // Prices are whole Bolts, rounded down: 15 x 1.5^2 = 33.75 costs 33, 15 x 1.5^3 = 50.625
    // costs 50.
    talent.BaseCost = BigInt(15);
    EXPECT_EQ(talent.CalculateCost(3), BigInt(33));
    EXPECT_EQ(talent.CalculateCost(4), BigInt(50));

    // A talent without milestones answers like one that is below its first and past its last
    // threshold at once.
    TalentAttributes plain;
    EXPECT_EQ(plain.GetNextMilestoneLevel(3), -1);
    EXPECT_EQ(plain.GetCurrentMilestoneLevel(3), 0);
}

TEST(TalentsBalancing, EffectsOfAValueByOperation) {
    BalancingFunctionTalentSimple value;
    // A constant 2.7 shows how each effect treats the same value: restock speed, card cost and
    // attack speed add 1 to it, chance and gold use it as it is.
    value.StartValue = 2.7;
    value.IncreasePerLevel = 0;
    TalentAttributes talent;
    talent.ValueFunction = &value;
    TalentsBalancing talents;
    EXPECT_FLOAT_EQ(TalentsBalancing::CalcGridRestockSpeed(talents, &talent, 1), 3.7f);
    // The level increase is a whole number, and 2.7 comes out as 1 here, not 2.
    EXPECT_EQ(TalentsBalancing::CalcInitialCardLevelIncrease(talents, &talent, 1), 1);
    EXPECT_FLOAT_EQ(TalentsBalancing::CalcCardCostMultiplier(talents, &talent, 1), 3.7f);
    EXPECT_FLOAT_EQ(TalentsBalancing::CalcUnitAttackSpeedMultiplier(talents, &talent, 1), 3.7f);
    EXPECT_FLOAT_EQ(TalentsBalancing::CalcLevelPlus1Chance(talents, &talent, 1), 2.7f);
    EXPECT_FLOAT_EQ(TalentsBalancing::CalcGoldPerCoinMultiplier(talents, &talent, 1), 2.7f);
}

TEST(UpgradeCardBalancing, ChanceOnlyForJelliesAfterTheCooldown) {
    UpgradeCardBalancing upgrade;
    upgrade.CooldownInSeconds = 300;
    // An entry holds a level difference, the levels to add and the chance. The difference is the
    // first level minus the second, so 5 and 7 give -2 and select the entry with chance 0.25 and 2
    // levels.
    upgrade.Entries = {{0, 1, 0.5f}, {-2, 2, 0.25f}};
    using Content = MergeSequencesBalancing::ContentType;
    EXPECT_EQ(UpgradeCardBalancing::CalculateUpgradeChance(upgrade, Content::Jelly, 5, 7, 300),
              0.25f);
    // The cooldown is inclusive: 300 seconds is enough, 299 is not.
    EXPECT_EQ(UpgradeCardBalancing::CalculateUpgradeChance(upgrade, Content::Jelly, 5, 7, 299),
              0.0f);
    // Equal levels would match the entry with chance 0.5, so the zero here is due to the content
    // type alone.
    EXPECT_EQ(
        UpgradeCardBalancing::CalculateUpgradeChance(upgrade, Content::HealthPotion, 5, 5, 900),
        0.0f);
    EXPECT_EQ(UpgradeCardBalancing::CalculateUpgradeChance(upgrade, Content::BuyButton, 5, 5, 900),
              0.0f);
    // A difference of -1 matches no entry. There is no nearest match, so both the chance and the
    // level increase are 0.
    EXPECT_EQ(UpgradeCardBalancing::CalculateUpgradeChance(upgrade, Content::Jelly, 5, 6, 900),
              0.0f);
    EXPECT_EQ(UpgradeCardBalancing::CalculateLevelIncrease(upgrade, 5, 7), 2);
    EXPECT_EQ(UpgradeCardBalancing::CalculateLevelIncrease(upgrade, 5, 6), 0);
}

TEST(ZapBalancing, StartValuesUntilTheTalentIsOwned) {
    // The value is 4 + 0.1 x level, so level 1 gives 4.1 and level 10 gives 5. Level 0 means not
    // owned and selects the start values instead.
    BalancingFunctionTalentSimple rate;
    rate.StartValue = 4;
    TalentAttributes talent;
    talent.ValueFunction = &rate;
    ZapBalancing zap;
    zap.StartTriggerRate = 2;
    zap.StartRechargeRate = 0.5f;
    zap.StartEnergy = 10;
    zap.LevelUpDamageFactor = 1.5f;
    zap.ZapTriggerRateTalent = &talent;
    zap.ZapRechargeRateTalent = &talent;
    zap.ZapMaxEnergyTalent = &talent;
    zap.AutoZapTalent = &talent;
    // The button result is the time between Zaps, the inverse of the rate: a start rate of 2 gives
    // 0.5 and a talent value of 5 gives 0.2.
    EXPECT_FLOAT_EQ(ZapBalancing::CalculateZapButtonTriggerRate(zap, 0), 0.5f);
    EXPECT_FLOAT_EQ(ZapBalancing::CalculateZapButtonTriggerRate(zap, 10), 1.0f / 5.0f);
    EXPECT_FLOAT_EQ(ZapBalancing::CalculateZapEnergyRechargeRate(zap, 0), 0.5f);
    EXPECT_FLOAT_EQ(ZapBalancing::CalculateZapEnergyRechargeRate(zap, 1), 4.1f);
    EXPECT_FLOAT_EQ(ZapBalancing::CalculateZapMaxEnergy(zap, 0), 10.0f);
    // Automatic Zaps have no start value, so without the talent there are none.
    EXPECT_FLOAT_EQ(ZapBalancing::CalcAutoZapsPerSecond(zap, 0), 0.0f);
    EXPECT_FLOAT_EQ(ZapBalancing::CalcAutoZapsPerSecond(zap, 1), 4.1f);
    EXPECT_DOUBLE_EQ(ZapBalancing::CalculateZapStrength(zap, 3), 2.25);
    // 1.5^399 is far beyond float but well within double, so the power must not be taken in single
    // precision.
    EXPECT_TRUE(std::isfinite(ZapBalancing::CalculateZapStrength(zap, 400)));
}

TEST(CoinsAndCardProgression, GoldValuesAndRewardSums) {
    CoinsBalancing coins;
    coins.GoldStart = 10;
    coins.GoldScale = 2;
    coins.GoldAddend = 1;
    coins.BossMultiplier = 5;
    EXPECT_EQ(CoinsBalancing::CalcGoldValue(coins, 1, false), BigInt(10));
    // Level 3 is two steps up: 10 x 2^2 = 40, plus the addend twice is 42, and the boss multiplier
    // makes it 210.
    EXPECT_EQ(CoinsBalancing::CalcGoldValue(coins, 3, true), BigInt(210));

    CardProgressionBalancing cards;
    cards.CardCostScale = 2;
    cards.CardCount = 2.5;  // three terms: 1 + 2 + 4
    // A scale of 1 takes the level out of the result, leaving the sum of the terms times the gold
    // value: 7 x 10 = 70.
    cards.CardLevelScale = 1;
    EXPECT_EQ(CardProgressionBalancing::CalcGoldReward(cards, 4, BigInt(10)), BigInt(70));
    // With a count of 0 the sum has no terms and the reward is zero.
    cards.CardCount = 0;
    EXPECT_EQ(CardProgressionBalancing::CalcGoldReward(cards, 4, BigInt(10)), BigInt::zero);
}

TEST(EncounterBalancing, IntroFinalAndCyclingMiddle) {
    EncounterEnemyCollection collections[6];
    EncounterBalancing encounter;
    encounter.IntroSequence = {{&collections[0]}, {&collections[1]}};
    encounter.MiddleSequence = {{&collections[2]}, {&collections[3]}, {&collections[4]}};
    encounter.FinalSequence = {{&collections[5]}};
    // Of eight encounters the first two are the intro and the last is the final one. The five
    // between cycle through three entries, so index 5 is (5 - 2) mod 3 = 0, the first middle entry
    // again.
    const int expected[] = {0, 1, 2, 3, 4, 2, 3, 5};
    for (int k = 0; k < 8; ++k) {
        const auto* entry = encounter.GetSequenceEntry(k, 8);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->collection, &collections[expected[k]]) << "encounter " << k + 1;
    }
    // Index 3 falls in the middle part, which is now empty, so there is nothing to cycle through
    // and the answer is nullptr.
    encounter.MiddleSequence.clear();
    EXPECT_EQ(encounter.GetSequenceEntry(3, 8), nullptr);
    EXPECT_EQ(encounter.GetSequenceEntry(-1, 8), nullptr);
}

}  // namespace

// The tests from here on stand outside the unnamed namespace. Its using directives still reach
// them, so they must stay below it in this file.
TEST(Balancing, TheLowestIntAsALevelOrStageCountsAsTheFirstOne) {
    // A damaged save can hand over any int; one below 1 must act as level or stage 1 rather
    // than wrap round to the highest level.
    constexpr int kLowest = std::numeric_limits<int>::min();
    // Subtracting 1 from the lowest int overflows, which is undefined for signed numbers, so a
    // level has to be clamped before level - 1 is formed.
    EncounterUnitBalancing scaling;
    scaling.LevelsPerStage = 2;
    scaling.LevelUpHealthFactor = 1.5f;
    scaling.LevelUpDamageFactor = 1.5f;
    ZapBalancing zap;
    zap.LevelUpDamageFactor = 1.5f;
    StageBalancing stages;
    stages.StageAttributes.resize(2);
    stages.StageAttributes[0].NumEncounters = 6;
    stages.StageAttributes[1].NumEncounters = 12;
    PlayerProgressionBalancing progression;

    const std::pair<const char*, double> results[] = {
        {"health factor", EncounterUnitBalancing::CalcUnitHPFactor(scaling, kLowest)},
        {"damage factor", EncounterUnitBalancing::CalcUnitDamageFactor(scaling, kLowest)},
        {"Zap strength", ZapBalancing::CalculateZapStrength(zap, kLowest)},
        {"enemy level",
         EncounterUnitBalancing::CalcEnemyUnitLevel(scaling, kLowest, 1, 1, nullptr)},
    };
    // Level 1 means an exponent of 0, so each factor is exactly 1. The enemy level is an int
    // widened to double to fit the same table.
    for (auto [what, value] : results) {
        EXPECT_EQ(value, 1.0) << what;
    }
    EXPECT_EQ(StageBalancing::CalculateNumberOfEncounters(stages, kLowest), 6);
    // With a flat 10 per level, level "kLowest" needs 10 and nothing came before it.
    progression.XpScale = 1;
    EXPECT_EQ(PlayerProgressionBalancing::CalcXpProgressTowardsNextLevel(progression, kLowest, 0),
              0.0f);
    // At the top of the range the result stays at the largest int instead of wrapping to a
    // negative number.
    EXPECT_EQ(
        PlayerProgressionBalancing::CalcGainedXp(progression, std::numeric_limits<int>::max()),
        std::numeric_limits<int>::max());
}

TEST(PlayerProgressionBalancing, ExperienceHalvesGoToTheEvenNeighbour) {
    struct Case {
        int startXp;
        double xpScale;
        int level;
        int expected;
    };
    // Halves such as 2.5 and 3.5 are exact in binary, so these are true ties. The pair rules out
    // other rounding: always up would give 3 and 4, always down 2 and 3. The last row is a whole
    // product without a tie.
    const Case cases[] = {
        {1, 2.5, 2, 2},    // 2.5 gives 2
        {1, 3.5, 2, 4},    // 3.5 gives 4
        {5, 1.5, 2, 8},    // 7.5 gives 8
        {3, 1.5, 2, 4},    // 4.5 gives 4
        {10, 1.5, 3, 22},  // 22.5 gives 22
        {10, 1.3, 2, 13},
    };
    for (const Case& c : cases) {
        PlayerProgressionBalancing progression;
        progression.StartXp = c.startXp;
        progression.XpScale = c.xpScale;
        EXPECT_EQ(progression.GetXp(c.level), c.expected)
            << c.startXp << " x " << c.xpScale << "^" << c.level - 1;
    }
}

TEST(EncounterUnitBalancing, OneCompletedEncounterInStageOneIsLevelOneWhateverTheScale) {
    for (float levelScale : {0.0f, 0.5f, 1.0f, 3.0f, 100.0f}) {
        EncounterUnitBalancing scaling;
        scaling.LevelsPerStage = 2;
        scaling.LevelScale = levelScale;
        // The logarithm of 1 is 0, so LevelScale is multiplied away and even 100 leaves the level
        // at 1.
        EXPECT_EQ(EncounterUnitBalancing::CalcEnemyUnitLevel(scaling, 1, 1, 1, nullptr), 1)
            << levelScale;
        // Each doubling of the completed encounters adds LevelScale (floored).
        EXPECT_EQ(EncounterUnitBalancing::CalcEnemyUnitLevel(scaling, 2, 1, 8, nullptr),
                  std::max(1, static_cast<int>(std::floor(2.0f + levelScale * 3.0f))))
            << levelScale;
    }
}
