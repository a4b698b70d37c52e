/*
 * Flies projectiles frame by frame through a small battle world and checks their path, what they
 * hit, what the hit does and when they hand themselves back. Make builds a projectile the way the
 * simulation registers it, and Frame advances the neighbour lists, the projectile, the effects and
 * the units in that order, so a hit can reach a unit's health within one call. The tests run
 * straight shots and arcs, simple projectiles with one skill and universal ones with several
 * delayed slots, and a shot that outlives its shooter.
 */
#include "battle/Projectile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CombatTestWorld.h"
#include "balancing/AudioEvent.h"
#include "balancing/ProjectileAttributes.h"
#include "battle/BattleTemplates.h"
#include "battle/SimpleProjectile.h"
#include "battle/UniversalProjectile.h"

namespace {

using combat_test::CombatWorld;
using combat_test::RecordingUnit;
using combat_test::UnitFaction;
using combat_test::UnitType;
using VorlApp::Projectile;
using VorlApp::SimpleProjectile;
using VorlLib::BigInt;

// A Jelly shooter at the origin and a Bot at x = 6.
class ProjectileTest : public ::testing::Test {
protected:
    void SetUp() override {
        shooter = world.AddUnit(UnitType::Jelly, UnitFaction::Player, {0, 0, 0}, &balancing);
        bot = world.AddUnit(UnitType::Robot_Heavy, UnitFaction::Enemy, {6, 0, 0}, &balancing);
        world.random.Seed(combat_test::kSeedFirstDrawOne);
        hitSound.name = "HitUnit";
        missSound.name = "HitObstacle";
    }

    // A projectile object as the simulation registers it: with neighbour lists of units.
    template <class T = SimpleProjectile>
    T* Make(const VorlApp::ProjectileAttributes& attributes, engine::Vector3 target,
            const VorlApp::SkillAttributes* skill = nullptr) {
        engine::SceneObject* object = world.scenes.CreateObject("Bolt");
        T* projectile = object->AddComponent<T>();
        // These fields are set for SimpleProjectile alone; if constexpr drops the block for other
        // types, so Make also compiles for a projectile without them, and its skill argument is
        // then ignored.
        if constexpr (std::is_same_v<T, SimpleProjectile>) {
            projectile->Skill = skill;
            projectile->ImpactVfx = "Vfx_Impact";
            projectile->Sfx_HitUnit = &hitSound;
            projectile->Sfx_HitObstacle = &missSound;
        }
        auto* so = object->AddComponent<VorlApp::SurroundingObjects>();
        so->Segment = static_cast<int>(UnitFaction::Player);
        so->MainFilter = [](const VorlApp::SurroundingObjects& other) {
            return other.Unit != nullptr;
        };
        world.participants.push_back(so);
        // Setup comes last, when the skill and sounds are in place. A projectile whose own fields
        // must be filled first cannot go through Make.
        projectile->SetupProjectile(&world.context, attributes, UnitFaction::Player, shooter,
                                    target);
        return projectile;
    }

    // Runs one frame by hand. The neighbour lists are rebuilt before the projectile moves, since
    // it finds its contacts in them, and effects are updated after it, so a skill started by an
    // impact can be applied to the units in the same frame. The units do not act here, only take
    // effects.
    void Frame(Projectile* projectile) {
        world.clock.BeginFrame();
        world.Rebuild();
        projectile->RunState();
        world.effects.Update(CombatWorld::kStep);
        for (VorlApp::Unit* unit :
             {static_cast<VorlApp::Unit*>(shooter), static_cast<VorlApp::Unit*>(bot)}) {
            unit->UpdateEffects(CombatWorld::kStep, nullptr);
            unit->ApplyEffects();
        }
    }

    BigInt BotHealth() const { return bot->Attributes()->core.health; }

