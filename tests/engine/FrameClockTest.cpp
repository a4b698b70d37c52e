/*
 * Checks that a frame clock turns the real seconds given to BeginFrame into unscaled and scaled
 * deltas, with fixed step, maximum and time scale applied.
 */
#include "engine/FrameClock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Log.h"

namespace {

TEST(FrameClock, FixedStepIgnoresRealTimeAndScalesOnlyTheScaledDelta) {
    engine::FrameClock clock;
    clock.SetFixedStep(0.02f);
    clock.SetTimeScale(0.5f);
    clock.BeginFrame(5.0);
    // Real times of 5.0 and 0.0 both count as one 0.02 step, so two frames total 0.04 unscaled and
    // 0.02 at half scale.
    clock.BeginFrame(0.0);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.01f);
    EXPECT_EQ(clock.FrameCount(), 2);
    EXPECT_NEAR(clock.UnscaledTime(), 0.04, 1e-6);
    EXPECT_NEAR(clock.Time(), 0.02, 1e-6);
}

TEST(FrameClock, RealDeltaIsCutToTheMaximumAndBadValuesCountAsZero) {
    engine::FrameClock clock;
    clock.SetMaximumDelta(0.25f);
    struct Case {
        double real;
        float expected;
    } cases[] = {{0.016, 0.016f}, {10.0, 0.25f}, {-1.0, 0.0f}, {NAN, 0.0f}, {INFINITY, 0.0f}};
    // One clock runs all cases in order, so -1.0 must give 0 rather than keep the 0.25 before it.
    // Infinity also gives 0, not the maximum.
    for (const Case& c : cases) {
        clock.BeginFrame(c.real);
        EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), c.expected) << c.real;
    }
}

TEST(FrameClock, RefusesNegativeOrNonFiniteTimeScale) {
    engine::LogCapture log;
    engine::FrameClock clock;
    clock.SetTimeScale(2.0f);
    clock.SetTimeScale(-1.0f);
    clock.SetTimeScale(NAN);
    EXPECT_FLOAT_EQ(clock.TimeScale(), 2.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    clock.SetTimeScale(0.0f);  // a paused battle is legal
    EXPECT_FLOAT_EQ(clock.TimeScale(), 0.0f);
}

}  // namespace
