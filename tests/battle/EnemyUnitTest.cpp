/*
 * Checks how enemy units pick a target, fire at it or stay inert, by stepping a small combat world
 * and reading the outcome off the units. The fixture sets up one Jelly and one Bot three units
 * apart with a seeded random source; the tests then move units, edit the save records or add more
 * Bots between steps. Each call to Step gets an explicit list of units, so a test decides who is
 * stepped in a frame.
 */
#include "battle/EnemyUnit.h"

#include <gtest/gtest.h>

#include "CombatTestWorld.h"
#include "balancing/ProjectileAttributes.h"
#include "battle/AreaRobot.h"
#include "battle/AssaultBot.h"

namespace {

using combat_test::CombatWorld;
using combat_test::RecordingBot;
using combat_test::RecordingJelly;
using combat_test::UnitFaction;
using combat_test::UnitType;
using VorlApp::Unit;
using VorlLib::BigInt;

class EnemyUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        botBalancing = combat_test::MakeBalancing(100, &skill);
        botBalancing.PrimaryProjectile = &laser;
        jellyBalancing = combat_test::MakeBalancing(1000, nullptr);
        first = world.AddUnit<RecordingJelly>(UnitType::Jelly, UnitFaction::Player, {0, 0, 0},
                                              &jellyBalancing);
        bot = world.AddUnit<RecordingBot>(UnitType::Robot_Heavy, UnitFaction::Enemy, {3, 0, 0},
                                          &botBalancing);
        world.random.Seed(combat_test::kSeedFirstDrawOne);
        // Frames steps exactly this list, so a unit added later has to be appended to be stepped
        // as well.
        units = {first, bot};
    }

    // Returns a copy, so a value taken before some frames stays usable as a baseline afterwards.
    BigInt Health(Unit* unit) const { return unit->Attributes()->core.health; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(units);
        }
    }

    CombatWorld world;
    VorlApp::SkillAttributes skill = combat_test::MakeAttackSkill(4.0f, 10);
    VorlApp::ProjectileAttributes laser;
    VorlApp::PlayerUnitBalancing botBalancing;
    VorlApp::PlayerUnitBalancing jellyBalancing;
    RecordingJelly* first = nullptr;
    RecordingBot* bot = nullptr;
    std::vector<Unit*> units;
};

TEST_F(EnemyUnitTest, BotFiresItsPrimaryItselfAtItsTarget) {
    EXPECT_NE(bot->StateData().mode & Unit::OverridePrimary, 0);
    Frames(2);
    EXPECT_EQ(bot->Target(), first);
    // One hit of 10 takes 1000 down to 990, so the two frames hold a single shot, matching the one
    // recorded spawn.
    EXPECT_EQ(Health(first), BigInt(990));
    ASSERT_EQ(bot->spawns.size(), 1u);
    EXPECT_EQ(bot->spawns[0].target, first->Position());
    EXPECT_GT(bot->PrimaryAttackTimer(), 0.0f);
}

TEST_F(EnemyUnitTest, BotKeepsItsTargetUntilTheJellysRecordIsGone) {
    Frames(2);
    ASSERT_EQ(bot->Target(), first);
    // A nearer Jelly arrives and the first one walks out of range: the Bot stays on the first.
    auto* second = world.AddUnit<RecordingJelly>(UnitType::Jelly, UnitFaction::Player, {2, 0, 0},
                                                 &jellyBalancing);
    units.push_back(second);
    // Seen from the Bot at x = 3, the first Jelly is now 13 away and the second only 1, so a fresh
    // choice by distance would switch targets.
    first->Owner()->GetTransform().SetPosition({-10, 0, 0});
    Frames(20);
    EXPECT_EQ(bot->Target(), first);
    EXPECT_EQ(Health(second), BigInt(1000));
    // Falling below 990 proves the Bot went on hitting the first Jelly and did not merely remember
    // it.
    EXPECT_LT(Health(first), BigInt(990));

    // The first Jelly's record goes (it left the spawn slots): a new draw picks the second.
    auto& jellies = world.gameData.player.battle.playerUnits;
    jellies.erase(jellies.begin());
    // With the front record erased, the second Jelly's record has become the front one, so its
    // unit is pointed at that place again.
    second->SetUnitSaveData(&jellies.front());
    // The number of hits in 20 frames is left open, so the check is a drop below this snapshot,
    // not a fixed value.
    const BigInt before = Health(second);
    Frames(20);
    EXPECT_EQ(bot->Target(), second);
    EXPECT_LT(Health(second), before);
}

TEST_F(EnemyUnitTest, WithoutBalancingOrRecordTheBotDoesNothing) {
    auto* idle =
        world.AddUnit<RecordingBot>(UnitType::Robot_Heavy, UnitFaction::Enemy, {3, 1, 0}, nullptr);
    auto* unsaved = world.AddUnit<RecordingBot>(UnitType::Robot_Heavy, UnitFaction::Enemy,
                                                {3, -1, 0}, &botBalancing, false);
    for (int i = 0; i < 10; ++i) {
        // The fixture's own Bot is not stepped here, so an untouched Jelly speaks for the two Bots
        // under test.
        world.Step({first, idle, unsaved});
    }
    EXPECT_EQ(Health(first), BigInt(1000));
    EXPECT_TRUE(idle->IsAlive());  // inert, not a free defeated Bot
}

TEST_F(EnemyUnitTest, AreaRobotGlowsWhileAttackingAndAssaultBotStretchesItsLaser) {
    auto* area = world.AddUnit<VorlApp::AreaRobot>(UnitType::Robot_Area, UnitFaction::Enemy,
                                                   {3, 1, 0}, &botBalancing);
    area->IdleMaterial = "Idle";
    area->AttackMaterial = "Attack";
    area->Init();
    auto* assault = world.AddUnit<VorlApp::AssaultBot>(UnitType::Robot_Assault, UnitFaction::Enemy,
                                                       {4, 0, 0}, &botBalancing);
    assault->LaserVFX = "Vfx_Laser";
    EXPECT_EQ(area->SecondMaterial(), "Idle");
    world.Step({area, assault});
    world.Step({area, assault});
    EXPECT_EQ(area->SecondMaterial(), "Attack");
    EXPECT_GT(area->EmissiveIntensity(), 1.0f);
    EXPECT_EQ(assault->GetLaser().shots, 1);
    EXPECT_TRUE(assault->GetLaser().started);
    // The Bot stands at x = 4 and the Jelly at the origin, so the beam is 4 long and points along
    // -x.
    EXPECT_FLOAT_EQ(assault->GetLaser().length, 4.0f);
    EXPECT_EQ(assault->GetLaser().direction, (engine::Vector3{-1, 0, 0}));
    world.Step({area, assault});
    EXPECT_EQ(area->SecondMaterial(), "Idle");
    EXPECT_FLOAT_EQ(area->EmissiveIntensity(), 1.0f);
}

}  // namespace