    CombatWorld world;
    // Shared by both units: 100 health each and no skill.
    VorlApp::PlayerUnitBalancing balancing = combat_test::MakeBalancing(100, nullptr);
    RecordingUnit* shooter = nullptr;
    RecordingUnit* bot = nullptr;
    VorlApp::AudioEvent hitSound;
    VorlApp::AudioEvent missSound;
};

VorlApp::ProjectileAttributes Straight(float speed) {
    VorlApp::ProjectileAttributes attributes;
    attributes.Prefab = "Bolt";
    attributes.MovementType = VorlApp::ProjectileMovementType::Straight;
    attributes.Speed = speed;
    attributes.AutoRotate = true;
    return attributes;
}

VorlApp::ProjectileAttributes Lob(float speed) {
    VorlApp::ProjectileAttributes attributes = Straight(speed);
    attributes.MovementType = VorlApp::ProjectileMovementType::Trajectory;
    return attributes;
}

TEST_F(ProjectileTest, StraightShotFliesAtItsSpeedTowardsTheTarget) {
    const auto attributes = Straight(4.0f);
    auto* bolt = Make(attributes, {0, 3, 0});
    // The direction {0, 3, 0} is brought to length one and scaled by the speed, giving {0, 4, 0}:
    // the distance to the target does not change the pace. One frame of 0.125 s then moves the
    // bolt by 0.5.
    EXPECT_EQ(bolt->Velocity(), (engine::Vector3{0, 4, 0}));
    Frame(bolt);
    EXPECT_NEAR(bolt->Owner()->GetTransform().Position().y, 0.5f, 1e-6f);
    EXPECT_NEAR(bolt->Forward().y, 1.0f, 1e-6f);

    // A shot at its own position does not move.
    auto* still = Make(attributes, {0, 0, 0});
    EXPECT_EQ(still->Velocity(), (engine::Vector3{}));
}

TEST_F(ProjectileTest, SingleTargetHitDeliversTheSkillToTheUnitItTouches) {
    VorlApp::SkillAttributes skill;
    skill.Faction = VorlApp::SkillAttributes::AffectedFaction::Other;
    skill.Effect.activeEffects = VorlLib::InstantDamage;
    skill.Effect.instantDamage.damage = BigInt(25);
    const auto attributes = Straight(8.0f);
    auto* bolt = Make(attributes, {6, 0, 0}, &skill);
    // At speed 8 the bolt covers one unit a frame, so the Bot at x = 6 is met well within 12
    // frames. The bound keeps a miss from looping forever.
    for (int i = 0; i < 12 && !bolt->HasCollided(); ++i) {
        Frame(bolt);
    }
    ASSERT_TRUE(bolt->HasCollided());
    EXPECT_EQ(bolt->CollidedUnit(), bot);
    // A few more frames let the hit go through the effects and reach the Bot's health: 100 - 25 =
    // 75.
    for (int i = 0; i < 3; ++i) {
        Frame(bolt);
    }
    EXPECT_EQ(BotHealth(), BigInt(75));
    EXPECT_TRUE(bolt->HitUnit());
    EXPECT_FALSE(bolt->IsMeshVisible());
    ASSERT_FALSE(bolt->RequestedAudio().empty());
    EXPECT_EQ(bolt->RequestedAudio().back(), &hitSound);
    // The impact effect fades, then the projectile hands itself back.
    for (int i = 0; i < 10; ++i) {
        Frame(bolt);
    }
    EXPECT_TRUE(bolt->IsSuspended());
    EXPECT_TRUE(bolt->IsDone());
    // Still 75 after the later frames: one impact delivers its damage once.
    EXPECT_EQ(BotHealth(), BigInt(75));
}

TEST_F(ProjectileTest, ArcThatMissesStillImpactsAtTheTargetPointAndRunsItsAreaEffect) {
    VorlApp::SkillAttributes skill;
    VorlApp::UnitFilter area;
    area.filterType = VorlApp::UnitFilter::FilterType::Distance;
    area.distanceAttributes.Max = 2.0f;
    skill.Attack = area;
    skill.Effect.activeEffects = VorlLib::InstantDamage;
    skill.Effect.instantDamage.damage = BigInt(40);
    // The Bot stands 1.5 from the target point at x = 5.5: far enough that the shell does not
    // touch it, yet inside the area's maximum distance of 2.
    bot->Owner()->GetTransform().SetPosition({7, 0, 0});
    const auto attributes = Lob(1.0f);
    auto* shell = Make(attributes, {5.5f, 0, 0}, &skill);
    // The shot starts one unit above the shooter's position, not at its feet.
    EXPECT_EQ(shell->SourcePosition(), (engine::Vector3{0, 1, 0}));
    for (int i = 0; i < 60 && !shell->HasCollided(); ++i) {
        Frame(shell);
    }
    ASSERT_TRUE(shell->HasCollided());
    EXPECT_EQ(shell->CollidedUnit(), nullptr);
    // The ground hit is the target point; the shell then rests just above the ground.
    EXPECT_NEAR(shell->ImpactPosition().x, 5.5f, 1e-3f);
    EXPECT_NEAR(shell->ImpactPosition().y, 0.0f, 1e-3f);
    // Read without another Frame: the area effect lands in the very frame of the impact, 100 - 40
    // = 60.
    EXPECT_EQ(BotHealth(), BigInt(60));
    Frame(shell);
    EXPECT_NEAR(shell->Owner()->GetTransform().Position().y, 0.01f, 1e-6f);
    // The area damaged a unit, but the shell itself touched none, so the obstacle sound is the one
    // requested.
    EXPECT_EQ(shell->RequestedAudio().back(), &missSound);
}

TEST_F(ProjectileTest, ShotThatHitsNothingIsHandedBackOnceFarAway) {
    bot->DebugKill();
    const auto attributes = Straight(20.0f);
    // The target lies on the side away from the Bot, with nothing in the way. At speed 20 a frame
    // covers 2.5 units, so ten frames pass 25 units, while 2 s take sixteen.
    auto* bolt = Make(attributes, {-100, 0, 0});
    int frames = 0;
    while (!bolt->IsSuspended() && frames < 100) {
        Frame(bolt);
        ++frames;
    }
    EXPECT_TRUE(bolt->IsSuspended());
    EXPECT_EQ(bolt->GetProjectileState(), Projectile::State::Done);
    // Only after more than 2 s of flight, though 25 units were reached after 1.25 s.
    EXPECT_EQ(frames, 18);
}

TEST_F(ProjectileTest, ShooterAndDeadUnitsAreNoObstacles) {
    const auto attributes = Straight(1.0f);
    auto* bolt = Make(attributes, {6, 0, 0});
    // Contact is reported directly, because a projectile that starts at its shooter would
    // otherwise collide in its first frame.
    bolt->OnUnitContact(*shooter);
    EXPECT_FALSE(bolt->HasCollided());
    // The dead Bot is put right where the bolt starts. At speed 1 the bolt moves just 0.125 in the
    // next frame, so it is still at the body when contacts are looked for.
    bot->Owner()->GetTransform().SetPosition({0, 0, 0});
    bot->DebugKill();
    // The kill alone is not enough for this check; the Bot has to act once for its fall to begin.
    bot->Act({CombatWorld::kStep, VorlApp::BattleState::RunEncounter});  // falls: collider off
    Frame(bolt);
    EXPECT_FALSE(bolt->HasCollided());
}

TEST_F(ProjectileTest, UniversalProjectileStartsItsSlotsAtTheirDelaysAfterTheImpact) {
    VorlApp::SkillAttributes first;
    first.Effect.activeEffects = VorlLib::InstantDamage;
    first.Effect.instantDamage.damage = BigInt(10);
    // Copied before the damage is changed, so both skills are instant damage but deal 10 and 20.
    VorlApp::SkillAttributes second = first;
    second.Effect.instantDamage.damage = BigInt(20);
    engine::SceneObject* object = world.scenes.CreateObject("Mortar");
    auto* mortar = object->AddComponent<VorlApp::UniversalProjectile>();
    // The slots must be filled before SetupProjectile, so this projectile is put together by hand.
    // The first number of a slot is its delay after the impact, here 0 and 0.5 s.
    mortar->Skills = {{0.0f, 0.0f, &first, "", "", nullptr, nullptr},
                      {0.5f, 0.25f, &second, "Vfx_Start", "", nullptr, nullptr}};
    auto* so = object->AddComponent<VorlApp::SurroundingObjects>();
    so->MainFilter = [](const VorlApp::SurroundingObjects& other) { return other.Unit != nullptr; };
    world.participants.push_back(so);
    const auto attributes = Straight(8.0f);
    mortar->SetupProjectile(&world.context, attributes, UnitFaction::Player, shooter, {6, 0, 0});
    std::vector<int> hitFrames;
    BigInt last = BotHealth();
    for (int frame = 0; frame < 30; ++frame) {
        Frame(mortar);
        // Health is compared after each frame, so the list holds the frames in which damage
        // arrived. Just their difference is checked, which leaves the flight time out of the
        // result.
        if (BotHealth() < last) {
            hitFrames.push_back(frame);
            last = BotHealth();
        }
    }
    // Frames of 0.125 s: the second slot starts four frames (half a second) after the first.
    ASSERT_EQ(hitFrames.size(), 2u);
    EXPECT_EQ(hitFrames[1] - hitFrames[0], 4);
    // Both slots landed, once each: 100 - 10 - 20 = 70.
    EXPECT_EQ(BotHealth(), BigInt(70));
    EXPECT_TRUE(mortar->IsSuspended());
}

// The roles are turned round here: the Bot at x = 6 fires, and the fixture's shooter, a Jelly at
// the origin, is the one hit.
TEST_F(ProjectileTest, ShotOfABotThatIsGoneStillLandsAsTheBotsHit) {
    VorlApp::SkillAttributes skill;
    skill.Faction = VorlApp::SkillAttributes::AffectedFaction::Other;
    skill.Effect.activeEffects = VorlLib::InstantDamage;
    skill.Effect.instantDamage.damage = BigInt(10);
    skill.Effect.instantDamage.critChance = -1.0f;  // never critical
    // The Bot hits twice as hard (a talent of the stage) when it fires.
    bot->ApplyBalancingModifiers(BigInt(100), 2.0f, 1.0f);
    bot->Act({CombatWorld::kStep, VorlApp::BattleState::RunEncounter});
    engine::SceneObject* object = world.scenes.CreateObject("BotBolt");
    auto* bolt = object->AddComponent<SimpleProjectile>();
    bolt->Skill = &skill;
    auto* so = object->AddComponent<VorlApp::SurroundingObjects>();
    so->Segment = static_cast<int>(UnitFaction::Enemy);
    so->MainFilter = [](const VorlApp::SurroundingObjects& other) { return other.Unit != nullptr; };
    const auto attributes = Straight(8.0f);
    // Setup runs while the Bot is still alive and already carries its damage factor of 2; the shot
    // has to keep what it needs from it, because the Bot is destroyed before the first flight
    // frame.
    bolt->SetupProjectile(&world.context, attributes, UnitFaction::Enemy, bot, {0, 0, 0});

    // The Bot goes while its shot is in the air.
    std::erase(world.participants, bot->GetSurroundingObjects());
    bot->Owner()->Destroy();
    world.clock.BeginFrame();
    world.scenes.Frame(world.clock);
    world.participants.push_back(so);
    int received = 0;
    // The loop repeats what Frame does but updates just the shooter, because Frame would also
    // touch the destroyed Bot through the fixture's pointer.
    for (int i = 0; i < 12; ++i) {
        world.clock.BeginFrame();
        world.Rebuild();
        bolt->RunState();
        world.effects.Update(CombatWorld::kStep);
        shooter->UpdateEffects(CombatWorld::kStep, nullptr);
        shooter->ApplyEffects();
        // Flags are gathered over all frames, so one that is raised in a single frame and gone in
        // the next is still seen.
        received |= shooter->Flags();
    }
    ASSERT_EQ(bolt->CollidedUnit(), shooter);
    // The hit keeps the Bot's damage factor and is no Jelly's hit on the Jelly.
    EXPECT_EQ(shooter->Attributes()->core.health, BigInt(80));
    EXPECT_NE(received & VorlApp::Unit::DidReceiveDamage, 0);
    EXPECT_EQ(received & VorlApp::Unit::DidReceiveJellDamage, 0);
}

TEST_F(ProjectileTest, LobWithoutSpeedStillLands) {
    const auto attributes = Lob(0.0f);
    auto* shell = Make(attributes, {3, 0, 0});
    // 40 frames are 5 s of flight; a lob with a speed of zero must come down within them rather
    // than hang in the air.
    for (int i = 0; i < 40 && !shell->HasCollided(); ++i) {
        Frame(shell);
    }
    EXPECT_TRUE(shell->HasCollided());
}

TEST_F(ProjectileTest, EmptyUniversalProjectileStillEnds) {
    engine::SceneObject* object = world.scenes.CreateObject("Dud");
    auto* dud = object->AddComponent<VorlApp::UniversalProjectile>();
    const auto attributes = Lob(4.0f);
    // No slots and no neighbour lists: the dud can neither run a skill nor touch a unit, and must
    // still come to its end by itself.
    dud->SetupProjectile(&world.context, attributes, UnitFaction::Player, shooter, {2, 0, 0});
    for (int i = 0; i < 40; ++i) {
        Frame(dud);
    }
    EXPECT_TRUE(dud->IsSuspended());

    // A slot whose start lies before the impact starts at once instead of never.
    VorlApp::SkillAttributes late;
    late.Effect.activeEffects = VorlLib::InstantDamage;
    late.Effect.instantDamage.damage = BigInt(5);
    engine::SceneObject* other = world.scenes.CreateObject("Early");
    auto* early = other->AddComponent<VorlApp::UniversalProjectile>();
    // The delay of -1 puts the start a second before the impact. A slot that never started would
    // keep the projectile from finishing, which is why being suspended is the check.
    early->Skills = {{-1.0f, 0.0f, &late, "", "", nullptr, nullptr}};
    early->SetupProjectile(&world.context, attributes, UnitFaction::Player, shooter, {2, 0, 0});
    for (int i = 0; i < 40; ++i) {
        Frame(early);
    }
    EXPECT_TRUE(early->IsSuspended());
}

}  // namespace
