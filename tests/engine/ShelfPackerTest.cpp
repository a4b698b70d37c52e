/*
 * Checks a packer that hands out spots in a fixed-size area, by asking for rectangles and looking
 * at the positions and free height it reports. Each test builds its own packer with a gap of 1, so
 * nothing carries over between them. A spot arrives as an optional, and the tests assert that it
 * holds a value before they read it.
 */
#include "engine/ShelfPacker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Placed {
    int x, y, w, h;
};

// Edges are compared strictly, so rectangles that merely share an edge do not overlap: one ending
// at x 40 and one starting there pass.
bool Overlap(const Placed& a, const Placed& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(ShelfPacker, PlacesRectanglesInsideWithoutOverlapKeepingTheGap) {
    engine::ShelfPacker packer(128, 64, 1);
    std::vector<Placed> placed;
    const int sizes[][2] = {{40, 10}, {40, 12}, {40, 10}, {100, 20}, {10, 5}, {30, 11}, {20, 9}};
    for (const auto& size : sizes) {
        std::optional<engine::ShelfPacker::Spot> spot = packer.Place(size[0], size[1]);
        ASSERT_TRUE(spot.has_value()) << size[0] << "x" << size[1];
        Placed p{spot->x, spot->y, size[0], size[1]};
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x + p.w, 128);
        EXPECT_LE(p.y + p.h, 64);
        // With the gap added, no two rectangles touch.
        for (const Placed& q : placed) {
            EXPECT_FALSE(Overlap({p.x, p.y, p.w + 1, p.h + 1}, q)) << p.x << "," << p.y;
        }
        placed.push_back(p);
    }
}

TEST(ShelfPacker, RefusesWhatCannotFitUntilReset) {
    engine::ShelfPacker packer(64, 32, 1);
    EXPECT_FALSE(packer.Place(65, 4).has_value());
    EXPECT_FALSE(packer.Place(4, 33).has_value());
    EXPECT_FALSE(packer.Place(0, 4).has_value());
    // A rectangle as big as the whole atlas fits exactly, and then nothing else does.
    ASSERT_TRUE(packer.Place(64, 32).has_value());
    EXPECT_FALSE(packer.Place(1, 1).has_value());
    // Reset forgets the full-size rectangle, so the next one lands at the origin again.
    packer.Reset();
    std::optional<engine::ShelfPacker::Spot> again = packer.Place(10, 10);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->x, 0);
    EXPECT_EQ(again->y, 0);
}

TEST(ShelfPacker, ShortRectanglesShareAShelfInsteadOfOpeningNewOnes) {
    engine::ShelfPacker packer(256, 64, 1);
    ASSERT_TRUE(packer.Place(50, 20).has_value());
    std::optional<engine::ShelfPacker::Spot> shorter = packer.Place(50, 15);
    ASSERT_TRUE(shorter.has_value());
    EXPECT_EQ(shorter->y, 0);
    // 50 for the first rectangle plus the gap of 1; the shelf's height takes the gap too, 20 + 1.
    EXPECT_EQ(shorter->x, 51);
    EXPECT_EQ(packer.FreeHeight(), 64 - 21);
}

}  // namespace
