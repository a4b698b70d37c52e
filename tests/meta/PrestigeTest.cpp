/*
 * Checks the prestige formulas: the Bolts paid out, the encounters skipped afterwards, the Jelly
 * levels and gold of the head start, and when a prestige is available. The functions are static
 * and take the balancing, so a case changes the fields it needs and calls directly. The head start
 * builds up in steps: the total of encounters gives the skipped ones, these give the Jelly levels,
 * and the levels give the gold. Changing an early step therefore moves the expected values of the
 * later ones.
 */
#include "meta/Prestige.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "balancing/PrestigeBalancing.h"
#include "balancing/StageBalancing.h"

namespace VorlApp {
namespace {

class PrestigeTest : public ::testing::Test {
protected:
    PrestigeBalancing balancing;
    StageAttributes stage;  // NumEncounters set per case

    void SetUp() override { stage.NumEncounters = 10; }
};

TEST_F(PrestigeTest, BoltsOfTheFirstStagesWithTheDefaults) {
    // 15 * 2^((stage - 1) / 2), rounded: stage 2 gives 21.2 and so 21, stage 4 gives 42.4 and so
    // 42.
    const double expected[] = {15, 21, 30, 42, 60};
    for (int stageNumber = 1; stageNumber <= 5; ++stageNumber) {
        EXPECT_EQ(Prestige::BoltsFunction(balancing, stageNumber), expected[stageNumber - 1])
            << "stage " << stageNumber;
    }
}

TEST_F(PrestigeTest, BoltsHalvesRoundToTheEvenNeighbour) {
    struct Case {
        double start;
        double expected;
    } cases[] = {{22.5, 22}, {23.5, 24}, {0.5, 0}, {1.5, 2}, {22.4, 22}, {22.6, 23}};
    for (const Case& c : cases) {
        balancing.BoltsStart = c.start;
        // At stage 1 the growth factor is 1, so the start value itself is what gets rounded.
        EXPECT_EQ(Prestige::BoltsFunction(balancing, 1), c.expected) << c.start;
    }
}

TEST_F(PrestigeTest, BoltsRewardGrowsAcrossTheStage) {
    // The share is half the step from this stage's rounded Bolts to the next stage's, times the
    // part of the stage done. Stage 2 at encounter 5 of 10: (30 - 21) * 0.5 * 5 / 10 = 2.25.
    struct Case {
        int stageNumber;
        int encounterNumber;
        int numEncounters;
        double expected;
    } cases[] = {
        {2, 5, 10, 23},   // 21 + round(2.25)
        {1, 10, 10, 18},  // 15 + round(3)
        // The first encounter already earns a share: 15 + round(6 * 0.5 / 10) = 15 + 0; with
        // stage 4 it is 42 + round(18 * 0.5 / 10) = 42 + 1.
        {1, 1, 10, 15},
        {4, 1, 10, 43},
        {3, 1, 1, 36},  // 30 + round(6)
        {2, 3, 0, 21},  // a stage without encounters pays the stage's Bolts only
    };
    for (const Case& c : cases) {
        stage.NumEncounters = c.numEncounters;
        EXPECT_EQ(Prestige::GetBoltsReward(balancing, stage, c.stageNumber, c.encounterNumber, 0),
                  c.expected)
            << "stage " << c.stageNumber << " encounter " << c.encounterNumber << "/"
            << c.numEncounters;
    }
}

TEST_F(PrestigeTest, BoltsRewardRoundsTheShareHalfToEven) {
    // a = 10, fraction 1, half of the stage done: the share is (b - a) / 2.
    balancing.BoltsStart = 10;
    // With a scale of 1 the next stage pays 10 * BoltsBase, which makes exact halves easy to set
    // up.
    balancing.BoltsScale = 1;
    balancing.EncounterProgressFraction = 1.0f;
    stage.NumEncounters = 2;
    balancing.BoltsBase = 1.5;                                           // b = 15
    // This case tells the roundings apart: rounding halves away from zero would give 13. The next
    // one rules out plain truncation, which would give 13 instead of 14.
    EXPECT_EQ(Prestige::GetBoltsReward(balancing, stage, 1, 1, 0), 12);  // 10 + round(2.5)
    balancing.BoltsBase = 1.7;                                           // b = 17
    EXPECT_EQ(Prestige::GetBoltsReward(balancing, stage, 1, 1, 0), 14);  // 10 + round(3.5)
}

TEST_F(PrestigeTest, EncountersToSkip) {
    // The larger of 10 and the rounded 0.4 * total: 26 gives 10.4 and so 10, 27 gives 10.8 and so
    // 11. A zero or negative total ends at the minimum.
    struct Case {
        int totalEncounters;
        int expected;
    } cases[] = {{50, 20}, {10, 10}, {0, 10},   {-5, 10},
                 {26, 10}, {27, 11}, {100, 40}, {1000000, 400000}};
    for (const Case& c : cases) {
        EXPECT_EQ(
            Prestige::CalculateNumberOfEncountersToSkip(balancing, stage, 3, 4, c.totalEncounters),
            c.expected)
            << c.totalEncounters;
    }
}

TEST_F(PrestigeTest, EncountersToSkipRoundHalfToEven) {
    // With the minimum out of the way the rounding shows: 2.5 goes to 2 and 3.5 to 4.
    balancing.SkipEncountersMin = 0;
    balancing.SkipEncountersPercentage = 0.5f;
    EXPECT_EQ(Prestige::CalculateNumberOfEncountersToSkip(balancing, stage, 1, 1, 5), 2);
    EXPECT_EQ(Prestige::CalculateNumberOfEncountersToSkip(balancing, stage, 1, 1, 7), 4);
}

TEST_F(PrestigeTest, HeadStartJellyLevels) {
    // The level follows a base 2 logarithm of the cards, so 20 skipped encounters instead of 10
    // give one level more, and 30 lift only the middle Jelly further.
    struct Case {
        int totalEncounters;  // skipped: max(10, 0.4 * total)
        int minCardLvl;
        std::array<int, 3> expected;
    } cases[] = {
        {50, 0, {6, 6, 6}},  // 20 skipped
        {75, 0, {6, 7, 6}},  // 30 skipped
        {10, 0, {5, 5, 5}},  // 10 skipped
        // The floor of one level above the initial card level.
        {10, 3, {5, 5, 5}},
        {10, 4, {5, 5, 5}},
        {10, 5, {6, 6, 6}},
        {50, 7, {8, 8, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Prestige::CalculateJellyLevelsHeadStart(balancing, stage, 2, 3, c.totalEncounters,
                                                          c.minCardLvl),
                  c.expected)
            << c.totalEncounters << " encounters, min card level " << c.minCardLvl;
    }
}

TEST_F(PrestigeTest, HeadStartMiddleJellyGainsTwoLevelsFromTwoThirds) {
    // One skipped encounter worth 3 * (2^f - 1) cards gives f exactly; f = 4.7 -> 4, 6, 4 and
    // f = 4.4 -> 4, 5, 4.
    balancing.SkipEncountersMin = 1;
    // No percentage and a minimum of 1 make exactly one skipped encounter, whatever the total.
    balancing.SkipEncountersPercentage = 0.0f;
    // Takes the lower limit away, so the levels come from f alone.
    balancing.HeadstartJellyMinExtraLevels = 0;
    // Solves f = log2(cards / 3 + 1) for the cards, so that f can be chosen freely.
    balancing.HeadstartJellyCardsPerEncounter = 3.0f * (std::exp2(4.7f) - 1.0f);
    EXPECT_EQ(Prestige::CalculateJellyLevelsHeadStart(balancing, stage, 1, 1, 0, 0),
              (std::array<int, 3>{4, 6, 4}));
    balancing.HeadstartJellyCardsPerEncounter = 3.0f * (std::exp2(4.4f) - 1.0f);
    EXPECT_EQ(Prestige::CalculateJellyLevelsHeadStart(balancing, stage, 1, 1, 0, 0),
              (std::array<int, 3>{4, 5, 4}));
}

TEST_F(PrestigeTest, HeadStartGold) {
    // With a as the Jelly level less one, an enemy pays 10 * a + 10 * a * a: level 6 gives 50 +
    // 250 = 300, and 20 enemies make 6000. The 20 is the number of enemies and not the skipped
    // encounters, since the second row skips 10 and keeps it.
    struct Case {
        int totalEncounters;
        int initialLvl;
        double expected;
    } cases[] = {
        {50, 0, 6000},  // level 6: 20 * (10 * 5 + 10 * 25)
        {10, 0, 4000},  // level 5: 20 * (10 * 4 + 10 * 16)
        // The initial card level lifts the Jellies and so the gold: level 8, a = 7.
        {10, 7, 20 * (10 * 7 + 10 * 49)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Prestige::CalculateGoldHeadStart(balancing, stage, 2, 5, c.totalEncounters,
                                                   c.initialLvl),
                  VorlLib::BigInt(c.expected))
            << c.totalEncounters << " encounters, initial level " << c.initialLvl;
    }
}

TEST_F(PrestigeTest, HeadStartLevelOnePaysTheAddendOnly) {
    balancing.HeadstartJellyCardsPerEncounter = 0.0f;  // f = log2(1) = 0
    balancing.HeadstartJellyMinExtraLevels = 1;        // level 1, a = 0
    // With a = 0 the terms that grow with the level vanish. The expected value is built from the
    // fields, so it holds for other defaults too.
    EXPECT_EQ(Prestige::CalculateGoldHeadStart(balancing, stage, 1, 1, 0, 0),
              VorlLib::BigInt(balancing.GoldNumEnemies * balancing.GoldAddend));
}

TEST_F(PrestigeTest, Availability) {
    balancing.SoftResetAvailableAtStage = 5;
    balancing.SoftResetAvailableNumStagesPlayed = 2;
    struct Case {
        int stageNumber;
        int completedInRun;
        // Both limits are inclusive, and a long run does not make up for a stage too low, nor a
        // high stage for a short run.
        bool expected;
    } cases[] = {{4, 10, false}, {5, 1, false}, {5, 2, true}, {9, 3, true}, {1, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Prestige::IsAvailable(balancing, c.stageNumber, c.completedInRun), c.expected)
            << c.stageNumber << "/" << c.completedInRun;
    }
}

}  // namespace
}  // namespace VorlApp
