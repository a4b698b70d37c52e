/*
 * Runs a Jelly with a real animator against a Bot, so that its attack is timed by the animation
 * instead of by the unit alone. The controller reports the hit through an event and the start and
 * end of the attack through a state behaviour; the unit reacts to both in its own steps. The tests
 * trace an attack frame by frame, a merge that has to wait for it, and the speeds the unit passes
 * to its animator.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CombatTestWorld.h"
#include "battle/PlayerUnit.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"

namespace {

using combat_test::CombatWorld;
using combat_test::RecordingJelly;
using combat_test::RecordingUnit;
using combat_test::UnitFaction;
using combat_test::UnitType;
using VorlApp::Unit;
using VorlLib::BigInt;

// Idle, and an attack of half a second whose hit lands halfway, with the attack-state
// behaviour that reports its start and its end to the unit.
std::shared_ptr<engine::AnimatorController> MakeJellyAnimation() {
    auto controller = std::make_shared<engine::AnimatorController>("Jelly");
    controller->AddBool("IsAttacking");
    controller->AddBool("IsAttackingSecondary");
    controller->AddBool("IsDead");
    controller->AddFloat("Speed", 1.0f);
    controller->AddState("Idle", 1.0f, true);
    // The event sits at half of the 0.5 s state, so at 0.25 s, which is two frames of 0.125 s.
    controller->AddState("Attack", 0.5f)
        .Event(0.5f, "ExecuteAttack")
        .Behaviour(std::make_shared<Unit::AttackStateBehaviour>());
    controller->SetDefaultState("Idle");
    controller->AddTransition("Idle", "Attack").If("IsAttacking");
    // The exit time of 1 lets the attack play to its end before Idle follows.
    controller->AddTransition("Attack", "Idle").ExitTime(1.0f);
    return controller;
}

class UnitAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        balancing = combat_test::MakeBalancing(100, &skill);
        // Put together by hand so that the Animator is already on the object when the Jelly is
        // added and initialised.
        engine::SceneObject* object = world.scenes.CreateObject("Jelly");
        animator = object->AddComponent<engine::Animator>(MakeJellyAnimation());
        jelly = object->AddComponent<RecordingJelly>();
        jelly->Init(&world.context, UnitType::Jelly, UnitFaction::Player, &balancing);
        world.participants.push_back(jelly->GetSurroundingObjects());
        record.unit = jelly;
        // A Jelly without a save record stays inert, so the fixture supplies one; the merge test
        // later sets its upgrading mark.
        jelly->SetUnitSaveData(&record);
        bot = world.AddUnit(UnitType::Robot_Heavy, UnitFaction::Enemy, {2, 0, 0}, &botBalancing);
        world.random.Seed(combat_test::kSeedFirstDrawOne);
    }

    void Step() { world.Step({jelly, bot}); }

    CombatWorld world;
    VorlApp::SkillAttributes skill = combat_test::MakeAttackSkill(5.0f, 10);
    VorlApp::PlayerUnitBalancing balancing;
    VorlApp::PlayerUnitBalancing botBalancing = combat_test::MakeBalancing(1000, nullptr);
    VorlApp::Player::Battle::UnitSaveData record;
    engine::Animator* animator = nullptr;
    RecordingJelly* jelly = nullptr;
    RecordingUnit* bot = nullptr;
};

TEST_F(UnitAnimationTest, HitLandsOnTheAnimationEventAndTheAttackEndsWithTheAnimation) {
    std::vector<int> hits;
    std::vector<Unit::UnitState> states;
    BigInt last = bot->Attributes()->core.health;
    for (int frame = 1; frame <= 6; ++frame) {
        Step();
        states.push_back(jelly->GetState());
        if (bot->Attributes()->core.health < last) {
            hits.push_back(frame);
            last = bot->Attributes()->core.health;
        }
    }
    // The event at half the attack (frame 2) triggers the hit of the next step.
    EXPECT_EQ(hits, std::vector<int>{3});
    using S = Unit::UnitState;
    // The attack lasts 0.5 s, four frames, and the fifth is back in Idle.
    EXPECT_EQ(states, (std::vector<S>{S::ExecutePrimary, S::ExecutePrimary, S::ExecutePrimary,
                                      S::ExecutePrimary, S::Idle, S::Idle}));
    // The unit steps its animation itself.
    EXPECT_EQ(animator->GetUpdateMode(), engine::Animator::UpdateMode::Manual);
}

TEST_F(UnitAnimationTest, MergedJellyWaitsForItsAttackAnimationToEnd) {
    Step();
    Step();
    record.isUpgrading = true;  // merged while its attack plays
    std::vector<bool> ready;
    for (int frame = 3; frame <= 7; ++frame) {
        Step();
        ready.push_back(jelly->IsReadyToUpgrade());
    }
    // The attack fills the steps up to frame 4 and Idle returns in frame 5, so the Jelly is ready
    // from frame 6 on. The merge did not cut the attack short: the hit due in frame 3 is in the
    // Bot's health.
    EXPECT_EQ(ready, (std::vector<bool>{false, false, false, true, true}));
    // Its hit still landed before it let go.
    EXPECT_EQ(bot->Attributes()->core.health, BigInt(990));
}

TEST_F(UnitAnimationTest, StunFreezesTheAnimationAndTempoAndAttackSpeedSetItsPace) {
    jelly->ApplyBalancingModifiers(BigInt(100), 1.0f, 1.5f);
    auto& effects = jelly->Attributes()->effectState;
    // Written straight into the effect state, with durations far longer than the steps taken, so
    // neither effect runs out during the test.
    effects.tempoIncreaseFactor = 2.0f;
    effects.tempoIncreaseDuration = 10.0f;
    Step();
    EXPECT_FLOAT_EQ(animator->Speed(), 2.0f);
    // Two separate paces: the tempo effect sets the speed of the whole animator, while the attack
    // speed goes into the controller's Speed parameter.
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);
    effects.stunDuration = 1.0f;
    Step();
    // The tempo effect is still running, but the stun wins and holds the animation.
    EXPECT_FLOAT_EQ(animator->Speed(), 0.0f);
}

}  // namespace
