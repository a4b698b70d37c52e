#include <gtest/gtest.h>

#include "battle/HeadlessBattle.h"
#include "sim/AutoPlayer.h"

namespace {

using battle_test::HeadlessBattle;
using brume_sim::AutoPlayer;
using Features = VorlApp::Player::UnlockedFeatures;

// The player taps the front Bot through the battle's Zap request, and only when a Zap can be
// had: unlocked, Bots on the field, energy for one.
TEST_F(HeadlessBattle, TheAutoPlayerZapsTheFrontBotOnlyWhenAZapCanBeHad) {
    Start();
    PlaceJellies(3, 1);
    ASSERT_TRUE(game->Runner().RunUntil([&] { return UiData().zapData.canBeUsed; }, 60 * 60));
    AutoPlayer player(3);

    PlayerData().unlockedFeatures = Features::None;
    UiData().zapData.currentZapEnergy = 100.0f;
    EXPECT_FALSE(player.TryZap(*game)) << "the Zap is still locked";

    PlayerData().unlockedFeatures = Features::Zap;
    UiData().zapData.currentZapEnergy = 0.0f;
    EXPECT_FALSE(player.TryZap(*game)) << "no energy for a Zap";

    PlayerData().zap.currentZapEnergy = 100.0f;
    UiData().zapData.currentZapEnergy = 100.0f;
    const int before = PlayerData().statistic.numZapUsages;
    ASSERT_TRUE(player.TryZap(*game));
    game->Run(1);
    EXPECT_EQ(PlayerData().statistic.numZapUsages, before + 1) << "the battle took the tap";
}

}  // namespace
