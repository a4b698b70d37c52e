/*
 * Runs single units through short simulated fights and checks state, health, targeting,
 * projectiles and modifiers after known numbers of frames. The shared fixture puts a player unit
 * and a Bot in one CombatTestWorld, and a test advances both with Step or calls a method of the
 * unit directly. Effects are often written straight into effectState, from where a step or
 * ApplyEffects carries them into the core attributes. RecordingUnit keeps the projectiles a unit
 * spawns and the last audio it asked for, so both can be compared. Much of the timing rests on a
 * fresh unit entering its attack on the first step and firing on the second.
 */
#include "battle/Unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "CombatTestWorld.h"
#include "balancing/AudioEvent.h"
#include "balancing/BulletPattern.h"
#include "balancing/ProjectileAttributes.h"

namespace {

using combat_test::CombatWorld;
using combat_test::RecordingUnit;
using combat_test::UnitFaction;
using combat_test::UnitType;
using VorlApp::Unit;
using VorlLib::BigInt;

// A base unit with the Jelly's skills on the left, a Bot 2 units to its right.
class UnitTest : public ::testing::Test {
protected:
    // The balancing record takes the address of the skill member, so it is filled here, once the
    // members exist. The Bot's record gets a null skill, which leaves the player unit as the
    // attacker in these fights.
    void SetUp() override {
        balancing = combat_test::MakeBalancing(100, &skill);
        unit = world.AddUnit(UnitType::Jelly, UnitFaction::Player, {0, 0, 0}, &balancing);
        unit->StateData().primarySkill = &skill;
        bot = world.AddUnit(UnitType::Robot_Heavy, UnitFaction::Enemy, {2, 0, 0}, &botBalancing);
        world.random.Seed(combat_test::kSeedFirstDrawOne);  // first hits are no crits
    }

    BigInt Health(Unit* u) const { return u->Attributes()->core.health; }
    // Steps just these two units. A unit that a test adds to the world itself is not in this list.
    void Step() { world.Step({unit, bot}); }

