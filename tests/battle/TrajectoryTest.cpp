/*
 * Checks the ballistic arc from a source to a target under gravity, given a choice of the high or
 * the low path. Starting a trajectory works out launch speed, angle and duration; positions are
 * then asked for by time, or Update advances the arc's own clock. The tests compare with the
 * textbook formulas and try the cases where those would break down.
 */
#include "battle/Trajectory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using VorlApp::Trajectory;

void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(TrajectoryTest, TenUnitLobOnLevelGroundIsTheFortyFiveDegreeArc) {
    for (bool high : {true, false}) {
        Trajectory arc;
        arc.startTrajectory({0, 0, 0}, {10, 0, 0}, high, 9.81f);
        // On level ground the lowest speed that covers 10 units is sqrt(9.81 * 10), about 9.9, at
        // 45 degrees. At that speed the high and the low arc are the same, so both runs expect
        // equal numbers.
        EXPECT_NEAR(arc.calculation.v, std::sqrt(98.1f), 1e-4f);
        EXPECT_NEAR(arc.calculation.a, 3.14159265f / 4.0f, 1e-3f);
        const float duration = 10.0f / (std::sqrt(98.1f) * std::cos(3.14159265f / 4.0f));
        EXPECT_NEAR(arc.calculation.duration, duration, 1e-3f);
        ExpectNear(arc.getPosition(arc.calculation.duration), {10, 0, 0}, 1e-3f);
        // Highest at half time: v^2 sin^2 a / 2g = 2.5.
        EXPECT_NEAR(arc.GetPositionLinear(0.5f).y, 2.5f, 1e-3f);
    }
}

TEST(TrajectoryTest, EveryArcEndsOnItsTarget) {
    struct Case {
        engine::Vector3 source;
        engine::Vector3 target;
        bool high;
    };
    const Case cases[] = {
        {{0, 1, 0}, {6, 0, 0}, true},      // downhill
        {{0, 1, 0}, {6, 0, 0}, false},     //
        {{0, 0, 0}, {4, 3, 2}, true},      // uphill, in depth too
        {{0, 0, 0}, {4, 3, 2}, false},     //
        {{0, 5, 0}, {0, 1, 0}, true},      // straight down
        {{0, 0, 0}, {0, 2, 0}, true},      // straight up
        {{0, 0, 0}, {0, 0.01f, 0}, true},  // straight up, slower than the minimum speed
    };
    for (const Case& c : cases) {
        Trajectory arc;
        arc.startTrajectory(c.source, c.target, c.high, 9.81f);
        ASSERT_GT(arc.calculation.duration, 0.0f);
        // The last case would need just sqrt(2 * 9.81 * 0.01), about 0.44, so it is raised to vMin
        // and must still end on its target.
        EXPECT_GE(arc.calculation.v, arc.constraints.vMin);
        ExpectNear(arc.getClampedPosition(1000.0f), c.target, 2e-3f);
        ExpectNear(arc.getPosition(0.0f), c.source, 1e-5f);
    }
    Trajectory high;
    high.startTrajectory({0, 0, 0}, {4, 3, 0}, true, 9.81f);
    Trajectory low;
    low.startTrajectory({0, 0, 0}, {4, 3, 0}, false, 9.81f);
    // Equality is allowed, since both arcs coincide at the lowest speed.
    EXPECT_GE(high.calculation.a, low.calculation.a);
}

TEST(TrajectoryTest, ProgressCopyAndAFlightOfNoLength) {
    Trajectory arc;
    arc.startTrajectory({0, 0, 0}, {10, 0, 0}, true, 9.81f);
    arc.Update(arc.calculation.duration / 2.0f);
    EXPECT_NEAR(arc.getProgress(), 0.5f, 1e-5f);
    EXPECT_FALSE(arc.isDone());
    // A negative time stands for the arc's current time.
    ExpectNear(arc.getPosition(-1.0f), arc.getPosition(arc.time), 0.0f);

    Trajectory copy;
    copy.InitFrom(arc);
    // The copy takes over the path but starts its flight from the beginning.
    EXPECT_EQ(copy.time, 0.0f);
    EXPECT_EQ(copy.calculation.v, arc.calculation.v);
    EXPECT_EQ(copy.target, arc.target);

    arc.Update(10.0f);
    EXPECT_TRUE(arc.isDone());
    // Progress stops at 1, although the update went far beyond the duration.
    EXPECT_EQ(arc.getProgress(), 1.0f);

    // No gravity: no arc exists, yet the numbers stay finite.
    Trajectory weightless;
    weightless.startTrajectory({0, 0, 0}, {5, 0, 0}, true, 0.0f);
    EXPECT_TRUE(std::isfinite(weightless.calculation.duration));
    EXPECT_TRUE(std::isfinite(weightless.getPosition(1.0f).y));

    // Source on target: over at once instead of dividing by a zero flight time.
    Trajectory still;
    still.startTrajectory({1, 0, 0}, {1, 0, 0}, true, 9.81f);
    EXPECT_TRUE(std::isfinite(still.getPosition(0.0f).x));
    still.Update(still.calculation.duration);
    EXPECT_TRUE(still.isDone());
}

}  // namespace
