/*
 * Loads the balancing data from the resource folder once and holds it against rules that the rest
 * of the game counts on, such as rising costs and neutral talents. The fixture keeps the load
 * result in a static pointer, so the tests of the suite read the same object and none of them
 * changes it. The first test reports loading problems. The others assert for themselves that the
 * data exists before they call Data(), since a failed assertion ends just the test it stands in.
 * After that they walk the stages, environments, Jelly levels, card costs and talents, and use the
 * game's own calculation functions rather than copies of the formulas.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "balancing/AudioEvent.h"
#include "balancing/BalancingLoader.h"
#include "balancing/StageBalancing.h"
#include "balancing/TutorialBalancing.h"
#include "engine/DataFolder.h"

namespace {

using namespace VorlApp;
using VorlLib::BigInt;

class ShippedBalancing : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each test, so the load is paid for
    // a single time. TearDownTestSuite is its counterpart and frees the result after the last
    // test.
    static void SetUpTestSuite() {
        result = new BalancingLoadResult(LoadBalancing(engine::ResourceFolder()));
    }
    static void TearDownTestSuite() {
        delete result;
        result = nullptr;
    }
    // Dereferences the balancing pointer without a check. A test must assert that the pointer is
    // not null before its first call.
    static const Balancing& Data() { return *result->balancing; }
    static BalancingLoadResult* result;
};

BalancingLoadResult* ShippedBalancing::result = nullptr;

TEST_F(ShippedBalancing, LoadsWithoutProblems) {
    // The problem list is checked before the pointer, so a failed load prints its reasons instead
    // of a bare null.
    ASSERT_TRUE(result->problems.empty()) << ::testing::PrintToString(result->problems);
    ASSERT_NE(result->balancing, nullptr);
}

TEST_F(ShippedBalancing, EveryStageHasEncountersToDrawWithBotsInThem) {
    ASSERT_NE(result->balancing, nullptr);
    const StageBalancing& stages = *Data().Stages;
    ASSERT_GE(stages.StageAttributes.size(), 10u);
    for (size_t s = 0; s < stages.StageAttributes.size(); ++s) {
        const StageAttributes& stage = stages.StageAttributes[s];
        ASSERT_GE(stage.NumEncounters, 1);
        bool boss = false;
        for (int k = 0; k < stage.NumEncounters; ++k) {
            // Encounters are asked for by a zero-based index, together with the length of the
            // sequence. The trace messages add 1 to give the numbers a player would count.
            const auto* entry = stage.Encounter->GetSequenceEntry(k, stage.NumEncounters);
            ASSERT_NE(entry, nullptr) << "stage " << s + 1 << " encounter " << k + 1;
            ASSERT_NE(entry->collection, nullptr);
            for (const auto& candidate : entry->collection->EnemySets) {
                // Units come from two lists, and either may be empty for a given set. Just their
                // sum has to be above zero, so a set made of connectors alone passes.
                int units = 0;
                for (const auto& t : candidate.set->TypeEntries) {
                    units += t.count;
                    // A boss counts in the last encounter alone: with 6 encounters that is k = 5.
                    // The flag is kept across the candidate sets, so one set with the boss is
                    // enough for the stage.
                    boss =
                        boss || (k + 1 == stage.NumEncounters && t.type == UnitType::Robot_Boss_1);
                }
                for (const auto& c : candidate.set->ConnectorEntries) {
                    units += c.count;
                }
                EXPECT_GT(units, 0) << candidate.set->name;
            }
        }
        EXPECT_TRUE(boss) << "stage " << s + 1 << " ends with a boss";
        // The reward function takes the stage number counted from 1, hence s + 1. The next
        // argument, 1, stands for the first victory, and 0 for a run without earlier prestiges.
        EXPECT_GT(StageBalancing::CalcStageBoltRewards(stages, static_cast<int>(s) + 1, 1, 0),
                  BigInt::zero);
    }
    EXPECT_FALSE(StageBalancing::GetEnvironmentSceneName(
                     StageBalancing::GetStageEnvironmentAttributes(stages, 0)->Environment)
                     .empty());
}

TEST_F(ShippedBalancing, EveryEnvironmentIsVisitedInTurnWithTunesOfItsOwnAndAnAdvisorLine) {
    ASSERT_NE(result->balancing, nullptr);
    const StageBalancing& stages = *Data().Stages;
    // Equal sizes are asserted first because the loop uses one index for both lists.
    ASSERT_EQ(stages.StageEnvironmentAttributes.size(), kAllEnvironments.size());
    // A set drops duplicates. If two environments shared a chapter clip, its set would end up
    // smaller than the number of environments and the size check after the loop would fail.
    // Ambient clips are counted apart in the same way.
    std::set<std::string> chapterClips;
    std::set<std::string> ambientClips;
    for (size_t i = 0; i < kAllEnvironments.size(); ++i) {
        const StageEnvironmentAttributes& entry = stages.StageEnvironmentAttributes[i];
        SCOPED_TRACE(static_cast<int>(entry.Environment));
        // The stages take the places in order, each once before any comes back.
        EXPECT_EQ(entry.Environment, kAllEnvironments[i]);
        ASSERT_NE(entry.ChapterTrack, nullptr);
        ASSERT_NE(entry.AmbientTrack, nullptr);
        EXPECT_NE(Data().assets.musicPatterns.Find(entry.ChapterTrack->AudioClip), nullptr);
        EXPECT_NE(Data().assets.musicPatterns.Find(entry.AmbientTrack->AudioClip), nullptr);
        chapterClips.insert(entry.ChapterTrack->AudioClip);
        ambientClips.insert(entry.AmbientTrack->AudioClip);
        bool spoken = false;
        // Monologues are searched by environment, not by position, so their order is free. An
        // entry without a monologue does not count as a greeting.
        for (const EnvironmentMonologueEntry& line : Data().Tutorials->EnvironmentMonologues) {
            spoken = spoken || (line.Environment == entry.Environment && line.Monologue != nullptr);
        }
        EXPECT_TRUE(spoken) << "the advisor greets the place on the first visit";
    }
    EXPECT_EQ(chapterClips.size(), kAllEnvironments.size());
    EXPECT_EQ(ambientClips.size(), kAllEnvironments.size());
}

TEST_F(ShippedBalancing, JellyLevelsRiseInHealthAndDamage) {
    ASSERT_NE(result->balancing, nullptr);
    const Balancing& b = Data();
    const MergeSequenceAttributes* jellies = b.MergeSequences->JellySequence;
    ASSERT_GE(jellies->Entries.size(), 30u);
    const TalentAttributes* hpTalent = b.assets.talents.Find("UnitMaxHpMultiplierTalent");
    const TalentAttributes* damageTalent = b.assets.talents.Find("UnitDamageMultiplierTalent");
    // Starting from zero makes level 1 prove that its own health and damage are positive. From
    // then on each level is compared with the one before it, and an equal value fails as well.
    BigInt lastHealth = BigInt::zero;
    BigInt lastDamage = BigInt::zero;
    // Levels count from 1, so the last level equals the number of entries.
    for (int level = 1; level <= static_cast<int>(jellies->Entries.size()); ++level) {
        const auto* entry = MergeSequenceAttributes::GetEntry(jellies, level);
        ASSERT_NE(entry->GridDefinition, nullptr);
        EXPECT_FALSE(entry->GridDefinition->Name.empty());
        const UnitBalancing& unit = *entry->BattlePrefab->CustomBalancing;
        // The talent level passed here is 0, so the rise must come from the Jelly levels
        // themselves and not from a bought talent.
        BigInt health = Balancing::CalcUnitMaxHPMultiplier(unit, UnitFaction::Player, level,
                                                           *b.Talents, hpTalent, 0, *b.PlayerUnits);
        ASSERT_NE(unit.PrimarySkill, nullptr);
        double factor = Balancing::CalcUnitDamageMultiplier(UnitFaction::Player, level, *b.Talents,
                                                            damageTalent, 0, *b.PlayerUnits, 1.0f);
        // An untaken damage talent is worth its level-0 value, 1.
        BigInt damage = unit.PrimarySkill->Effect.instantDamage.damage * BigInt(factor);
        EXPECT_GT(health, lastHealth) << "level " << level;
        EXPECT_GT(damage, lastDamage) << "level " << level;
        lastHealth = health;
        lastDamage = damage;
    }
}

TEST_F(ShippedBalancing, CardCostRisesWithLevelAndWithCardsBought) {
    ASSERT_NE(result->balancing, nullptr);
    const MergeGridBalancing& grid = *Data().MergeGrid;
    // Each pass compares neighbours, so the loop stops at 29 to end with 29 against 30. The first
    // check raises the card level with no card bought, the second raises the cards bought while
    // the level stays at 1.
    for (int level = 1; level < 30; ++level) {
        EXPECT_LT(MergeGridBalancing::CalcItemCost(grid, 0, level, 1.0f),
                  MergeGridBalancing::CalcItemCost(grid, 0, level + 1, 1.0f));
        EXPECT_LT(MergeGridBalancing::CalcItemCost(grid, level, 1, 1.0f),
                  MergeGridBalancing::CalcItemCost(grid, level + 1, 1, 1.0f));
    }
}

TEST_F(ShippedBalancing, EveryTalentOfThePageIsListedAndStartsNeutral) {
    ASSERT_NE(result->balancing, nullptr);
    const Balancing& b = Data();
    std::set<std::string> names;
    for (const auto& entry : b.Talents->Talents) {
        names.insert(entry.TalentAttributes->name);
        EXPECT_GT(entry.TalentAttributes->CalculateCost(1), BigInt::zero);
        EXPECT_LT(entry.TalentAttributes->CalculateCost(1),
                  entry.TalentAttributes->CalculateCost(2));
    }
    // These names are looked up as plain text, so renaming a talent in the data breaks the lookup
    // without a compile error. The count on a set is 0 or 1, which makes this a test of presence.
    for (const char* name :
         {"GridRestockSpeedTalent", "InitialCardLevelIncreaseTalent", "LevelPlus1ChanceTalent",
          "LevelPlus2ChanceTalent", "CardCostMultiplierTalent", "CardForFreeTalent",
          "UnitMaxHpMultiplierTalent", "UnitDamageMultiplierTalent",
          "UnitAttackSpeedMultiplierTalent", "AutoZapTalent", "ZapTriggerRateTalent",
          "ZapRechargeRateTalent", "ZapMaxEnergyTalent", "GoldPerCoinMultiplier"}) {
        EXPECT_EQ(names.count(name), 1u) << name;
    }
    // Not owning a talent must change nothing.
    const TalentsBalancing& t = *b.Talents;
    auto talent = [&](const char* name) { return b.assets.talents.Find(name); };
    // Neutral depends on how a value is used: a multiplier or speed must be 1 at level 0, while an
    // added level or a chance must be 0.
    EXPECT_FLOAT_EQ(
        TalentsBalancing::CalcUnitMaxHpMultiplier(t, talent("UnitMaxHpMultiplierTalent"), 0), 1.0f);
    EXPECT_FLOAT_EQ(
        TalentsBalancing::CalcUnitDamageMultiplier(t, talent("UnitDamageMultiplierTalent"), 0),
        1.0f);
    EXPECT_FLOAT_EQ(
        TalentsBalancing::CalcGoldPerCoinMultiplier(t, talent("GoldPerCoinMultiplier"), 0), 1.0f);
    EXPECT_FLOAT_EQ(
        TalentsBalancing::CalcCardCostMultiplier(t, talent("CardCostMultiplierTalent"), 0), 1.0f);
    EXPECT_FLOAT_EQ(TalentsBalancing::CalcGridRestockSpeed(t, talent("GridRestockSpeedTalent"), 0),
                    1.0f);
    EXPECT_EQ(TalentsBalancing::CalcInitialCardLevelIncrease(
                  t, talent("InitialCardLevelIncreaseTalent"), 0),
              0);
    EXPECT_FLOAT_EQ(TalentsBalancing::CalcLevelPlus1Chance(t, talent("LevelPlus1ChanceTalent"), 0),
                    0.0f);
}

}  // namespace
