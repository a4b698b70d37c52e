/*
 * Builds one scene object per unit type and checks that the component on it is the right class,
 * first on an object made straight in the scene, then on a copy instantiated from a stored
 * template. Both have to carry the same look. A second test makes a projectile through the combat
 * world and checks its class, look, start position and target side, then the refusal when no
 * shooter is given.
 */
#include "battle/BattleTemplates.h"

#include <gtest/gtest.h>

#include <string>

#include "CombatTestWorld.h"
#include "balancing/ProjectileAttributes.h"
#include "battle/AreaRobot.h"
#include "battle/AssaultBot.h"
#include "battle/SimpleProjectile.h"
#include "engine/Log.h"

namespace {

using combat_test::CombatWorld;
using combat_test::UnitFaction;
using combat_test::UnitType;
using VorlApp::Projectile;
using VorlApp::SimpleProjectile;

// Leaves the other attributes at their defaults, so a test states just what it depends on, such as
// the look set afterwards.
VorlApp::ProjectileAttributes Straight(float speed) {
    VorlApp::ProjectileAttributes attributes;
    attributes.MovementType = VorlApp::ProjectileMovementType::Straight;
    attributes.Speed = speed;
    return attributes;
}

TEST(BattleTemplatesTest, UnitObjectHasTheUnitKindOfItsTypeAndItsLook) {
    engine::SceneManager scenes;
    struct Case {
        UnitType type;
        bool (*is)(VorlApp::Unit*);
    };
    // Each check is a captureless lambda, which converts to the plain function pointer in the
    // table.
    const Case cases[] = {
        {UnitType::Jelly,
         [](VorlApp::Unit* u) { return dynamic_cast<VorlApp::PlayerUnit*>(u) != nullptr; }},
        {UnitType::Robot_Area,
         [](VorlApp::Unit* u) { return dynamic_cast<VorlApp::AreaRobot*>(u) != nullptr; }},
        {UnitType::Robot_Assault,
         [](VorlApp::Unit* u) { return dynamic_cast<VorlApp::AssaultBot*>(u) != nullptr; }},
        {UnitType::Robot_Heavy,
         [](VorlApp::Unit* u) {
             // A heavy bot has no class of its own here. A cast to EnemyUnit alone would also
             // succeed for the area and assault classes, so both are ruled out as well.
             return dynamic_cast<VorlApp::EnemyUnit*>(u) != nullptr &&
                    dynamic_cast<VorlApp::AreaRobot*>(u) == nullptr &&
                    dynamic_cast<VorlApp::AssaultBot*>(u) == nullptr;
         }},
        {UnitType::Robot_Boss_1,
         [](VorlApp::Unit* u) { return dynamic_cast<VorlApp::EnemyUnit*>(u) != nullptr; }},
    };
    for (const Case& c : cases) {
        VorlApp::BattleConnector connector;
        connector.name = "Template";
        // The look's name contains the type's number, so a look taken from another case would not
        // match.
        connector.Prefab = "Model_" + std::to_string(static_cast<int>(c.type));
        connector.UnitType = c.type;
        engine::SceneObject* object =
            VorlApp::BattleTemplates::CreateUnitObject(scenes, connector, nullptr);
        auto* unit = object->GetComponent<VorlApp::Unit>();
        // Asserted rather than expected, because the check below passes the pointer on and the
        // later ones dereference their own.
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(c.is(unit)) << static_cast<int>(c.type);
        auto* look = object->GetComponent<VorlApp::BattleLook>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->Prefab, connector.Prefab);
        EXPECT_EQ(look->Connector.UnitType, c.type);

        // The stored template copies into a scene with the same kind of unit.
        auto stored = VorlApp::BattleTemplates::CreateUnitTemplate(connector);
        engine::SceneObject* copy = scenes.Instantiate(*stored);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(c.is(copy->GetComponent<VorlApp::Unit>()));
        EXPECT_EQ(copy->GetComponent<VorlApp::BattleLook>()->Prefab, connector.Prefab);
    }
}

TEST(BattleTemplatesTest, ProjectileObjectIsASimpleProjectileWithoutSkill) {
    CombatWorld world;
    VorlApp::PlayerUnitBalancing balancing = combat_test::MakeBalancing(100, nullptr);
    auto* shooter = world.AddUnit(UnitType::Jelly, UnitFaction::Player, {1, 2, 0}, &balancing);
    VorlApp::ProjectileAttributes attributes = Straight(3.0f);
    attributes.Prefab = "JellyBolt";
    // The start position is not passed in. It comes from the shooter at (1, 2, 0), while (5, 2, 0)
    // is the target.
    Projectile* projectile = Projectile::CreateProjectile(&world.context, attributes,
                                                          UnitFaction::Player, shooter, {5, 2, 0});
    ASSERT_NE(projectile, nullptr);
    auto* simple = dynamic_cast<SimpleProjectile*>(projectile);
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->Skill, nullptr);
    EXPECT_EQ(projectile->Owner()->GetComponent<VorlApp::BattleLook>()->Prefab, "JellyBolt");
    EXPECT_EQ(projectile->Owner()->GetTransform().Position(), (engine::Vector3{1, 2, 0}));
    EXPECT_EQ(projectile->AffectedFaction(), UnitFaction::Enemy);

    // Without a scene to make it in, no projectile.
    engine::LogCapture log;
    // The null argument is the shooter, and the scene is reached through it. The refusal has to
    // leave exactly one warning.
    EXPECT_EQ(Projectile::CreateProjectile(&world.context, attributes, UnitFaction::Player, nullptr,
                                           {5, 2, 0}),
              nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
