/*
 * Checks the rules by which a Player record changes itself: lists that grow on demand, daily
 * counters that restart with the date, boosts that refuse non-finite values, rewards, and a gold
 * total that loses no coin. Many tests build a bare record, call a method and compare the whole
 * struct, so an unwanted change to a neighbouring field fails as well. Tests that need balancing
 * values share a fixture that fills them in by hand. Earned gold lives in two fields, a total and
 * its carry, which have to be read together.
 */
#include "core/Player.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "balancing/Balancing.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

namespace VorlApp {
namespace {

using engine::LogLevel;
using VorlLib::BigInt;
using ContentType = Player::MergeGrid::ContentType;

TEST(Player, StageVictoriesAppendTheWholeStageNumberOfZeros) {
    Player::Battle::Stage stage;
    // Stage numbers start at 1 and map to index stage - 1. Stage 1 on an empty list appends one
    // zero and counts it, giving {1}. Stage 2 then finds no index 1, appends two zeros to get {1,
    // 0, 0} and counts, giving {1, 1, 0}.
    stage.CountStageVictory(1);
    EXPECT_EQ(stage.stageVictories, (std::vector<int32_t>{1}));
    stage.CountStageVictory(2);
    EXPECT_EQ(stage.stageVictories, (std::vector<int32_t>{1, 1, 0}));
    // Zero and negative stages have no index, so they are ignored and the list does not grow.
    stage.CountStageVictory(0);
    stage.CountStageVictory(-3);
    EXPECT_EQ(stage.stageVictories, (std::vector<int32_t>{1, 1, 0}));

    // Stage 5 lies past the end of the three entries; reading it gives zero instead of failing.
    EXPECT_EQ(stage.GetNumStageVictories(5), 0);
    EXPECT_EQ(stage.GetNumStageVictories(2), 1);
    EXPECT_EQ(stage.GetNumStageVictories(0), 0);
    EXPECT_EQ(stage.GetNumStageVictories(-1), 0);
}

TEST(Player, CardLevelsGrowByABlockAndReadZeroPastTheEnd) {
    Player::Statistic statistic;
    // Recording level 20 leaves 40 entries, more than that level needs, so the next higher levels
    // find room without another growth.
    statistic.RecordCardLevel(20);
    EXPECT_EQ(statistic.totalNumberOfCardLevelsReached.size(), 40u);
    EXPECT_EQ(statistic.GetCardLevel(20), 1);
    statistic.RecordCardLevel(95);  // more than a block past the end: grows to fit
    EXPECT_EQ(statistic.GetCardLevel(95), 1);
    // A negative level is dropped on writing and reads as zero, so neither call can index before
    // the list.
    statistic.RecordCardLevel(-1);
    EXPECT_EQ(statistic.GetCardLevel(-1), 0);
    EXPECT_EQ(statistic.GetCardLevel(5000), 0);

    // A reset clears the counts but keeps the length.
    size_t length = statistic.totalNumberOfCardLevelsReached.size();
    statistic.ResetCardLevels();
    EXPECT_EQ(statistic.totalNumberOfCardLevelsReached.size(), length);
    EXPECT_EQ(statistic.GetCardLevel(20), 0);
}

TEST(Player, DailyAdCountersResetWhenTheDateChanges) {
    // Both parts of the date are compared: {100, 2026} and {100, 2027} share the day of the year,
    // and comparing the day alone would miss the change.
    struct Case {
        CalendarDay last;
        CalendarDay today;
        bool resets;
    } cases[] = {
        {{100, 2026}, {100, 2026}, false}, {{100, 2026}, {101, 2026}, true},
        {{365, 2026}, {1, 2027}, true},    {{366, 2028}, {1, 2029}, true},
        {{100, 2026}, {100, 2027}, true},  // same day of the year, a year later
    };
    for (const Case& c : cases) {
        Player::Statistic statistic;
        statistic.dayLastPlayed = c.last.dayOfYear;
        statistic.yearLastPlayed = c.last.year;
        // The lifetime and daily counters start equal, so after a date change they must part:
        // watched ads go to 5 in total but to 1 for the day.
        statistic.adsWatched = statistic.adsWatchedToday = 4;
        statistic.adsOffered = statistic.adsOfferedToday = 6;
        // The two calls share one stored date. If the first call stored today but cleared just its
        // own counter, the second would see no change of date and leave the offers of the day at 7
        // instead of 1.
        statistic.RecordAdsWatched(c.today);
        statistic.RecordAdsOffered(c.today);
        EXPECT_EQ(statistic.adsWatched, 5);
        EXPECT_EQ(statistic.adsOffered, 7);
        EXPECT_EQ(statistic.adsWatchedToday, c.resets ? 1 : 5) << c.today.dayOfYear;
        EXPECT_EQ(statistic.adsOfferedToday, c.resets ? 1 : 7);
        EXPECT_EQ(statistic.dayLastPlayed, c.today.dayOfYear);
        EXPECT_EQ(statistic.yearLastPlayed, c.today.year);
    }
}

// The date the daily counters compare: day of the year and year, across month, leap-day and
// year ends.
TEST(Player, CalendarDayFromTicks) {
    constexpr int64_t kDay = 86'400;
    constexpr int64_t k2026 = 1'767'225'600;  // 2026-01-01 00:00
    // 2026 and 2027 have 365 days each, so adding that many days lands on the next 1 January. 2028
    // is a leap year, which is why its last case starts 365 days after its first day and gives day
    // 366.
    constexpr int64_t k2027 = k2026 + 365 * kDay;
    constexpr int64_t k2028 = k2027 + 365 * kDay;
    struct Case {
        int64_t unixSeconds;
        CalendarDay expected;
    } cases[] = {
        {k2026, {1, 2026}},
        {k2026 + 31 * kDay, {32, 2026}},               // 1 February
        {k2026 + 59 * kDay, {60, 2026}},               // 1 March, no leap day
        {k2027 - 1, {365, 2026}},                      // 31 December 23:59:59
        {k2027, {1, 2027}},                            // the next second
        {k2028 + 59 * kDay, {60, 2028}},               // 29 February
        {k2028 + 60 * kDay, {61, 2028}},               // 1 March after the leap day
        {k2028 + 365 * kDay + kDay - 1, {366, 2028}},  // 31 December of a leap year
    };
    for (const Case& c : cases) {
        // Days of the year count from 1, so 31 full days after 1 January give day 32. The input
        // passes through TicksFromUnixSeconds, so an error in that conversion fails here too.
        EXPECT_EQ(CalendarDay::FromTicks(engine::TicksFromUnixSeconds(c.unixSeconds)), c.expected)
            << c.unixSeconds;
    }
}

TEST(Player, AdBoostsSetTheirFieldAndRefuseNonFiniteValues) {
    using Type = AdBoostDefinition::Type;
    // The expected values list the three boosts in order. AutoZap takes its value as it is and
    // starts at 0, while the other two are multipliers that start at 1 and do not fall below it:
    // 0.5 leaves 1, 3 gives 3.
    struct Case {
        Type type;
        float value;
        Player::Ads::AdBoosts expected;
    } cases[] = {
        {Type::AutoZap, 0.25f, {0.25f, 1.0f, 1.0f}},
        {Type::JellySpeed, 1.5f, {0.0f, 1.5f, 1.0f}},
        {Type::JellySpeed, 0.5f, {0.0f, 1.0f, 1.0f}},
        {Type::GoldPerCoinLoot, 0.5f, {0.0f, 1.0f, 1.0f}},
        {Type::GoldPerCoinLoot, 3.0f, {0.0f, 1.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        AdBoostDefinition boost;
        boost.BoostType = c.type;
        Player::Ads::AdBoosts boosts;
        boosts.ApplyBoost(boost, c.value);
        EXPECT_EQ(boosts, c.expected) << static_cast<int>(c.type) << " " << c.value;
    }

    // NaN and both infinities are refused for each type. The boosts start away from their
    // defaults, so a refusal that reset the field instead of keeping it would be seen.
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        for (Type type : {Type::AutoZap, Type::JellySpeed, Type::GoldPerCoinLoot}) {
            // A new capture per round keeps the count at exactly one warning per refused value.
            engine::LogCapture log;
            AdBoostDefinition boost;
            boost.BoostType = type;
            Player::Ads::AdBoosts boosts{0.5f, 2.0f, 3.0f};
            boosts.ApplyBoost(boost, bad);
            EXPECT_EQ(boosts, (Player::Ads::AdBoosts{0.5f, 2.0f, 3.0f}));
            EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        }
    }
}

TEST(Player, QuestBoostsGrowByBaseTimesRewardAndResetToOne) {
    QuestBoostDefinition boost;
    boost.BaseValue = 0.5f;
    Player::Quest::QuestBoosts boosts;
    boost.BoostType = QuestBoostDefinition::Type::JellyDamage;
    // The product is added to the current multiplier: 1 + 0.5 * 2 = 2. The gold boost below gives
    // 1 + 0.5 * 4 = 3 in the same way, and the other fields stay put.
    boosts.ApplyBoost(boost, 2.0f);
    EXPECT_EQ(boosts, (Player::Quest::QuestBoosts{1.0f, 2.0f, 1.0f}));
    boost.BoostType = QuestBoostDefinition::Type::GoldPerCoinLoot;
    boosts.ApplyBoost(boost, 4.0f);
    EXPECT_EQ(boosts, (Player::Quest::QuestBoosts{1.0f, 2.0f, 3.0f}));
    // A type value outside the handled ones changes nothing.
    boost.BoostType = static_cast<QuestBoostDefinition::Type>(7);
    boosts.ApplyBoost(boost, 4.0f);
    EXPECT_EQ(boosts, (Player::Quest::QuestBoosts{1.0f, 2.0f, 3.0f}));

    engine::LogCapture log;
    boost.BoostType = QuestBoostDefinition::Type::ZapDamage;
    boosts.ApplyBoost(boost, std::numeric_limits<float>::infinity());
    // Both factors are finite here, but their product is too large for a float. The check
    // therefore has to look at the result and not just at the reward that was passed in.
    boost.BaseValue = std::numeric_limits<float>::max();
    boosts.ApplyBoost(boost, 10.0f);  // overflows to infinity
    EXPECT_EQ(boosts.zapMultiplier, 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);

    boosts.Reset();
    EXPECT_EQ(boosts, Player::Quest::QuestBoosts{});
}

// Makes a slot with a fixed maximum of 10 hit points; members not set here keep their defaults.
Player::MergeGrid::SlotSaveData Slot(int id, ContentType content, int level, BigInt currentHp) {
    Player::MergeGrid::SlotSaveData slot;
    slot.id = id;
    slot.content = content;
    slot.level = level;
    slot.maxHp = BigInt(10);
    slot.currentHp = currentHp;
    return slot;
}

TEST(Player, GridQueries) {
    Player::MergeGrid grid;
    EXPECT_TRUE(grid.IsDefeated()) << "no spawn slots";
    EXPECT_EQ(grid.GetMaxJellyLvl(), 0);
    // The jelly in the spawn slots has no hit points left and the other spawn slot is empty, so
    // the grid counts as defeated. The jelly with 5 hit points does not prevent that, because it
    // sits in a regular slot.
    grid.spawnSlots = {Slot(1, ContentType::Jelly, 4, BigInt(0)),
                       Slot(2, ContentType::Empty, 0, BigInt(0))};
    grid.regularSlots = {Slot(3, ContentType::BuyButton, 9, BigInt(0)),
                         Slot(4, ContentType::Jelly, 6, BigInt(5))};
    EXPECT_TRUE(grid.IsDefeated());
    // Both lists are searched, but just for jellies: levels 4 and 6 compete, and the buy button's
    // 9 is skipped.
    EXPECT_EQ(grid.GetMaxJellyLvl(), 6) << "buy buttons do not count";
    // A single hit point on one spawn slot is enough to end the defeat.
    grid.spawnSlots[0].currentHp = BigInt(1);
    EXPECT_FALSE(grid.IsDefeated());
}

TEST(Player, BattleResetKeepsStageAndCounters) {
    Player::Battle battle;
    battle.numCompletedEncounters = 9;
    // In order: stage index, encounter index, victories and played sets. The reset clears the
    // encounter and the played sets together with the units, but keeps the stage reached and its
    // victories.
    battle.stage = {3, 2, {1, 1}, {4}};
    battle.playerUnits.resize(2);
    battle.enemyUnits.resize(3);
    battle.Reset();
    EXPECT_TRUE(battle.playerUnits.empty());
    EXPECT_TRUE(battle.enemyUnits.empty());
    EXPECT_EQ(battle.stage.stageIndex, 3);
    EXPECT_EQ(battle.stage.encounterIndex, 0);
    EXPECT_EQ(battle.stage.stageVictories, (std::vector<int32_t>{1, 1}));
    EXPECT_TRUE(battle.stage.playedSets.empty());
    EXPECT_EQ(battle.numCompletedEncounters, 9);
}

TEST(Player, TalentsAreFoundByExactIdAndStayInPlaceWhenTheListGrows) {
    Player player;
    // The id appears twice on purpose: the first entry wins, so level 2 is found and not 5.
    player.talents = {{"JellyDamage", 2}, {"JellyDamage", 5}, {"Zap", 1}};
    Player::TalentSaveData* found = player.FindTalent("JellyDamage");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->level, 2);
    EXPECT_EQ(player.FindTalent("jellydamage"), nullptr);
    // Callers may hold the returned pointer while talents are added, so the list has to be a
    // container that leaves its elements in place when it grows at the end. A plain std::vector
    // would move them and leave the pointer dangling.
    for (int i = 0; i < 100; ++i) {
        std::string id = "T";
        id += std::to_string(i);
        player.talents.push_back({std::move(id), i});
    }
    EXPECT_EQ(player.FindTalent("JellyDamage"), found);
}

// The balancing object points at two sibling members instead of owning them, so the pointers stay
// valid for as long as the fixture lives.
class PlayerBalancingTest : public ::testing::Test {
protected:
    void SetUp() override {
        progression.StartXp = 10;
        progression.XpScale = 1.5;
        currencies.InitialGold = 1500.0;
        currencies.InitialBolts = 20.0;
        currencies.InitialGems = 5.0;
        balancing.PlayerProgression = &progression;
        balancing.currencies = &currencies;
    }
    PlayerProgressionBalancing progression;
    CurrencyBalancing currencies;
    Balancing balancing;
};

TEST_F(PlayerBalancingTest, InitGivesTheInitialCurrenciesOnce) {
    Player player;
    player.progression.xp = 25;
    // Init works the level out from the 25 xp and pays the start amounts. 1500.0 gold becomes
    // BigInt(1, 1, 500000000), that is 1.5 times 1000.
    player.Init(balancing);
    EXPECT_EQ(player.progression.level,
              PlayerProgressionBalancing::CalcPlayerLevel(progression, 25));
    EXPECT_EQ(player.currencies.gold, BigInt(1, 1, 500000000));
    EXPECT_EQ(player.currencies.bolts, BigInt(20));
    EXPECT_EQ(player.currencies.gems, BigInt(5));
    EXPECT_TRUE(player.currencies.initialCurrencyWasGiven);

    player.currencies.gold = BigInt(3);
    // The flag set by the first call stops a second payment; without it, each further Init would
    // overwrite the 3 gold the player has left.
    player.Init(balancing);
    EXPECT_EQ(player.currencies.gold, BigInt(3)) << "given once per player";
}

TEST_F(PlayerBalancingTest, AddXpIgnoresNegativeAmountsButRecomputesTheLevel) {
    Player::Progression p;
    p.xp = 100;
    // This level is deliberately stale, so the test can see that it is recomputed even when the
    // amount is refused.
    p.level = 1;
    PlayerProgression::AddXP(p, progression, -50);
    EXPECT_EQ(p.xp, 100);
    EXPECT_EQ(p.level, PlayerProgressionBalancing::CalcPlayerLevel(progression, 100));
    // The player already has 100 xp, so a plain addition would overflow a signed int, which is
    // undefined behaviour.
    PlayerProgression::AddXP(p, progression, std::numeric_limits<int>::max());
    EXPECT_EQ(p.xp, std::numeric_limits<int32_t>::max()) << "saturates instead of wrapping";
}

TEST_F(PlayerBalancingTest, RewardsPayCurrenciesSlotsAndFeatures) {
    RewardAttributes reward;
    reward.Gold = BigInt(100);
    reward.Gems = BigInt(2);
    reward.Bolts = BigInt(10);
    reward.RegularSlots = 1;
    reward.SpawnSlots = 2;
    reward.Feature = RewardAttributes::Zap | RewardAttributes::Talents;
    Player player;
    player.currencies.gold = BigInt(50);
    // The multiplier applies to currencies but not to slots or features: gold goes from 50 to 50 +
    // 100 * 3 = 350 and gems to 2 * 3 = 6, while the slots stay at 1 and 2. The gold already owned
    // is not part of the earned total, which is 300.
    player.GiveRewards(reward, 3.0f);
    EXPECT_EQ(player.currencies.gold, BigInt(350));
    EXPECT_EQ(player.statistic.totalGoldEarned, BigInt(300));
    EXPECT_EQ(player.currencies.gems, BigInt(6));
    EXPECT_EQ(player.currencies.bolts, BigInt(30));
    EXPECT_EQ(player.mergeGrid.rewardedRegularSlots, 1);
    EXPECT_EQ(player.mergeGrid.rewardedSpawnSlots, 2);
    EXPECT_TRUE(player.HasFeature(Player::UnlockedFeatures::Zap));
    EXPECT_TRUE(player.HasFeature(Player::UnlockedFeatures::Talents));
    EXPECT_FALSE(player.HasFeature(Player::UnlockedFeatures::Quest));
}

// Bolts are spent on whole prices: a Bolt reward times its multiplier (a single-precision
// product) is paid as the nearest whole number, and rewards add up exactly.
TEST_F(PlayerBalancingTest, BoltRewardsArePaidInWholeBolts) {
    struct Case {
        int bolts;
        float multiplier;
        int paid;
    };
    // Halves go up: 7 * 1.5 = 10.5 pays 11, and 1'001 * 1.5 = 1'501.5 pays 1'502.
    const Case cases[] = {
        {10, 3.0f, 30},         {1'016, 1.0f, 1'016},     {8'427, 1.0f, 8'427},
        {12'345, 3.0f, 37'035}, {999'999, 1.0f, 999'999}, {1'234'567, 2.0f, 2'469'134},
        {7, 1.5f, 11},          {1'001, 1.5f, 1'502},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bolts) + " x " + std::to_string(c.multiplier));
        RewardAttributes reward;
        reward.Bolts = BigInt(c.bolts);
        Player player;
        player.currencies.bolts = BigInt(951);
        player.GiveRewards(reward, c.multiplier);
        EXPECT_EQ(player.currencies.bolts, BigInt(951 + c.paid));
        // Paying twice on top of an existing 951 shows that the sum stays whole and that no
        // rounding error builds up.
        player.GiveRewards(reward, c.multiplier);
        EXPECT_EQ(player.currencies.bolts, BigInt(951 + 2 * c.paid));
    }
}

