/*
 * Tests the life of a single effect: it emits, fades once stopped or once its emission time is up,
 * and then counts as stopped and runs its callbacks. Most tests build the controller directly and
 * feed it time through Step, which keeps the arithmetic exact; the later ones attach it to scene
 * objects to check position, instantiation and stepping by scene frames. The template's values are
 * given in the order name, fade seconds, emission seconds.
 */
#include "presentation/VfxController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace VorlApp {
namespace {

using State = VfxController::State;

// One row of the timing table. The expected end is the earlier of the emission time and the stop
// by hand, plus the fade.
struct TimingCase {
    const char* label;
    float emitSeconds;  // 0: until stopped
    float stopAt;       // < 0: never stopped by hand
    float fadeSeconds;
    float stoppedAfter;  // first time IsStopped holds
};

class VfxTimingTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(VfxTimingTest, StoppedOnceTheLastParticlesHaveFaded) {
    const TimingCase& c = GetParam();
    VfxController effect(VfxTemplate{"Vfx_Test", c.fadeSeconds, c.emitSeconds});
    EXPECT_TRUE(effect.IsStopped());
    effect.Play();
    const float step = 0.05f;
    float t = 0.0f;
    bool stopped = false;
    // The bound of 400 steps, or 20 s, makes an effect that fails to end fail the test and not
    // hang it.
    for (int i = 0; i < 400 && !effect.IsStopped(); ++i) {
        // t is a sum of rounded steps and may land just below stopAt; the small margin keeps the
        // stop from slipping to the next step.
        if (c.stopAt >= 0.0f && !stopped && t >= c.stopAt - 1e-4f) {
            effect.Stop();
            stopped = true;
            // With no fade the effect is over inside Stop itself, so leave before t grows by a
            // step that was not needed.
            if (effect.IsStopped()) {
                break;
            }
        }
        effect.Step(step);
        t += step;
    }
    EXPECT_TRUE(effect.IsStopped());
    // The end can only be noticed at a step boundary, so one step of error is allowed, plus a
    // little for rounding.
    EXPECT_NEAR(t, c.stoppedAfter, step + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VfxTimingTest,
    ::testing::Values(TimingCase{"StoppedByHand", 0.0f, 1.0f, 0.5f, 1.5f},
                      TimingCase{"EmitsItsTimeThenFades", 0.8f, -1.0f, 0.4f, 1.2f},
                      TimingCase{"StoppedBeforeItsTime", 3.0f, 0.5f, 0.25f, 0.75f},
                      TimingCase{"NoFade", 0.0f, 0.3f, 0.0f, 0.3f}),
    [](const auto& info) { return info.param.label; });

TEST(VfxControllerTest, LoopingEffectKeepsPlayingUntilStopped) {
    VfxController effect(VfxTemplate{"Vfx_Loop", 0.5f, 0.0f});
    effect.Play();
    for (int i = 0; i < 100; ++i) {
        effect.Step(0.1f);
    }
    EXPECT_TRUE(effect.IsEmitting());
    EXPECT_FLOAT_EQ(effect.Intensity(), 1.0f);
    effect.Stop();
    // Half of the 0.5 s fade has passed, so the intensity is 1 - 0.25 / 0.5 = 0.5.
    effect.Step(0.25f);
    EXPECT_EQ(effect.GetState(), State::Stopping);
    EXPECT_NEAR(effect.Intensity(), 0.5f, 1e-5f);
    // A second stop does not restart the fade ...
    effect.Stop();
    // 0.45 s into the fade leaves 1 - 0.45 / 0.5 = 0.1. Had the second stop restarted it, 0.6
    // would be left.
    effect.Step(0.2f);
    EXPECT_NEAR(effect.Intensity(), 0.1f, 1e-5f);
    // ... and clearing ends it at once.
    effect.Stop(VfxController::StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(effect.IsStopped());
    EXPECT_EQ(effect.Intensity(), 0.0f);
}

TEST(VfxControllerTest, StopCallbacksRunOnceTheEffectHasDiedOut) {
    VfxController effect(VfxTemplate{"Vfx_Hit", 0.5f, 0.0f});
    int calls = 0;
    // Not playing: at once.
    effect.StopVfx([&] { ++calls; });
    EXPECT_EQ(calls, 1);

    effect.Play();
    effect.StopVfx([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // 0.4 s is still inside the 0.5 s fade, so the callback has to wait; the next step brings the
    // total to 0.6 s.
    effect.Step(0.4f);
    EXPECT_EQ(calls, 1);
    effect.Step(0.2f);
    EXPECT_EQ(calls, 2);
    // A callback is dropped once it has run, so more time after the end does not call it again.
    effect.Step(1.0f);
    EXPECT_EQ(calls, 2);

    effect.Play();
    // Clearing skips the fade, and the callback has run by the time the call returns.
    effect.StopVfx([&] { ++calls; }, VfxController::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(calls, 3);

    effect.Play();
    // Waiting does not stop the effect: this one emits until stopped, so 5 s pass without a call,
    // and the call comes after Stop and the fade.
    effect.WaitForEnd([&] { ++calls; });
    effect.Step(5.0f);
    EXPECT_EQ(calls, 3);
    effect.Stop();
    effect.Step(0.6f);
    EXPECT_EQ(calls, 4);
}

TEST(VfxControllerTest, SameTintTwiceChangesTheParticlesOnce) {
    VfxController effect;
    EXPECT_EQ(effect.Color(), engine::Color::White());
    effect.SetColor(engine::Color::FromHex(0xFF0000FF));
    // Both setters feed the same tint, so repeating the colour through the other one is not
    // counted as a change.
    effect.SetTintColor(engine::Color::FromHex(0xFF0000FF));
    EXPECT_EQ(effect.TintChanges(), 1);
    EXPECT_EQ(effect.Color(), engine::Color::FromHex(0xFF0000FF));
    // The first tint counts even when it is the starting (transparent black) colour.
    VfxController other;
    other.SetColor(engine::Color::Transparent());
    EXPECT_EQ(other.TintChanges(), 1);

    VfxController excluded;
    // The flag makes SetColor leave both the colour and the change count as they were.
    excluded.ExcludeFromColorTinting = true;
    excluded.SetColor(engine::Color::Black());
    EXPECT_EQ(excluded.TintChanges(), 0);
    EXPECT_EQ(excluded.Color(), engine::Color::White());
}

TEST(VfxControllerTest, SeedsComeFromTheInjectedRandom) {
    VfxController a;
    VfxController b;
    // Two generators with equal seeds yield equal first draws, so the effects must agree as long
    // as the seed comes from nothing else.
    engine::Random first(3);
    engine::Random second(3);
    a.SetRandomSeed(first);
    b.SetRandomSeed(second);
    EXPECT_EQ(a.Seed(), b.Seed());
    EXPECT_LT(a.Seed(), 1000000u);
}

TEST(VfxControllerTest, PositionAddsTheOffsets) {
    auto root = engine::SceneObject::CreateTemplate("Root");
    root->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    engine::SceneObject* object = root->CreateChild("Vfx");
    auto* effect = object->AddComponent<VfxController>();
    effect->WorldOffset = {0.0f, 1.0f, 0.0f};
    effect->LocalOffset = {0.0f, 0.0f, -2.0f};
    effect->SetPosition({4.0f, 0.0f, 0.0f});
    // (4, 0, 0) plus (0, 1, 0) plus (0, 0, -2). The root's own x of 1 is not added, so the
    // position set and read here is in world space.
    EXPECT_EQ(effect->Position(), (engine::Vector3{4.0f, 1.0f, -2.0f}));
    effect->SetScale(2.0f);
    EXPECT_EQ(object->GetTransform().LocalScale(), (engine::Vector3{2.0f, 2.0f, 2.0f}));
}

// An effect on a template object is copied below the parent, while one already in the scene is
// returned as it is. Either way the result is inactive until it is played.
TEST(VfxControllerTest, InstantiateCopiesStoredTemplatesAndReusesPlacedOnes) {
    engine::SceneManager scenes;
    engine::SceneObject* parent = scenes.CreateObject("SpawnVfxRoot");

    auto stored = engine::SceneObject::CreateTemplate("Vfx_Spawn");
    auto* storedEffect = stored->AddComponent<VfxController>(VfxTemplate{"Vfx_Spawn", 0.3f, 0.0f});
    VfxController* copy = VfxController::Instantiate(storedEffect, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, storedEffect);
    EXPECT_EQ(copy->Owner()->Parent(), parent);
    EXPECT_EQ(copy->Template.name, "Vfx_Spawn");
    EXPECT_FALSE(copy->Owner()->ActiveSelf());
    copy->Play();
    EXPECT_TRUE(copy->Owner()->ActiveSelf());

    engine::SceneObject* placed = scenes.CreateObject("Placed", parent);
    auto* placedEffect = placed->AddComponent<VfxController>();
    EXPECT_EQ(VfxController::Instantiate(placedEffect, parent), placedEffect);
    EXPECT_FALSE(placed->ActiveSelf());

    EXPECT_EQ(VfxController::Instantiate(nullptr, parent), nullptr);
}

TEST(VfxControllerTest, ALifetimeStretchesTheEmissionAndTheEffectReportsItsEnd) {
    // A negative finishedAfter marks a case that does not end by itself. A positive lifetime
    // replaces the template's 1 s of emission even when shorter: 0.5 + 0.4 = 0.9.
    const struct {
        float lifetime;
        float finishedAfter;  // lifetime (or the template's emission) plus the fade
    } cases[] = {{2.0f, 2.4f}, {0.5f, 0.9f}, {0.0f, -1.0f}, {-3.0f, -1.0f}};
    for (const auto& c : cases) {
        VfxController effect(VfxTemplate{"Vfx_Upgrade", 0.4f, 1.0f});
        effect.SetLifetime(c.lifetime);
        int finished = 0;
        effect.Play();
        effect.WaitForEnd([&finished] { ++finished; });
        float t = 0.0f;
        while (t < 5.0f && !effect.IsStopped()) {
            effect.Step(0.05f);
            t += 0.05f;
        }
        if (c.finishedAfter < 0.0f) {
            // 0 or less: emits until stopped.
            EXPECT_TRUE(effect.IsEmitting()) << c.lifetime;
            EXPECT_EQ(finished, 0);
            effect.StopVfx();
            // Longer than the 0.4 s fade, so the callback registered by WaitForEnd has run by the
            // checks below.
            effect.Step(0.5f);
        } else {
            EXPECT_NEAR(t, c.finishedAfter, 0.051f) << c.lifetime;
        }
        EXPECT_TRUE(effect.IsStopped());
        EXPECT_EQ(finished, 1) << "the end is reported once";
    }
}

TEST(VfxControllerTest, SceneFramesStepItByScaledTime) {
    engine::SceneManager scenes;
    engine::FrameClock clock;
    clock.SetFixedStep(0.1f);
    engine::SceneObject* object = scenes.CreateObject("Vfx");
    auto* effect = object->AddComponent<VfxController>(VfxTemplate{"Vfx_Burst", 0.2f, 0.3f});
    effect->Play();
    clock.SetTimeScale(0.0f);
    // With the time scale at 0, 20 frames add no effect time, though unscaled they would last 2 s
    // against the effect's 0.5 s.
    for (int i = 0; i < 20; ++i) {
        clock.BeginFrame();
        scenes.Frame(clock);
    }
    EXPECT_TRUE(effect->IsEmitting());
    clock.SetTimeScale(1.0f);
    // 0.8 s of scaled time, enough for 0.3 s of emission and 0.2 s of fade.
    for (int i = 0; i < 8; ++i) {
        clock.BeginFrame();
        scenes.Frame(clock);
    }
    EXPECT_TRUE(effect->IsStopped());
}

}  // namespace
}  // namespace VorlApp
