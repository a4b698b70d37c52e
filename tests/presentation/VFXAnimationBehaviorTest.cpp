/*
 * Checks that entering an animator state plays an effect and leaving it stops the emission. The
 * bench wires a two-state controller whose second state carries the behaviour; tests flip one
 * bool, advance the animator and then search below the unit for effects. The source effect sits on
 * a template object outside the unit's hierarchy, so whatever the search finds was made by the
 * behaviour.
 */
#include "presentation/VFXAnimationBehavior.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace VorlApp {
namespace {

// A unit whose "Charge" state (entered while "charging" holds) plays an effect.
struct ChargeBench {
    // Must stay ahead of unit and hand, whose initialisers create objects in it; members are
    // initialised in declaration order.
    engine::SceneManager scenes;
    // Owns the effect that the behaviour refers to by raw pointer, so it has to live as long as
    // the animator is updated.
    std::unique_ptr<engine::SceneObject> stored = engine::SceneObject::CreateTemplate("Vfx_Charge");
    engine::SceneObject* unit = scenes.CreateObject("Unit");
    // Hand is a grandchild of the unit, so finding it by name takes a search deeper than the
    // direct children.
    engine::SceneObject* hand = scenes.CreateObject("Hand", scenes.CreateObject("Arm", unit));
    engine::Animator* animator = nullptr;

    explicit ChargeBench(const std::string& parentName) {
        auto* effect = stored->AddComponent<VfxController>(VfxTemplate{"Vfx_Charge", 0.5f, 0.0f});
        auto behaviour = std::make_shared<VFXAnimationBehavior>();
        behaviour->Vfx = effect;
        behaviour->VfxParentName = parentName;
        auto controller = std::make_shared<engine::AnimatorController>("Unit");
        controller->AddBool("charging");
        controller->AddState("Idle", 1.0f, true);
        controller->AddState("Charge", 1.0f, true).Behaviour(behaviour);
        controller->AddTransition("Idle", "Charge").If("charging");
        controller->AddTransition("Charge", "Idle").IfNot("charging");
        animator = unit->AddComponent<engine::Animator>(controller);
    }
    // The effects made below `object`, at any depth.
    std::vector<VfxController*> EffectsBelow(engine::SceneObject* object) const {
        return object->GetComponentsInChildren<VfxController>(true);
    }
    // Updates the animator after setting the flag, so that callers can check the outcome of the
    // transition as soon as this returns.
    void Charge(bool on) {
        animator->SetBool("charging", on);
        animator->Update(0.1f);
        animator->Update(0.1f);
    }
};

TEST(VFXAnimationBehavior, PlaysOnEntryStopsOnExitAndMakesTheEffectOnce) {
    ChargeBench b("Hand");
    EXPECT_TRUE(b.EffectsBelow(b.unit).empty());
    b.Charge(true);
    auto made = b.EffectsBelow(b.hand);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->IsEmitting());
    EXPECT_TRUE(made[0]->Owner()->ActiveSelf());
    b.Charge(false);
    EXPECT_FALSE(made[0]->IsEmitting()) << "leaving the state stops emitting";
    b.Charge(true);
    // Counts below the whole unit, not just the hand, so a second copy attached elsewhere would
    // show up too.
    EXPECT_EQ(b.EffectsBelow(b.unit).size(), 1u) << "the next entry plays the same effect";
    EXPECT_TRUE(made[0]->IsEmitting());
}

TEST(VFXAnimationBehavior, AParentNameNotFoundWarnsOnceAndPlaysOnTheAnimatorsObject) {
    engine::LogCapture log;
    ChargeBench b("Tail");
    b.Charge(true);
    b.Charge(false);
    b.Charge(true);
    // The state was entered twice, yet there is one warning.
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning)[0],
              "VFXAnimationBehavior::OnStateEnter > could not find transform 'Tail'.");
    auto made = b.EffectsBelow(b.unit);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->Owner()->Parent(), b.unit);
    EXPECT_TRUE(made[0]->IsEmitting());
}

}  // namespace
}  // namespace VorlApp
