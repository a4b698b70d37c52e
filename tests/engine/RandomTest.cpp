/*
 * Checks that the generator replays from its seed and keeps its draws inside the promised ranges.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, SameSeedReplaysAndOtherSeedDiffers) {
    engine::Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint64_t x = a.NextBits();
        EXPECT_EQ(x, b.NextBits());
        // The |= has no short circuit, so c advances in step with a and b.
        differs |= x != c.NextBits();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, DrawsStayInTheirRanges) {
    engine::Random random(1);
    int seen[5] = {};
    for (int i = 0; i < 10000; ++i) {
        float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float r = random.Range(3.0f, -2.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
        int k = random.Range(10, 15);
        // These must stop the test on failure, since k - 10 indexes the five counters below.
        ASSERT_GE(k, 10);
        ASSERT_LT(k, 15);
        ++seen[k - 10];
    }
    for (int count : seen) {
        EXPECT_GT(count, 1700);  // each of 5 values near 2000 of 10000
    }
    EXPECT_EQ(random.Range(4, 4), 4);
    // An empty or reversed integer range returns its first argument, whereas the reversed float
    // range above still draws between both bounds.
    EXPECT_EQ(random.Range(4, 1), 4);
}

}  // namespace