// Late in a long life the lifetime total of gold earned is far above the coins of a fresh
// run; every coin still counts, both in the total with its carry and in the gold earned since
// a start (what the collect-gold quests and the session figures measure).
TEST(PlayerStatistic, SmallCoinsOnAHugeTotalOfGoldEarnedAreNeverLost) {
    struct Case {
        const char* name;
        BigInt startTotal;
        BigInt coin;
        int coins;
        BigInt earned;
    };
    // With nine decimal digits after the leading group, a total of 1e30 moves in steps of 1e21, so
    // 1000 coins of 5 have to stay in the carry. At 1e18 the step is 1e9, and 400'000 coins of
    // 3000 make 1.2e9, enough to move part of the carry over.
    const Case cases[] = {
        {"from nothing", BigInt(0), BigInt(7), 100, BigInt(700)},
        {"a coin above the total", BigInt(5), BigInt(1, 4, 0), 3, BigInt(3, 4, 0)},
        {"1e30 earned, coins of 5", BigInt(1, 10, 0), BigInt(5), 1000, BigInt(5, 1, 0)},
        // The carry grows past the total's last digit and moves over, more than once.
        {"1e18 earned, coins of 3000", BigInt(1, 6, 0), BigInt(3000), 400'000,
         BigInt(1, 3, 200'000'000)},
        {"just below 1e18, crossing it", BigInt(999, 5, 999'999'999), BigInt(1000), 400'000,
         BigInt(400, 2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player::Statistic statistic;
        statistic.totalGoldEarned = c.startTotal;
        BigInt lastTotal = c.startTotal;
        for (int i = 0; i < c.coins; ++i) {
            statistic.AddGoldEarned(c.coin);
            // A fatal assertion ends the test at the first drop; otherwise one error could be
            // repeated for up to 400'000 coins.
            ASSERT_GE(statistic.totalGoldEarned, lastTotal) << "the total never goes down";
            lastTotal = statistic.totalGoldEarned;
            // Halfway through, the gain must already show, even where the coins so far sit in the
            // carry alone.
            if (i == c.coins / 2) {
                EXPECT_GT(statistic.GoldEarnedSince(c.startTotal, BigInt::zero), BigInt::zero);
            }
        }
        // The carry of a new record is zero, so the start is given as the first total with a zero
        // carry.
        EXPECT_EQ(statistic.GoldEarnedSince(c.startTotal, BigInt::zero), c.earned);
        EXPECT_EQ(statistic.totalGoldEarned + statistic.totalGoldEarnedCarry,
                  c.startTotal + c.earned);
        // Measured from a later start, only what came after counts.
        const BigInt midTotal = statistic.totalGoldEarned;
        const BigInt midCarry = statistic.totalGoldEarnedCarry;
        for (int i = 0; i < 10; ++i) {
            statistic.AddGoldEarned(c.coin);
        }
        EXPECT_EQ(statistic.GoldEarnedSince(midTotal, midCarry), c.coin * 10);
        // This start is ahead by one coin in its carry alone, and the next one by its total. Both
        // give zero, not a negative amount.
        EXPECT_EQ(statistic.GoldEarnedSince(statistic.totalGoldEarned,
                                            statistic.totalGoldEarnedCarry + c.coin),
                  BigInt::zero)
            << "a start above the total counts nothing";
        EXPECT_EQ(statistic.GoldEarnedSince(statistic.totalGoldEarned * 2, BigInt::zero),
                  BigInt::zero);
    }
}

}  // namespace
}  // namespace VorlApp