    CombatWorld world;
    VorlApp::SkillAttributes skill = combat_test::MakeAttackSkill(5.0f, 10);
    VorlApp::PlayerUnitBalancing balancing;
    VorlApp::PlayerUnitBalancing botBalancing = combat_test::MakeBalancing(1000, nullptr);
    // Both pointers come from world.AddUnit and are never deleted by the fixture.
    RecordingUnit* unit = nullptr;
    RecordingUnit* bot = nullptr;
};

TEST_F(UnitTest, AttacksOnItsCooldownAndFasterWithTheAttackSpeedFactor) {
    struct Case {
        float attackSpeed;
        // Hits are 9 frames apart at speed 1 and 5 at speed 2. That fits 8 + 1 and 4 + 1: the
        // attack speed halves the cooldown, but not the extra frame between two attacks.
        std::vector<int> hitFrames;
    };
    // Entering the attack takes a frame, firing the next; the timer then runs the cooldown.
    const Case cases[] = {
        {1.0f, {2, 11, 20, 29}},
        {2.0f, {2, 7, 12, 17, 22, 27, 32}},
    };
    for (const Case& c : cases) {
        // A new world for each case starts timers, health and random numbers afresh, so the frame
        // numbers of one case do not depend on the case before it.
        CombatWorld fresh;
        auto* jelly = fresh.AddUnit(UnitType::Jelly, UnitFaction::Player, {0, 0, 0}, &balancing);
        jelly->StateData().primarySkill = &skill;
        jelly->ApplyBalancingModifiers(BigInt(100), 1.0f, c.attackSpeed);
        auto* target =
            fresh.AddUnit(UnitType::Robot_Heavy, UnitFaction::Enemy, {2, 0, 0}, &botBalancing);
        fresh.random.Seed(combat_test::kSeedFirstDrawOne);
        std::vector<int> hits;
        BigInt last = target->Attributes()->core.health;
        // A hit is recognised by the target's health dropping within a frame. Frame 33 lies after
        // the last expected hit (29 or 32) and before the next ones would fall (38 or 37), so a
        // surplus hit would show up in the list.
        for (int frame = 1; frame <= 33; ++frame) {
            fresh.Step({jelly, target});
            if (target->Attributes()->core.health < last) {
                hits.push_back(frame);
                last = target->Attributes()->core.health;
            }
        }
        EXPECT_EQ(hits, c.hitFrames) << "attack speed " << c.attackSpeed;
    }
}

TEST_F(UnitTest, NoAttackOutsideTheFightOrWithoutTargets) {
    // Outside the fight the unit must stay asleep although the Bot is near enough to be hit. The
    // Bot's health stays at 1000, which the second half of the test relies on.
    for (int i = 0; i < 10; ++i) {
        world.Step({unit, bot}, VorlApp::BattleState::Advance);
    }
    EXPECT_EQ(Health(bot), BigInt(1000));
    EXPECT_EQ(unit->GetState(), Unit::UnitState::Sleep);

    // Now the fight is on but the Bot is 20 units away. The unit must neither hit it nor pick it
    // as something to walk up to.
    bot->Owner()->GetTransform().SetPosition({20, 0, 0});
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    EXPECT_EQ(Health(bot), BigInt(1000));
    EXPECT_EQ(unit->StateData().approachTarget, nullptr);
}

TEST_F(UnitTest, StunnedUnitResumesTheStateItHadAndDoesNotAttackMeanwhile) {
    // One step enters the attack without firing, so the stun falls between entering and the first
    // hit.
    Step();
    ASSERT_EQ(unit->GetState(), Unit::UnitState::ExecutePrimary);
    // A stun of 0.5 covers four steps. The fifth brings back ExecutePrimary and the sixth lands
    // the delayed hit: 1000 - 10 = 990.
    unit->Attributes()->effectState.stunDuration = 0.5f;
    for (int i = 0; i < 4; ++i) {
        Step();
        EXPECT_EQ(unit->GetState(), Unit::UnitState::Stunned) << i;
    }
    EXPECT_EQ(Health(bot), BigInt(1000));
    Step();
    EXPECT_EQ(unit->GetState(), Unit::UnitState::ExecutePrimary);
    Step();
    EXPECT_EQ(Health(bot), BigInt(990));
}

TEST_F(UnitTest, DeadUnitComesBackThroughAReviveButNotThroughAHeal) {
    // The two events are told apart by address, not by name: LastRequestedAudio is compared with
    // &die and &revive.
    VorlApp::AudioEvent die;
    die.name = "Die";
    VorlApp::AudioEvent revive;
    revive.name = "Revive";
    unit->Sfx_Die = &die;
    unit->Sfx_Revive = &revive;
    unit->DebugKill();
    Step();
    EXPECT_EQ(unit->GetState(), Unit::UnitState::Dead);
    EXPECT_FALSE(unit->IsCollisionEnabled());
    EXPECT_EQ(unit->LastRequestedAudio(), &die);

    // A heal over time still running on a fallen Jelly must not raise it.
    VorlLib::EffectAttributes heal;
    // Both kinds of heal are switched on, because either one could lift the health above zero.
    // Four steps give the heal over time a chance to act.
    heal.activeEffects = VorlLib::InstantHeal | VorlLib::HealOverTime;
    heal.instantHeal.absoluteHeal = BigInt(50);
    heal.healOverTime = {0.0f, 1.0f, BigInt(5), 0.125f};
    unit->StartEffectOnSelf(&heal);
    for (int i = 0; i < 4; ++i) {
        Step();
    }
    EXPECT_EQ(Health(unit), BigInt(0));
    EXPECT_EQ(unit->GetState(), Unit::UnitState::Dead);
    // A dead unit cannot be taken away from its state, not even by force.
    EXPECT_FALSE(unit->TryStartCustomBehaviour({}, {}, true));

    VorlLib::EffectAttributes raise;
    raise.activeEffects = VorlLib::Revive;
    raise.revive.absoluteHeal = BigInt(100);
    unit->StartEffectOnSelf(&raise);
    // The revive takes two steps to complete: after the first the health is back at 100, and after
    // the second the unit has left Dead, collides again and has asked for the revive sound.
    Step();
    EXPECT_EQ(Health(unit), BigInt(100));
    Step();
    EXPECT_EQ(unit->GetState(), Unit::UnitState::Idle);
    EXPECT_TRUE(unit->IsCollisionEnabled());
    EXPECT_EQ(unit->LastRequestedAudio(), &revive);
}

TEST_F(UnitTest, ApplyEffectsShieldsAndNetsHealAgainstDamage) {
    struct Case {
        int health;
        int shield;
        int damage;
        int heal;
        int newShield;
        int expectedHealth;
        bool flagged;
    };
    // In the second row 130 damage meets a shield of 100, and the remaining 30 lower the health
    // from 100 to 70. In the third, 30 damage less 15 heal takes 15 from 20 and leaves 5. In the
    // fourth, 20 - 30 stops at 0, and in the last, 90 + 50 stops at 100. The flag is set just in
    // the rows where damage gets past the shield.
    const Case cases[] = {
        {100, 100, 30, 0, 70, 100, false},  // the shield takes the hit and keeps the rest
        {100, 100, 130, 0, 0, 70, true},    // it breaks; the rest reaches health
        {20, 0, 30, 15, 0, 5, true},        // a heal of the same frame cancels part of it
        {20, 0, 30, 0, 0, 0, true},        {90, 0, 0, 50, 0, 100, false},  // clamped to the maximum
    };
    for (const Case& c : cases) {
        auto& attributes = *unit->Attributes();
        attributes.core.health = BigInt(c.health);
        // The shield left by the previous case is removed, so the new one comes from effectState
        // alone and is added before the damage is taken off.
        attributes.core.shield = BigInt(0);
        attributes.effectState.shield = BigInt(c.shield);
        attributes.effectState.damage = BigInt(c.damage);
        attributes.effectState.heal = BigInt(c.heal);
        unit->Act({0.0f, VorlApp::BattleState::Idle});  // clears last frame's flags
        unit->ApplyEffects();
        EXPECT_EQ(attributes.core.shield, BigInt(c.newShield)) << c.damage;
        EXPECT_EQ(attributes.core.health, BigInt(c.expectedHealth)) << c.damage;
        EXPECT_EQ(attributes.core.healthDisplay, attributes.core.health);
        EXPECT_EQ((unit->Flags() & Unit::DidReceiveDamage) != 0, c.flagged) << c.damage;
        // Pending damage must be used up by ApplyEffects, or the next frame would apply it a
        // second time.
        EXPECT_EQ(attributes.effectState.damage, BigInt(0));
    }
}

TEST_F(UnitTest, FindBestTargetKeepsTheCurrentTargetWhileItStillPasses) {
    auto* nearBot =
        world.AddUnit(UnitType::Robot_Heavy, UnitFaction::Enemy, {1, 0, 0}, &botBalancing);
    // No frame is stepped in this test, so the world is rebuilt by hand after a unit is added or
    // moved and before a target is asked for.
    world.Rebuild();
    // Without a current target the Bot at distance 1 wins over the one at distance 2. With the
    // farther one passed as the current target, that one is kept.
    EXPECT_EQ(unit->FindBestTarget(nullptr, &skill, nullptr), nearBot);
    EXPECT_EQ(unit->FindBestTarget(bot, &skill, nullptr), bot);

    // The secondary skill is tried first.
    VorlApp::SkillAttributes shortSkill = combat_test::MakeAttackSkill(0.5f);
    // The current target at distance 2 fails the short skill, while the Bot at distance 1 passes.
    // The switch happens even though the primary skill would still accept the current target.
    // Without any skill the answer is null.
    EXPECT_EQ(unit->FindBestTarget(bot, &skill, &shortSkill), nearBot);
    EXPECT_EQ(unit->FindBestTarget(bot, nullptr, nullptr), nullptr);

    // At 30 units the current target no longer passes the skill, so the search falls back to the
    // near Bot.
    bot->Owner()->GetTransform().SetPosition({30, 0, 0});
    world.Rebuild();
    EXPECT_EQ(unit->FindBestTarget(bot, &skill, nullptr), nearBot);

    // A unit's own lists hold only the other side: a skill for its own side finds nothing.
    VorlApp::SkillAttributes sameSide = skill;
    sameSide.Faction = VorlApp::SkillAttributes::AffectedFaction::Same;
    EXPECT_EQ(unit->FindBestTarget(nullptr, &sameSide, nullptr), nullptr);
}

TEST_F(UnitTest, MindControlTurnsTheUnitAgainstItsFormerFriends) {
    auto* friendJelly = world.AddUnit(UnitType::Jelly, UnitFaction::Player, {1, 0, 0}, &balancing);
    EXPECT_FALSE(unit->IsLivingEnemy(*friendJelly->GetSurroundingObjects()));
    auto& state = unit->Attributes()->effectState;
    // Mind control is written directly and takes effect without a step. It changes the current and
    // the opposing faction, while the initial faction stays Player. Friend and foe swap: the other
    // Jelly becomes an enemy and the Bot stops being one.
    state.mindFaction = UnitFaction::Enemy;
    state.mindDuration = 1.0f;
    EXPECT_EQ(unit->CurrentFaction(), UnitFaction::Enemy);
    EXPECT_EQ(unit->OpposingFaction(), UnitFaction::Player);
    EXPECT_EQ(unit->InitialFaction(), UnitFaction::Player);
    EXPECT_TRUE(unit->IsLivingEnemy(*friendJelly->GetSurroundingObjects()));
    EXPECT_FALSE(unit->IsLivingEnemy(*bot->GetSurroundingObjects()));
}

TEST_F(UnitTest, PatternFansOutAroundTheFacing) {
    VorlApp::ProjectileAttributes bolt;
    struct Case {
        bool symmetrical;
        bool ignoreRotation;
        engine::Vector3 forward;
        std::vector<float> degrees;
    };
    // Three projectiles over 90 degrees are 90 / (3 - 1) = 45 degrees apart. A symmetrical fan
    // starts half the angle before the facing, any other starts at the facing. Facing -x is 180
    // degrees, which gives 135, 180 and 225; with the rotation ignored the fan stays around 0.
    const Case cases[] = {
        {true, false, {1, 0, 0}, {-45, 0, 45}},
        {false, false, {1, 0, 0}, {0, 45, 90}},
        {true, false, {-1, 0, 0}, {135, 180, 225}},
        {true, true, {-1, 0, 0}, {-45, 0, 45}},
    };
    for (const Case& c : cases) {
        VorlApp::BulletPattern pattern;
        pattern.NumProjectiles = 3;
        pattern.TotalAngle = 90.0f;
        pattern.Symmetrical = c.symmetrical;
        pattern.IgnoreUnitRotation = c.ignoreRotation;
        unit->SetForward(c.forward);
        // The recorded spawns pile up over calls, so they are cleared before each case; otherwise
        // the count of 3 would fail from the second case on.
        unit->spawns.clear();
        ASSERT_TRUE(unit->UsePattern(&bolt, &pattern, 2.0f));
        ASSERT_EQ(unit->spawns.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const float a = c.degrees[i] * 3.14159265f / 180.0f;
            // Angles run in the ground plane from +x towards +z. At 135 degrees and distance 2 the
            // target is about (-1.414, 0, 1.414).
            EXPECT_NEAR(unit->spawns[i].target.x, 2.0f * std::cos(a), 1e-4f);
            EXPECT_NEAR(unit->spawns[i].target.y, 0.0f, 1e-6f);
            EXPECT_NEAR(unit->spawns[i].target.z, 2.0f * std::sin(a), 1e-4f);
        }
    }
    // UsePattern reports false for a single projectile, for a distance of zero and for a missing
    // pattern.
    VorlApp::BulletPattern single;
    single.NumProjectiles = 1;
    EXPECT_FALSE(unit->UsePattern(&bolt, &single, 2.0f));
    VorlApp::BulletPattern pair;
    pair.NumProjectiles = 2;
    EXPECT_FALSE(unit->UsePattern(&bolt, &pair, 0.0f));
    EXPECT_FALSE(unit->UsePattern(&bolt, nullptr, 2.0f));
}

TEST_F(UnitTest, AttackWithAProjectileShootsAtTheTargetsPosition) {
    VorlApp::ProjectileAttributes bolt;
    unit->StateData().primaryProjectile = &bolt;
    // The first step enters the attack and the second fires, so exactly one projectile has been
    // spawned by now.
    Step();
    Step();
    ASSERT_EQ(unit->spawns.size(), 1u);
    EXPECT_EQ(unit->spawns[0].projectile, &bolt);
    EXPECT_EQ(unit->spawns[0].target, (engine::Vector3{2, 0, 0}));
}

TEST_F(UnitTest, ReadySecondaryFiresWithoutAnAnimationAndLetsThePrimaryWork) {
    // A unit whose secondary stays ready used to bounce between Idle and the secondary attack
    // without ever attacking.
    VorlApp::SkillAttributes heal = combat_test::MakeAttackSkill(5.0f, 0);
    // The secondary is turned into a pure shield, so a loss of health on the Bot can come from the
    // primary alone. A running secondary timer afterwards shows that the secondary was used as
    // well.
    heal.Effect.activeEffects = VorlLib::Shield;
    heal.Effect.shield.absoluteShield = BigInt(1);
    unit->StateData().secondarySkill = &heal;
    for (int i = 0; i < 24; ++i) {
        Step();
    }
    EXPECT_LT(Health(bot), BigInt(1000));
    EXPECT_GT(unit->SecondaryAttackTimer(), 0.0f);
}

TEST_F(UnitTest, CustomBehaviourLockAndItsInterrupt) {
    int success = 0;
    int interrupted = 0;
    ASSERT_TRUE(unit->TryStartCustomBehaviour([&] { ++success; }, [&] { ++interrupted; }, false));
    // A locked behaviour cannot be replaced, even by force. This refused callback raises the same
    // counter as the first one, so the final count of 1 also proves that it never ran.
    EXPECT_FALSE(unit->TryStartCustomBehaviour([&] { ++success; }, {}, true));
    Step();
    EXPECT_EQ(unit->GetState(), Unit::UnitState::RunCustom);
    // A stun forces the unit out and interrupts the behaviour.
    unit->Attributes()->effectState.stunDuration = 0.25f;
    Step();
    EXPECT_EQ(unit->GetState(), Unit::UnitState::Stunned);
    EXPECT_FALSE(unit->IsBehaviourLocked());
    EXPECT_EQ(success, 1);
    EXPECT_EQ(interrupted, 1);
    // The behaviour has already ended through the stun, so stopping it again must not call the
    // interrupt callback a second time.
    unit->StopCustomBehaviour(true);
    EXPECT_EQ(interrupted, 1);
}

// A Jelly far up the levels, with its talents, has a damage factor beyond the single-precision
// range; a broken one must never reach the fight as an infinity or a NaN.
TEST_F(UnitTest, ADamageFactorBeyondTheFloatRangeReachesTheFightAsAFiniteNumber) {
    struct Case {
        const char* name;
        double given;
        double kept;
    };
    const double largest = std::numeric_limits<double>::max();
    // 4.2e40 is above the largest float, about 3.4e38, but fits a double and is kept. Infinity is
    // lowered to the largest double, NaN becomes the neutral 1 and a negative factor becomes 0.
    const Case cases[] = {
        {"a Jelly near level 190", 4.2e40, 4.2e40},
        {"past the double range", std::numeric_limits<double>::infinity(), largest},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 1.0},
        {"below zero", -3.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit->ApplyBalancingModifiers(BigInt(300), c.given, 1.0f);
        unit->Act({0.0f, VorlApp::BattleState::Idle});
        const double factor = unit->GetEffectModifiers().damageFactor;
        ASSERT_TRUE(std::isfinite(factor));
        EXPECT_DOUBLE_EQ(factor, c.kept);
        // The hit it deals is a number below the saturated maximum.
        const BigInt hit = BigInt(1000) * factor;
        EXPECT_LT(hit, BigInt::Largest());
        EXPECT_TRUE(std::isfinite(hit.ToDouble()) || factor == largest);
    }
}

TEST_F(UnitTest, HealthHelpersAndModifiers) {
    unit->SetHealth(BigInt(500));
    EXPECT_EQ(Health(unit), BigInt(100));
    unit->SetHealth(BigInt(40));
    // RelativeHeal takes its share from the maximum, not from the current health: 40 + 0.25 * 100
    // = 65.
    unit->RelativeHeal(0.25f);
    EXPECT_EQ(Health(unit), BigInt(65));
    EXPECT_FLOAT_EQ(unit->HealthPercentage(), 0.65f);
    // A maximum of 0 is raised to 1. The health of 65 may then stand above the maximum, while a
    // later maximum of 300 lifts it to 300.
    unit->ApplyBalancingModifiers(BigInt(0), 1.5f, 2.0f);
    EXPECT_EQ(unit->Attributes()->core.maxHealth, BigInt(1));
    EXPECT_EQ(Health(unit), BigInt(65));  // never lowered by the modifiers
    unit->ApplyBalancingModifiers(BigInt(300), 1.5f, 2.0f);
    EXPECT_EQ(Health(unit), BigInt(300));
    unit->FullHeal();
    EXPECT_EQ(Health(unit), BigInt(300));
    unit->Act({0.0f, VorlApp::BattleState::Idle});
    EXPECT_FLOAT_EQ(unit->GetEffectModifiers().damageFactor, 1.5f);

    // A balancing record without base health would divide by zero.
    VorlApp::PlayerUnitBalancing empty = combat_test::MakeBalancing(0, nullptr);
    auto* hollow = world.AddUnit(UnitType::Jelly, UnitFaction::Player, {5, 5, 0}, &empty);
    EXPECT_FLOAT_EQ(hollow->HealthPercentage(), 0.0f);
    hollow->ApplyBalancingModifiers(BigInt(10), 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(hollow->HealthPercentage(), 1.0f);
}

TEST_F(UnitTest, PelvisOffsetSumsTheLocalPositionsUpToTheUnit) {
    engine::SceneObject* object = world.scenes.CreateObject("Jelly");
    object->GetTransform().SetPosition({4, 0, 0});
    engine::SceneObject* hips = world.scenes.CreateObject("Hips", object);
    hips->GetTransform().SetLocalPosition({0, 0.5f, 0});
    engine::SceneObject* pelvis = world.scenes.CreateObject("rigpelvis", hips);
    pelvis->GetTransform().SetLocalPosition({0.25f, 0.25f, 0});
    // The unit is put together by hand, so the child objects are in place before Init runs. The
    // offset adds up hips and pelvis, 0.5 + 0.25 = 0.75 in y, and leaves out the unit's own x of
    // 4, which the pelvis position includes.
    auto* jelly = object->AddComponent<RecordingUnit>();
    jelly->Init(&world.context, UnitType::Jelly, UnitFaction::Player, &balancing);
    EXPECT_EQ(jelly->PelvisToParentOffset(), (engine::Vector3{0.25f, 0.75f, 0}));
    EXPECT_EQ(jelly->PelvisPosition(), (engine::Vector3{4.25f, 0.75f, 0}));
}

}  // namespace
