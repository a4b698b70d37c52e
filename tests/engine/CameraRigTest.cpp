/*
 * Steps an impulse shake and a camera rig by fixed times and checks the offsets and lens views
 * that come back. Cameras go into a rig by name, one is switched to by name, and a rig's `Step`
 * takes the frame time and the aspect ratio and returns the view to check. The rig and the shake
 * are built anew in each test, so no state carries over.
 */
#include "engine/CameraRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

VirtualCamera Camera(const char* name, Vector2 position, float size, float portraitSize = 0.0f) {
    VirtualCamera camera;
    camera.name = name;
    camera.position = position;
    camera.orthographicSize = size;
    camera.portraitSize = portraitSize;
    return camera;
}

TEST(CameraRigTest, ShakeRingsDownAndEnds) {
    ImpulseShake shake;
    shake.Add({-0.1f, -0.1f});
    EXPECT_FLOAT_EQ(shake.Offset().x, -0.1f);  // full swing at once, along the impulse
    // The largest swing of each tenth of a second only ever falls.
    float previous = 1.0f;
    for (int window = 0; window < 6; ++window) {
        float peak = 0.0f;
        for (int i = 0; i < 10; ++i) {
            shake.Step(0.01f);
            peak = std::max(peak, std::fabs(shake.Offset().x));
        }
        EXPECT_LT(peak, previous) << window;
        previous = peak;
    }
    // Sixty steps have run by now. One more, to about 0.61 s, must leave an offset of exactly zero
    // and not just a small one.
    shake.Step(0.01f);
    EXPECT_TRUE(shake.Quiet());
    EXPECT_EQ(shake.Offset().x, 0.0f);
    EXPECT_EQ(shake.Offset().y, 0.0f);
}

TEST(CameraRigTest, ShakeRefusesWhatIsNotFiniteAndKeepsABoundedList) {
    ImpulseShake shake;
    shake.Add({NAN, 1.0f});
    shake.Add({INFINITY, 0.0f});
    EXPECT_TRUE(shake.Quiet());
    for (int i = 0; i < 100; ++i) {
        shake.Add({0.01f, 0.0f});
    }
    // No step has run, so the impulses still stand at full swing and simply add up. The sum shows
    // how many of the hundred were kept, with room for rounding.
    EXPECT_NEAR(shake.Offset().x, 0.01f * ImpulseShake::kMaxImpulses, 1e-5f);
}

TEST(CameraRigTest, ABlendEasesAndEndsOnTheTarget) {
    CameraRig rig;
    rig.Add(Camera("A", {0.0f, 0.0f}, 7.0f));
    rig.Add(Camera("B", {4.0f, 1.0f}, 5.0f));
    rig.Step(1.0f / 60.0f, 1.5f);
    ASSERT_TRUE(rig.Activate("B", 1.0f));
    float lastX = 0.0f;
    // Thirty steps are half of the one-second blend, so B's x of 4 must not be reached yet. The
    // forty after them bring the total to 70/60 s, past the end.
    for (int i = 0; i < 30; ++i) {
        const LensView v = rig.Step(1.0f / 60.0f, 1.5f);
        EXPECT_GE(v.center.x, lastX);
        EXPECT_LT(v.center.x, 4.0f);
        lastX = v.center.x;
    }
    EXPECT_TRUE(rig.IsBlending());
    LensView end;
    for (int i = 0; i < 40; ++i) {
        end = rig.Step(1.0f / 60.0f, 1.5f);
    }
    EXPECT_FALSE(rig.IsBlending());
    EXPECT_FLOAT_EQ(end.center.x, 4.0f);
    EXPECT_FLOAT_EQ(end.center.y, 1.0f);
    EXPECT_FLOAT_EQ(end.orthographicSize, 5.0f);
    EXPECT_FALSE(rig.Activate("missing", 1.0f));
}

TEST(CameraRigTest, TheFramingFollowsTheGroupWithItsLocksAndLens) {
    struct Case {
        const char* name;
        float aspect;
        bool lockY;
        float expectX, expectY, expectSize;
    };
    // The group's centre is weighted: x = (0 * 1 + 6 * 0.5) / 1.5 = 2 and y = 3 * 0.5 / 1.5 = 1.
    // The portrait size 10 replaces the size 7, and at aspect 0.5 it grows to 10 / 0.5 = 20.
    const Case cases[] = {
        {"landscape, free", 2.0f, false, 2.0f, 1.0f, 10.0f},
        {"portrait keeps the width", 0.5f, false, 2.0f, 1.0f, 20.0f},
        {"y locked to its value", 2.0f, true, 2.0f, -3.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TargetGroup group;
        group.Add({0.0f, 0.0f}, 1.0f, 1.0f);
        group.Add({6.0f, 3.0f}, 0.5f, 1.0f);
        CameraRig rig;
        VirtualCamera& camera = rig.Add(Camera("Follow", {}, 7.0f, 10.0f));
        camera.follow = &group;
        camera.lockY = c.lockY;
        camera.lockedY = -3.0f;
        const LensView v = rig.Step(0.016f, c.aspect);
        EXPECT_FLOAT_EQ(v.center.x, c.expectX);
        EXPECT_FLOAT_EQ(v.center.y, c.expectY);
        EXPECT_FLOAT_EQ(v.orthographicSize, c.expectSize);
    }
}

TEST(CameraRigTest, AGroupWithoutWeightLeavesTheCameraWhereItStands) {
    TargetGroup group;
    EXPECT_FALSE(group.Add({NAN, 0.0f}, 1.0f, 0.0f));
    group.Add({5.0f, 0.0f}, 0.0f, 0.0f);
    EXPECT_FALSE(group.Center().has_value());
    CameraRig rig;
    VirtualCamera& camera = rig.Add(Camera("Follow", {-1.0f, 0.5f}, 7.0f));
    camera.follow = &group;
    const LensView v = rig.Step(0.016f, 1.0f);
    EXPECT_FLOAT_EQ(v.center.x, -1.0f);
    EXPECT_FLOAT_EQ(v.center.y, 0.5f);
}

}  // namespace
}  // namespace engine
