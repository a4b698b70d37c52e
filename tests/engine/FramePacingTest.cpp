/*
 * Runs a table of pacing settings and elapsed seconds through WaitAfter, which returns the seconds
 * left to wait: the rest of the frame budget, or zero.
 */
#include "engine/FramePacing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FramePacing, OnlyAPacedWindowWaitsAndOnlyWhenTheDisplayDidNot) {
    constexpr double kBudget = engine::FramePacing::kFrameBudget;
    struct Case {
        const char* name;
        bool paced;
        bool vsync;
        double elapsed;
        double wait;
    } cases[] = {
        {"no sync, a quick frame waits out the budget", true, false, 0.004, kBudget - 0.004},
        {"no sync, a slow frame does not wait", true, false, 0.030, 0.0},
        {"sync that held the pace", true, true, 0.016, 0.0},
        {"sync that returned far too early (virtual display)", true, true, 0.002, kBudget - 0.002},
        // Screenshots: 600 frames must not take 10 s.
        {"unpaced, a quick frame", false, false, 0.001, 0.0},
        {"unpaced with sync reported", false, true, 0.001, 0.0},
        {"a clock read backwards", true, false, -1.0, 0.0},
        {"a broken reading", true, false, NAN, 0.0},
    };
    // Reported sync alone does not rule out a wait: 0.016 elapsed needs none, but 0.002 is still
    // filled up to the budget.
    for (const Case& c : cases) {
        engine::FramePacing pacing;
        pacing.paced = c.paced;
        pacing.vsyncActive = c.vsync;
        // A NaN result would fail here too, since no comparison with NaN holds.
        EXPECT_NEAR(pacing.WaitAfter(c.elapsed), c.wait, 1e-12) << c.name;
    }
}

}  // namespace
