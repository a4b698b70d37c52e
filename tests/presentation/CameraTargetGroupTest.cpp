/*
 * Tests the parts that steer the battle camera: the weighted group it frames, the shake on lost
 * health, and the controller that names a camera move for each battle state. The group is refilled
 * from a list of unit views, while the shake and the controller remember their last input, so the
 * order of their steps matters.
 */
#include "presentation/CameraTargetGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "presentation/EncounterCameraController.h"

namespace VorlApp {
namespace {

TEST(CameraTargetGroupTest, EachSideSharesItsTotalWeight) {
    // The expected weights follow one rule: the total of the side a unit is on now, divided by how
    // many units started on that side, counted as at least 1. For the turned Jelly that is 1.0 / 1
    // since no listed unit started as an enemy, while the other Jelly gets 1.0 / 2 because two
    // started as friends.
    struct Unit {
        bool startedAsEnemy;
        bool isEnemy;
        float expected;
    };
    struct Case {
        const char* name;
        float enemyTotal, friendlyTotal;
        std::vector<Unit> units;
    };
    const Case cases[] = {
        {"three Bots and one Jelly",
         1.0f,
         1.0f,
         {{true, true, 1.0f / 3.0f},
          {true, true, 1.0f / 3.0f},
          {true, true, 1.0f / 3.0f},
          {false, false, 1.0f}}},
        {"totals of their own",
         3.0f,
         0.5f,
         {{true, true, 1.5f}, {true, true, 1.5f}, {false, false, 0.5f}}},
        {"a Jelly turned by a Bot after the last Bot died",
         1.0f,
         1.0f,
         {{false, true, 1.0f}, {false, false, 0.5f}}},
        {"a Bot turned to the player's side, no Jelly left", 1.0f, 2.0f, {{true, false, 2.0f}}},
        {"weights that are not numbers weigh nothing",
         NAN,
         INFINITY,
         {{true, true, 0.0f}, {false, false, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraTargetGroup group;
        group.allEnemyUnitsWeight = c.enemyTotal;
        group.allFriendlyUnitsWeight = c.friendlyTotal;
        std::vector<CameraTargetGroup::UnitView> units;
        for (std::size_t i = 0; i < c.units.size(); ++i) {
            // The address of the unit is its identity in the group, and WeightOf looks it up by
            // the same address below.
            units.push_back({&c.units[i],
                             {static_cast<float>(i), 0.0f, 0.0f},
                             c.units[i].startedAsEnemy,
                             c.units[i].isEnemy});
        }
        group.UpdateUnits(units);
        // This is an assert because the loop below indexes Members() by the same count.
        ASSERT_EQ(group.Group().Members().size(), c.units.size());
        for (std::size_t i = 0; i < c.units.size(); ++i) {
            const float w = group.WeightOf(&c.units[i]);
            EXPECT_TRUE(std::isfinite(w));
            EXPECT_FLOAT_EQ(w, c.units[i].expected) << i;
            EXPECT_FLOAT_EQ(group.Group().Members()[i].radius, 1.0f);
        }
        // Center may give no value, for example when nothing has weight; if it gives one, it must
        // be finite.
        if (auto center = group.Group().Center()) {
            EXPECT_TRUE(std::isfinite(center->x));
        }
        // A refill replaces the members, it does not add to them.
        group.UpdateUnits(units);
        EXPECT_EQ(group.Group().Members().size(), c.units.size());
    }
}

TEST(CameraTargetGroupTest, AUniqueTargetIsAddedOnce) {
    CameraTargetGroup group;
    int player = 0;
    EXPECT_TRUE(group.AddUniqueTarget(&player, {1.0f, 2.0f, 0.0f}, 1.0f));
    EXPECT_FALSE(group.AddUniqueTarget(&player, {1.0f, 2.0f, 0.0f}, 1.0f));
    ASSERT_EQ(group.Group().Members().size(), 1u);
    // A unique target has radius 0, unlike the units above, which get 1.
    EXPECT_EQ(group.Group().Members()[0].radius, 0.0f);
    group.Init();
    EXPECT_TRUE(group.Group().Members().empty());
}

TEST(CameraTargetGroupTest, OnlyHealthLostShakes) {
    struct Step {
        float ratio;
        float expected;
    };
    const Step steps[] = {
        {1.0f, 0.0f},    // first look at full health
        {1.0f, 0.0f},    // unhurt
        {0.9f, -0.1f},   // a tenth lost
        {0.95f, 0.0f},   // healed
        {0.45f, -0.5f},  // half lost in one hit
        {NAN, 0.0f},     // unreadable: no shake
        {0.0f, -0.45f},
    };
    // Each ratio is compared with the last readable one. NAN is not remembered: the final 0.0
    // gives -0.45, the distance from the 0.45 before it.
    UnitHealthCamShake shake;
    for (const Step& s : steps) {
        const engine::Vector2 impulse = shake.Update(s.ratio);
        EXPECT_NEAR(impulse.x, s.expected, 1e-6f) << s.ratio;
        EXPECT_NEAR(impulse.y, s.expected, 1e-6f) << s.ratio;
    }
}

TEST(CameraTargetGroupTest, EachBattleStateChangeFiresItsMoveOnce) {
    engine::LogCapture log;
    EncounterCameraController camera;
    // State 0 fires on the first update, so the controller must not start out as if it had already
    // seen 0.
    EXPECT_EQ(camera.Update(0), std::optional<std::string>("RunEncounter"));
    EXPECT_EQ(camera.Update(0), std::nullopt);
    EXPECT_EQ(camera.Update(2), std::optional<std::string>("Advance"));
    EXPECT_EQ(camera.Update(1), std::optional<std::string>("Idle"));
    EXPECT_EQ(camera.Update(1), std::nullopt);
    EXPECT_EQ(camera.Update(7), std::nullopt);
    // The unknown state is remembered too, so repeating it adds no second error.
    EXPECT_EQ(camera.Update(7), std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "invalid battleState"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace VorlApp
