/*
 * Draws Jellies of various levels and poses and checks the recorded commands for colour and for
 * staying in their box, then compares the merge splash with the buy's sparks. Two helpers scan the
 * draw lists for all of this. Expected colours come from the same level palette that the tests ask
 * for by level, so a change of palette needs no change here.
 */
#include "art/JellyArt.h"

#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "art/LevelPalette.h"

namespace VorlApp {
namespace {

using engine::DrawKind;
using engine::ui::Rect;

// Every point and rectangle the list draws, grown by `margin`, stays inside `box`.
bool InsideBox(const engine::DrawList& list, const Rect& box, float margin) {
    // The margin is added on all four sides, hence twice in the sizes: the box at x 100, 120 wide,
    // with margin 6 allows x from 94 to 226.
    Rect grown{box.x - margin, box.y - margin, box.width + 2 * margin, box.height + 2 * margin};
    for (const engine::DrawCommand& c : list.Commands()) {
        for (engine::ui::Vec2 p : c.points) {
            if (p.x < grown.Left() || p.x > grown.Right() || p.y < grown.Top() ||
                p.y > grown.Bottom()) {
                return false;
            }
        }
        // Lines and polygons are described by their points, which were checked above, so their
        // rectangle is left out. For the other kinds the rectangle has to fit as well.
        if (c.kind != DrawKind::Line && c.kind != DrawKind::Polygon &&
            (c.rect.Left() < grown.Left() || c.rect.Right() > grown.Right() ||
             c.rect.Top() < grown.Top() || c.rect.Bottom() > grown.Bottom())) {
            return false;
        }
    }
    return true;
}

// Looks only at each command's own colour. A colour that occurs only in a gradient is not found.
bool UsesColor(const engine::DrawList& list, engine::Color color) {
    for (const engine::DrawCommand& c : list.Commands()) {
        if (c.color == color) {
            return true;
        }
    }
    return false;
}

TEST(JellyArt, ABlobOfTheLevelsColourStandsInItsBox) {
    const Rect box{100, 200, 120, 120};
    for (int level : {1, 4, 7, 12, 30}) {
        SCOPED_TRACE(level);
        engine::DrawList list;
        JellyArt::Draw(list, box, level, {});
        EXPECT_GT(list.Commands().size(), 10u);
        EXPECT_TRUE(UsesColor(list, LevelPalette::JellyColorsForLevel(level).body));
        // The crown of the highest levels may poke a little over the top.
        EXPECT_TRUE(InsideBox(list, box, 6.0f));
        Rect body = JellyArt::BodyRect(box, level, {});
        EXPECT_NEAR(body.Center().x, box.Center().x, 0.01f);
        EXPECT_LE(body.Bottom(), box.Bottom());
    }
}

TEST(JellyArt, PoseSquashesLiftsFadesAndGreysOut) {
    const Rect box{0, 0, 100, 100};
    Rect rest = JellyArt::BodyRect(box, 3, {});
    JellyPose squat;
    squat.squash = 1.0f;
    Rect squatRect = JellyArt::BodyRect(box, 3, squat);
    EXPECT_GT(squatRect.width, rest.width);
    EXPECT_LT(squatRect.height, rest.height);
    JellyPose hop;
    hop.lift = 0.5f;
    // Y grows downwards, so a lifted body has a smaller Bottom than one at rest.
    EXPECT_LT(JellyArt::BodyRect(box, 3, hop).Bottom(), rest.Bottom());

    JellyPose gone;
    gone.alpha = 0.0f;
    engine::DrawList none;
    JellyArt::Draw(none, box, 3, gone);
    EXPECT_TRUE(none.Commands().empty());

    JellyPose dead;
    dead.dead = true;
    engine::DrawList grey;
    JellyArt::Draw(grey, box, 3, dead);
    // Both checks are needed: the living colour must be gone, and its dead variant must be there
    // in its place.
    EXPECT_FALSE(UsesColor(grey, LevelPalette::JellyColorsForLevel(3).body));
    EXPECT_TRUE(UsesColor(grey, LevelPalette::Dead(LevelPalette::JellyColorsForLevel(3)).body));
}

}  // namespace
}  // namespace VorlApp

namespace VorlApp {
namespace {

TEST(JellyArt, EveryShippedLevelHasADesignOfItsOwnAndItsGlowGrows) {
    constexpr int kShippedLevels = 30;
    // Holds the shape, face and topping of each level so far. Levels may share one or two of
    // these, but not all three; insert reports false for a repeat.
    std::set<std::tuple<int, int, int>> seen;
    float glow = 0.0f;
    const Rect box{100, 200, 120, 120};
    for (int level = 1; level <= kShippedLevels; ++level) {
        SCOPED_TRACE(level);
        const JellyDesign d = JellyArt::DesignFor(level);
        EXPECT_TRUE(seen.insert({static_cast<int>(d.shape), static_cast<int>(d.face),
                                 static_cast<int>(d.topping)})
                        .second)
            << "two levels look alike";
        // The glow may stay level from one Jelly to the next but never drop. Starting from 0 lets
        // the first family pass without any glow, and the last level must reach the full 1.
        EXPECT_GE(d.glow, glow);
        glow = d.glow;
        EXPECT_EQ(d.glow > 0.0f, level > JellyArt::kFamilySize) << "the first family has no glow";
        engine::DrawList list;
        JellyArt::Draw(list, box, level, {});
        EXPECT_TRUE(InsideBox(list, box, 6.0f));
    }
    EXPECT_FLOAT_EQ(glow, 1.0f);
}

}  // namespace
}  // namespace VorlApp

#include "art/IconArt.h"

namespace VorlApp {
namespace {

TEST(IconArt, AMergeSplashesInTheJellysColourUnlikeTheBuysSparks) {
    const Rect box{0, 0, 100, 100};
    const engine::Color goo = LevelPalette::JellyColorsForLevel(4).body;
    for (float progress : {0.1f, 0.5f, 0.9f}) {
        SCOPED_TRACE(progress);
        engine::DrawList merge;
        engine::DrawList buy;
        IconArt::MergeBurst(merge, box, progress, goo);
        IconArt::Burst(buy, box, progress, goo);
        // Different command counts stand for different pictures, since both bursts get the same
        // box, progress and colour.
        EXPECT_NE(merge.Commands().size(), buy.Commands().size());
        // The splash fades as it goes: at progress 0.1 the colour is looked for at 0.9 strength,
        // at 0.9 only at 0.1.
        EXPECT_TRUE(UsesColor(merge, goo.Faded(1.0f - progress)));
        // The splash may leave its box, but by no more than 40: from -40 to 140 on both axes.
        EXPECT_TRUE(InsideBox(merge, box, 40.0f));
    }
    // The burst exists only strictly between 0 and 1. At either end nothing is drawn, so a burst
    // not yet begun or already over leaves no trace.
    for (float outside : {0.0f, 1.0f}) {
        engine::DrawList none;
        IconArt::MergeBurst(none, box, outside, goo);
        EXPECT_TRUE(none.Commands().empty());
    }
}

}  // namespace
}  // namespace VorlApp
