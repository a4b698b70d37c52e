#include "ui/UILowHealthGlow.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/UI.h"

namespace VorlApp {
namespace {

TEST(UILowHealthGlow, ShowsWhenAllAreLowOrEnoughAreOutAndTheRestHurt) {
    UILowHealthGlow glow;
    glow.DeadJellyCount = {0, 1, 1, 2};
    struct Case {
        std::vector<float> shares;
        bool show;
    };
    const Case cases[] = {
        {{0.2f, 0.1f, 0.24f}, true},   // all below 25 %
        {{0.2f, 0.1f, 0.25f}, false},  // one at 25 %: not all below
        {{0.0f, 0.0f, 0.45f}, true},   // two out, the last below 50 %
        {{0.0f, 0.0f, 0.5f}, false},   // the last not below 50 %
        {{0.0f, 0.3f, 0.45f}, false},  // one out is not enough for three Jellies
        {{0.0f, 0.4f}, true},          // for two Jellies one out is enough
        {{0.6f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glow.ShouldShow(c.shares), c.show) << c.shares.size() << " " << c.shares[0];
    }
    // More Jellies than the table: its last entry.
    EXPECT_FALSE(glow.ShouldShow({0.0f, 0.4f, 0.4f, 0.4f, 0.4f}));
    EXPECT_TRUE(glow.ShouldShow({0.0f, 0.0f, 0.4f, 0.4f, 0.4f}));
}

TEST(UILowHealthGlow, FadesInAndHoldsWhileNoJellyIsInBattle) {
    UILowHealthGlow glow;
    UI ui;
    ui.battle.SpawnedJellyHealthPercentages = {0.1f, 0.1f};
    for (int i = 0; i < 10; ++i) {
        glow.Update(ui, 0.05f);
    }
    EXPECT_TRUE(glow.Show());
    EXPECT_FLOAT_EQ(glow.Level(), 1.0f);
    // No Jelly in battle: nothing changes.
    ui.battle.SpawnedJellyHealthPercentages.clear();
    glow.Update(ui, 0.05f);
    EXPECT_TRUE(glow.Show());
    ui.battle.SpawnedJellyHealthPercentages = {0.9f, 0.8f};
    glow.Update(ui, 0.2f);
    EXPECT_FALSE(glow.Show());
    EXPECT_NEAR(glow.Level(), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace VorlApp
