/*
 * Gives the bar a level and an experience total and checks the level text, the target value and
 * the animated value that follows it. The record holds the total over all levels, so the bar shows
 * (total - spent on earlier levels) / cost of the next level.
 */
#include "ui/UILevelXpBar.h"

#include <gtest/gtest.h>

#include "balancing/PlayerProgressionBalancing.h"
#include "core/Player.h"
#include "engine/ui/Canvas.h"
#include "ui/FancyBar.h"
#include "ui/FancyText.h"

namespace VorlApp {
namespace {

class UILevelXpBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 10 experience from level 1 to 2, 20 from 2 to 3.
        progression.StartXp = 10;
        progression.XpScale = 2.0;
        bar.Build(canvas, {14.0f, 62.0f}, {176.0f, 28.0f});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            bar.Update(player, &progression, 0.125f);
        }
    }

    engine::ui::Canvas canvas;
    PlayerProgressionBalancing progression;
    Player player;
    UILevelXpBar bar;
};

TEST_F(UILevelXpBarTest, WaitsForAKnownLevel) {
    player.progression.level = 0;
    player.progression.xp = 5;
    Frames(3);
    EXPECT_EQ(bar.LevelText->text, "");
    // Below 0 means that no value has been set yet.
    EXPECT_LT(bar.FancyBar->Value(), 0.0f) << "the bar was set before the level was known";
}

TEST_F(UILevelXpBarTest, FollowsExperienceAndStartsAfreshAfterALevelUp) {
    player.progression.level = 1;
    player.progression.xp = 5;
    bar.Update(player, &progression, 0.125f);
    EXPECT_EQ(bar.LevelText->text, "1");
    EXPECT_FLOAT_EQ(bar.FancyBar->Value(), 0.5f);
    EXPECT_LT(bar.FancyBar->GetLerpValue(), 0.5f) << "the bar should animate up";
    // 20 frames of 0.125 s are 2.5 s, enough for the animation to arrive.
    Frames(20);
    EXPECT_FLOAT_EQ(bar.FancyBar->GetLerpValue(), 0.5f);

    // Level 2 with 15 of 30 total: 5 of the 20 towards level 3.
    player.progression.level = 2;
    player.progression.xp = 15;
    Frames(1);
    EXPECT_EQ(bar.LevelText->text, "2");
    EXPECT_FLOAT_EQ(bar.FancyBar->Value(), 0.25f);
    // The animated value is at its target in the very frame of the level-up; it does not slide
    // down from 0.5.
    EXPECT_FLOAT_EQ(bar.FancyBar->GetLerpValue(), 0.25f);
    Frames(20);
    EXPECT_FLOAT_EQ(bar.FancyBar->GetLerpValue(), 0.25f);

    player.progression.level = 12;
    // The total that ends level 11 is where level 12 begins, so nothing counts towards level 13
    // yet.
    player.progression.xp = PlayerProgressionBalancing::CalcTotalXpToLevelUp(progression, 11);
    Frames(1);
    EXPECT_EQ(bar.LevelText->text, "12");
    EXPECT_FLOAT_EQ(bar.FancyBar->Value(), 0.0f);
}

}  // namespace
}  // namespace VorlApp
