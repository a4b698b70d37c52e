#include "ui/Blink.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Random.h"

namespace VorlApp {
namespace {

// Frames of a blink until each change of alpha, with the waits the same seed draws.
TEST(Blink, CyclesShownAndHiddenForRandomWaitsFromItsRandomSource) {
    engine::Random random(7);
    engine::Random expected(7);
    Blink blink("Blink", &random);
    blink.BlinkTime = {0.5f, 1.5f};
    blink.alpha = 0.3f;
    blink.Update(0.1f);  // the first frame starts it
    ASSERT_TRUE(blink.IsStarted());
    EXPECT_FLOAT_EQ(blink.alpha, 1.0f);
    const float dt = 0.1f;
    for (int phase = 0; phase < 8; ++phase) {
        const float wait = blink.BlinkTime.GetRandomInRange(expected);
        ASSERT_GE(wait, 0.5f);
        ASSERT_LE(wait, 1.5f);
        EXPECT_NEAR(blink.TimeLeft(), wait, 1e-6f) << phase;
        const float shown = blink.alpha;
        int frames = 0;
        while (blink.alpha == shown && frames < 100) {
            blink.Update(dt);
            ++frames;
        }
        // The phase ends on the first frame at or after its wait.
        float left = wait;
        int want = 0;
        while (left > 0.0f) {
            left -= dt;
            ++want;
        }
        EXPECT_EQ(frames, want) << phase;
        EXPECT_FLOAT_EQ(blink.alpha, shown > 0.0f ? 0.0f : 1.0f) << phase;
    }
}

TEST(Blink, WaitsOfNothingChangeOncePerFrameAndTheSameSeedRepeats) {
    struct Case {
        float min;
        float max;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{-1.0f, -1.0f}}) {
        Blink blink;
        blink.BlinkTime = {c.min, c.max};
        blink.Start();
        std::vector<float> seen;
        for (int i = 0; i < 4; ++i) {
            blink.Update(1.0f);
            seen.push_back(blink.alpha);
        }
        EXPECT_EQ(seen, (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f})) << c.min;
    }
    // Without a random source of its own the blink still repeats itself run after run.
    auto run = [] {
        Blink blink;
        std::vector<float> alphas;
        for (int i = 0; i < 200; ++i) {
            blink.Update(0.05f);
            alphas.push_back(blink.alpha);
        }
        return alphas;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace VorlApp
