/*
 * Follows dropped coins from the bounce to their arrival at the gold counter. Gold is paid to the
 * player before the coin lands, so the counter shows the player's gold minus what is still on its
 * way. The tests advance time by hand, collect by tap, all at once or by waiting, and compare the
 * counter and the arrived total.
 */
#include "battle/CoinPickups.h"

#include <gtest/gtest.h>

namespace VorlApp {
namespace {

using VorlLib::BigInt;

// Steps the coins in frames of 1/60 s for `seconds`.
void RunCoins(CoinPickups& coins, float seconds) {
    // Always steps whole frames, so the time covered can run slightly past the request. Callers
    // add a small margin where a landing must be complete.
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
        coins.Step(1.0f / 60.0f);
    }
}

TEST(CoinPickupsTest, CoinsCollectedByTapAndByTimeEndAtTheCounterWithTheirGoldOnce) {
    CoinPickups coins;
    // The battle paid both Bots' gold when they fell: the player already holds it.
    const BigInt before(1000);
    const BigInt tapped(250);
    const BigInt waited(4000);
    const BigInt player = before + tapped + waited;
    coins.Drop(tapped, {-2.0f, 0.5f, 0.0f});
    coins.Drop(waited, {6.0f, 0.5f, 1.0f});
    EXPECT_EQ(coins.CounterValue(player), before) << "the counter waits for the coins";

    RunCoins(coins, 0.2f);
    // The tap is about 0.71 from the first coin, inside the radius of 1, and far from the second
    // at x = 6, so one coin takes off.
    EXPECT_EQ(coins.CollectNear({-1.5f, 0.0f, 0.0f}, 1.0f), 1);
    EXPECT_EQ(coins.CollectNear({-1.5f, 0.0f, 0.0f}, 1.0f), 0) << "a flying coin is gone";
    RunCoins(coins, CoinPickups::kFlightSeconds + 0.05f);
    EXPECT_EQ(coins.NumArrived(), 1);
    EXPECT_EQ(coins.CounterValue(player), before + tapped);
    ASSERT_EQ(coins.Coins().size(), 1u);
    EXPECT_EQ(coins.Coins()[0].state, CoinPickups::State::Lying);

    // Nobody taps the other: it takes off by itself after the delay and lands.
    RunCoins(coins, CoinPickups::kAutoCollectSeconds + CoinPickups::kFlightSeconds);
    EXPECT_TRUE(coins.Coins().empty());
    EXPECT_EQ(coins.NumArrived(), 2);
    EXPECT_EQ(coins.GoldArrived(), tapped + waited);
    EXPECT_EQ(coins.CounterValue(player), player);
    RunCoins(coins, 5.0f);
    EXPECT_EQ(coins.GoldArrived(), tapped + waited) << "no coin lands twice";
}

TEST(CoinPickupsTest, ACoinBouncesThenRestsAndFliesOnlyOnceCollected) {
    CoinPickups coins;
    coins.Drop(BigInt(5), {0.0f, 0.0f, 0.0f});
    // One sixth and five sixths of the bounce compare an early height with a late one: the coin
    // must hop lower towards the end, and rest at exactly 0.
    EXPECT_GT(CoinPickups::BounceHeight(CoinPickups::kBounceSeconds / 6.0f), 0.5f);
    EXPECT_LT(CoinPickups::BounceHeight(CoinPickups::kBounceSeconds * 5.0f / 6.0f),
              CoinPickups::BounceHeight(CoinPickups::kBounceSeconds / 6.0f));
    EXPECT_EQ(CoinPickups::BounceHeight(CoinPickups::kBounceSeconds), 0.0f);
    EXPECT_EQ(CoinPickups::FlightShare(coins.Coins()[0]), 0.0f);
    coins.CollectAll();
    // Half the flight time gives a share of about 0.5. Before collection the share is 0, however
    // long the coin lies.
    coins.Step(CoinPickups::kFlightSeconds * 0.5f);
    EXPECT_NEAR(CoinPickups::FlightShare(coins.Coins()[0]), 0.5f, 1e-4f);
}

TEST(CoinPickupsTest, NoGoldDropsNoCoinAndTheCounterNeverShowsLessThanZero) {
    const struct {
        const char* name;
        BigInt gold;
        size_t coins;
    } cases[] = {{"zero", BigInt(0), 0u}, {"negative", BigInt(-3), 0u}, {"one", BigInt(1), 1u}};
    for (const auto& c : cases) {
        CoinPickups coins;
        coins.Drop(c.gold, {0.0f, 0.0f, 0.0f});
        EXPECT_EQ(coins.Coins().size(), c.coins) << c.name;
    }
    CoinPickups coins;
    coins.Drop(BigInt(500), {0.0f, 0.0f, 0.0f});
    // The player spent the gold before the coin landed.
    EXPECT_EQ(coins.CounterValue(BigInt(100)), BigInt(0));
}

TEST(CoinPickupsTest, ABusyFightNeverHoldsMoreThanTheBoundAndLosesNoGold) {
    CoinPickups coins;
    // Drops three times as many coins as may lie at once, with tiny steps between them, so the
    // bound and not the passing of time has to limit them.
    for (int i = 0; i < CoinPickups::kMaxCoins * 3; ++i) {
        coins.Drop(BigInt(2), {static_cast<float>(i % 9), 0.0f, 0.0f});
        coins.Step(0.001f);
        int lying = 0;
        for (const auto& coin : coins.Coins()) {
            lying += coin.state == CoinPickups::State::Lying ? 1 : 0;
        }
        // Counts lying coins alone; those pushed into flight by the bound may still be in the
        // list.
        ASSERT_LE(lying, CoinPickups::kMaxCoins);
    }
    RunCoins(coins, CoinPickups::kAutoCollectSeconds + CoinPickups::kFlightSeconds + 0.1f);
    EXPECT_TRUE(coins.Coins().empty());
    // Each drop is worth 2, so the total is 2 times the number of drops, proving that the bound
    // sends coins off early rather than discarding their gold.
    EXPECT_EQ(coins.GoldArrived(), BigInt(2 * CoinPickups::kMaxCoins * 3));
}

}  // namespace
}  // namespace VorlApp
