/*
 * Checks that a health gauge shows its unit's health as a share of the maximum, in the colour of
 * the unit's faction, and hides when nothing is left. Each case builds a fresh world, starts the
 * slider at full health, changes the health directly and calls Refresh before reading the gauge.
 */
#include "battle/HealthSlider.h"

#include <gtest/gtest.h>

#include "battle/CombatTestWorld.h"

namespace VorlApp {
namespace {

using VorlLib::BigInt;

TEST(HealthSlider, FollowsItsUnitsHealthInItsFactionsColourAndHidesAtZero) {
    struct Case {
        UnitFaction faction;
        int health;
        float value;
        bool shown;
    };
    // The value is health over the balancing's 1000, so 250 gives 0.25. The enemy at zero must be
    // hidden yet still carry the enemy colour, since the colour is checked in every case.
    const Case cases[] = {
        {UnitFaction::Player, 1000, 1.0f, true},
        {UnitFaction::Player, 250, 0.25f, true},
        {UnitFaction::Enemy, 500, 0.5f, true},
        {UnitFaction::Enemy, 0, 0.0f, false},
    };
    for (const Case& c : cases) {
        combat_test::CombatWorld world;
        PlayerUnitBalancing balancing = combat_test::MakeBalancing(1000, nullptr);
        Unit* unit = world.AddUnit(UnitType::Jelly, c.faction, {0, 0, 0}, &balancing);
        // The gauge sits on a child of the unit's object, as in a unit template.
        engine::SceneObject* gauge = world.scenes.CreateObject("Gauge", unit->Owner());
        auto* slider = gauge->AddComponent<HealthSlider>();
        slider->Start();
        EXPECT_FLOAT_EQ(slider->MinValue(), 0.0f);
        EXPECT_FLOAT_EQ(slider->MaxValue(), 1.0f);
        // The unit still has its full health here, so Start alone must already fill the gauge.
        EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
        unit->Attributes()->core.health = BigInt(c.health);
        slider->Refresh();
        EXPECT_FLOAT_EQ(slider->Value(), c.value) << c.health;
        EXPECT_EQ(slider->IsShown(), c.shown) << c.health;
        EXPECT_EQ(slider->FillColor(),
                  c.faction == UnitFaction::Enemy ? slider->EnemyColor : slider->FriendlyColor);
    }
    // Without a unit above it, it shows nothing.
    combat_test::CombatWorld world;
    auto* lone = world.scenes.CreateObject("Lone")->AddComponent<HealthSlider>();
    lone->Refresh();
    EXPECT_FALSE(lone->IsShown());
}

}  // namespace
}  // namespace VorlApp
