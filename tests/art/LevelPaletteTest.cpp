/*
 * Checks how LevelPalette turns a level number into jelly colours and a size. The tests walk a
 * range of levels and compare neighbours, so they pin contrast, order and limits rather than exact
 * values, and the palette can be retuned within those bounds.
 */
#include "art/LevelPalette.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace VorlApp {
namespace {

int Distance(engine::Color a, engine::Color b) {
    // Adds up the channel differences: (10, 20, 30) against (40, 10, 30) gives 30 + 10 + 0 = 40.
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(LevelPalette, NeighbouringLevelsAndLaterCyclesLookDifferent) {
    for (int level = 1; level <= 30; ++level) {
        SCOPED_TRACE(level);
        JellyColors here = LevelPalette::JellyColorsForLevel(level);
        JellyColors next = LevelPalette::JellyColorsForLevel(level + 1);
        EXPECT_GT(Distance(here.body, next.body), 60);
        // The rim is darker than the body and the shine lighter, so the blob reads as round.
        EXPECT_LT(here.outline.r + here.outline.g + here.outline.b,
                  here.body.r + here.body.g + here.body.b);
        EXPECT_GT(here.highlight.r + here.highlight.g + here.highlight.b,
                  here.body.r + here.body.g + here.body.b);
    }
    // Level 13 repeats level 1's hue, a visibly deeper shade.
    EXPECT_GT(Distance(LevelPalette::JellyColorsForLevel(1).body,
                       LevelPalette::JellyColorsForLevel(13).body),
              60);
    // Level 0 lies below the loop's range and has to share level 1's body colour.
    EXPECT_EQ(LevelPalette::JellyColorsForLevel(0).body, LevelPalette::JellyColorsForLevel(1).body);
}

TEST(LevelPalette, JelliesGrowWithTheirLevelUpToACap) {
    float previous = 0.0f;
    for (int level = 1; level <= 40; ++level) {
        float size = LevelPalette::JellySizeForLevel(level);
        // Equal sizes are allowed because levels at the cap share one; the strict comparison after
        // the loop rules out a constant size.
        EXPECT_GE(size, previous);
        EXPECT_LE(size, 0.86f);
        previous = size;
    }
    EXPECT_LT(LevelPalette::JellySizeForLevel(1), LevelPalette::JellySizeForLevel(5));
}

TEST(LevelPalette, DeadJelliesAreGrey) {
    JellyColors dead = LevelPalette::Dead(LevelPalette::JellyColorsForLevel(8));
    for (engine::Color c : {dead.body, dead.shade, dead.highlight, dead.outline}) {
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.g, c.b);
    }
}

}  // namespace
}  // namespace VorlApp
