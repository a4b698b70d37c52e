/*
 * Drives a player Jelly against one Bot through whole simulation steps and reads the outcome from
 * health and state. The fixture gives the Jelly an attack skill and the Bot none, so a drop in the
 * Bot's health comes from a Jelly. The tests cover where skills come from, how a merge lets a
 * running attack finish first, and how invulnerability swallows damage.
 */
#include "battle/PlayerUnit.h"

#include <gtest/gtest.h>

#include "CombatTestWorld.h"

namespace {

using combat_test::CombatWorld;
using combat_test::RecordingJelly;
using combat_test::RecordingUnit;
using combat_test::UnitFaction;
using combat_test::UnitType;
using VorlApp::Unit;
using VorlLib::BigInt;

class PlayerUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        balancing = combat_test::MakeBalancing(100, &skill);
        jelly = world.AddUnit<RecordingJelly>(UnitType::Jelly, UnitFaction::Player, {0, 0, 0},
                                              &balancing);
        bot = world.AddUnit(UnitType::Robot_Heavy, UnitFaction::Enemy, {2, 0, 0}, &botBalancing);
        // Seeded last, so that random draws made while the units are added cannot shift the
        // sequence the tests see.
        world.random.Seed(combat_test::kSeedFirstDrawOne);
    }

    void Step() { world.Step({jelly, bot}); }
    BigInt BotHealth() const { return bot->Attributes()->core.health; }

    CombatWorld world;
    VorlApp::SkillAttributes skill = combat_test::MakeAttackSkill(5.0f, 10);
    VorlApp::PlayerUnitBalancing balancing;
    VorlApp::PlayerUnitBalancing botBalancing = combat_test::MakeBalancing(1000, nullptr);
    RecordingJelly* jelly = nullptr;
    RecordingUnit* bot = nullptr;
};

TEST_F(PlayerUnitTest, TakesItsSkillsFromItsBalancing) {
    EXPECT_EQ(jelly->StateData().primarySkill, &skill);
    EXPECT_EQ(jelly->StateData().mode, Unit::Default);
    Step();
    Step();
    EXPECT_EQ(BotHealth(), BigInt(990));
}

TEST_F(PlayerUnitTest, WithoutPlayerBalancingOrSaveRecordTheJellyStaysInert) {
    // A plain UnitBalancing is not a PlayerUnitBalancing, so its PrimarySkill is not taken over
    // and the unit's primarySkill stays null.
    VorlApp::UnitBalancing plain;
    plain.PrimarySkill = &skill;
    auto* inert =
        world.AddUnit<RecordingJelly>(UnitType::Jelly, UnitFaction::Player, {0, 1, 0}, &plain);
    auto* unsaved = world.AddUnit<RecordingJelly>(UnitType::Jelly, UnitFaction::Player, {0, -1, 0},
                                                  &balancing, false);
    for (int i = 0; i < 10; ++i) {
        // The fixture's own jelly is left out: its attack would lower the Bot's health and hide
        // what these two do.
        world.Step({inert, unsaved, bot});
    }
    EXPECT_EQ(BotHealth(), BigInt(1000));
    EXPECT_EQ(inert->StateData().primarySkill, nullptr);
}

TEST_F(PlayerUnitTest, MergedJellyFinishesItsAttackBeforeItIsReadyToUpgrade) {
    Step();  // into the attack
    Step();  // fires: the Jelly may not leave the attack in this frame
    ASSERT_EQ(BotHealth(), BigInt(990));
    jelly->UnitSaveData()->isUpgrading = true;
    Step();
    // The attack still holds the Jelly in the third step; the merge gets through in the fourth.
    EXPECT_FALSE(jelly->IsReadyToUpgrade());
    Step();
    EXPECT_TRUE(jelly->IsReadyToUpgrade());
    EXPECT_EQ(jelly->GetState(), Unit::UnitState::RunCustom);

    // While upgrading it takes no hits, and never attacks again.
    VorlLib::EffectAttributes hit;
    hit.activeEffects = VorlLib::InstantDamage;
    hit.instantDamage.damage = BigInt(30);
    world.effects.StartEffect(&hit, {}, bot->Owner(), UnitFaction::Enemy, UnitType::Robot_Heavy,
                              nullptr, UnitFaction::Player, jelly);
    for (int i = 0; i < 20; ++i) {
        Step();
    }
    EXPECT_EQ(jelly->Attributes()->core.health, BigInt(100));
    EXPECT_EQ(BotHealth(), BigInt(990));
}

TEST_F(PlayerUnitTest, InvulnerableJellyLosesTheHitsOfThatTime) {
    jelly->SetInvulnerability();
    EXPECT_FLOAT_EQ(jelly->InvulnerabilityTime(), 1.0f);
    VorlLib::EffectAttributes burn;
    burn.activeEffects = VorlLib::DamageOverTime;
    // One damage every 0.125 s, so the eighth tick falls at 8 * 0.125 = 1 s. Ticks lost before
    // that are not made up later: health then reads 99, not 92.
    burn.damageOverTime = {0.0f, 3.0f, BigInt(1), 0.125f};
    world.effects.StartEffect(&burn, {}, bot->Owner(), UnitFaction::Enemy, UnitType::Robot_Heavy,
                              nullptr, UnitFaction::Player, jelly);
    // Seven ticks land inside the second of invulnerability; the eighth, at its end, counts.
    for (int i = 0; i < 7; ++i) {
        Step();
    }
    EXPECT_EQ(jelly->Attributes()->core.health, BigInt(100));
    Step();
    EXPECT_EQ(jelly->Attributes()->core.health, BigInt(99));
}

}  // namespace
