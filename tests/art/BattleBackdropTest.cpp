/*
 * Draws the backdrop of each environment into a draw list and inspects the recorded commands for
 * clipping, distinct looks and motion. The lap number adds scenery on top of the environment's
 * own, so laps are compared by command count and by the commands that follow the lap 0 part. The
 * last test checks where a line-up of five Jellies stands in an area of the same size.
 */
#include "art/BattleBackdrop.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "art/BattleAreaView.h"

namespace VorlApp {
namespace {

// The colour at the top of the first (sky or wall) fill the backdrop draws.
uint32_t FirstFill(const engine::DrawList& list) {
    for (const engine::DrawCommand& c : list.Commands()) {
        if (c.kind == engine::DrawKind::FillRect) {
            // A gradient fill is judged by its top left corner, a plain one by its colour. The
            // result packs red, green and blue and drops alpha: 1, 2, 3 gives 0x010203.
            engine::Color top = c.gradient ? c.gradient->topLeft : c.color;
            return (uint32_t{top.r} << 16) | (uint32_t{top.g} << 8) | top.b;
        }
    }
    return 0;
}

TEST(BattleBackdrop, EachEnvironmentHasItsOwnSceneryInsideTheArea) {
    const engine::ui::Rect area{0, 0, 540, 420};
    std::set<uint32_t> looks;
    for (Environment e : kAllEnvironments) {
        SCOPED_TRACE(BattleBackdrop::DisplayName(e));
        engine::DrawList list;
        BattleBackdrop::Draw(list, area, e, 1.5f);
        EXPECT_GT(list.Commands().size(), 20u);
        // Depth 0 at the end means that each clip pushed while drawing was popped again, so later
        // drawing into the same list is not cut to this area.
        EXPECT_EQ(list.ClipDepth(), 0);
        for (const engine::DrawCommand& c : list.Commands()) {
            ASSERT_TRUE(c.clipped);
            EXPECT_EQ(c.clip, area);
        }
        looks.insert(FirstFill(list));
    }
    // The set drops duplicates, so its size matches the number of environments only if no two
    // share a first fill colour.
    EXPECT_EQ(looks.size(), kAllEnvironments.size());
    EXPECT_GT(BattleBackdrop::GroundY(area), area.height * BattleBackdrop::kGroundLine);
    EXPECT_LT(BattleBackdrop::GroundY(area), area.Bottom());
}

TEST(BattleBackdrop, ALaterLapOfTheSameEnvironmentLooksAndMovesDifferently) {
    const engine::ui::Rect area{0, 0, 540, 420};
    for (Environment e : kAllEnvironments) {
        SCOPED_TRACE(BattleBackdrop::DisplayName(e));
        std::vector<engine::DrawList> laps(3);
        std::vector<engine::DrawList> later(3);
        for (int lap = 0; lap < 3; ++lap) {
            BattleBackdrop::Draw(laps[static_cast<size_t>(lap)], area, e, 1.5f, lap);
            BattleBackdrop::Draw(later[static_cast<size_t>(lap)], area, e, 4.0f, lap);
            for (const engine::DrawCommand& c : laps[static_cast<size_t>(lap)].Commands()) {
                ASSERT_TRUE(c.clipped);
            }
        }
        // Stage 5 (lap 1) is not stage 1 (lap 0), nor stage 9 (lap 2).
        EXPECT_NE(laps[0].Commands().size(), laps[1].Commands().size());
        EXPECT_NE(laps[1].Commands().size(), laps[2].Commands().size());
        // Its own motion: the later lap's scenery (drawn over the place's own, whose amount may
        // change with the time) moves between two moments.
        const size_t ownNow = laps[0].Commands().size();
        // Lap 0 draws only the place's own scenery, so its length is the index where a later lap's
        // additions start. It is taken for each moment separately: with 50 own commands at 1.5 and
        // 52 at 4.0, addition i is at 50 + i in one list and 52 + i in the other.
        const size_t ownLater = later[0].Commands().size();
        for (int lap = 1; lap < 3; ++lap) {
            const auto& a = laps[static_cast<size_t>(lap)].Commands();
            const auto& b = later[static_cast<size_t>(lap)].Commands();
            // The additions must be equal in number, or pairing them by index would compare
            // different shapes or read past the end of the second list.
            ASSERT_EQ(a.size() - ownNow, b.size() - ownLater);
            int moved = 0;
            for (size_t i = 0; i < a.size() - ownNow; ++i) {
                const auto& x = a[ownNow + i];
                const auto& y = b[ownLater + i];
                // An addition counts as moved if its rectangle or its colour changed.
                moved += x.rect == y.rect && x.color == y.color ? 0 : 1;
            }
            EXPECT_GT(moved, 5) << lap;
        }
    }
}

TEST(BattleBackdrop, EmptyAreaDrawsNothing) {
    engine::DrawList list;
    BattleBackdrop::Draw(list, {0, 0, 0, 100}, Environment::City, 0.0f);
    EXPECT_TRUE(list.Commands().empty());
}

TEST(BattleAreaView, JelliesStandInFormationOnTheLeftWithoutSharingAPlace) {
    const engine::ui::Rect area{0, 0, 540, 420};
    std::set<std::pair<int, int>> places;
    for (int i = 0; i < 5; ++i) {
        engine::ui::Rect box = BattleAreaView::JellyBox(area, i, 5);
        EXPECT_LT(box.Center().x, area.width * 0.5f) << i;
        EXPECT_GT(box.Bottom(), area.height * 0.6f) << i;
        // Positions are cut to whole units, so two boxes less than a unit apart can count as one
        // place: 10.2 and 10.9 both become 10.
        places.insert({static_cast<int>(box.x), static_cast<int>(box.y)});
    }
    EXPECT_EQ(places.size(), 5u);
}

}  // namespace
}  // namespace VorlApp
