/*
 * Tests a pool that hands out effect instances by template name and reuses them. Callers either
 * acquire an instance and give it back with Release, or fire one with PlayOnce, which the pool
 * takes back by itself during scene frames after the effect has stopped. The tests follow this by
 * comparing pointers and by counting idle instances against all instances.
 */
#include "presentation/VfxPool.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/FrameClock.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace VorlApp {
namespace {

// A scene with a pool on its root object and a clock of 0.1 s per frame. Vfx_Heal emits for 0.3 s
// and fades for 0.2 s; Vfx_Spawn emits until it is stopped.
struct PoolWorld {
    engine::SceneManager scenes;
    engine::FrameClock clock;
    engine::SceneObject* root = scenes.CreateObject("SpawnVfxRoot");
    VfxPool* pool = root->AddComponent<VfxPool>();

    PoolWorld() {
        clock.SetFixedStep(0.1f);
        pool->RegisterTemplate({"Vfx_Heal", 0.2f, 0.3f});
        pool->RegisterTemplate({"Vfx_Spawn", 0.2f, 0.0f});
    }
    // Pool upkeep and effect time both advance through scene frames, so tests have to run some
    // before they look at what came back.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.BeginFrame();
            scenes.Frame(clock);
        }
    }
};

TEST(VfxPoolTest, ReleasedInstancesAreHandedOutAgain) {
    PoolWorld w;
    engine::SceneObject* unit = w.scenes.CreateObject("Unit");
    VfxController* first = w.pool->Acquire("Vfx_Spawn", unit);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner()->Parent(), unit);
    EXPECT_FALSE(first->Owner()->ActiveSelf());
    EXPECT_FLOAT_EQ(first->Template.fadeSeconds, 0.2f);

    // The first instance is still held, so the pool has to make another.
    VfxController* second = w.pool->Acquire("Vfx_Spawn");
    EXPECT_NE(second, first);
    EXPECT_EQ(w.pool->NumInstances(), 2);

    first->Play();
    first->SetColor(engine::Color::Black());
    // Released while still playing: the pool itself stops it without a fade and moves it from the
    // unit back under its root.
    w.pool->Release(first);
    EXPECT_EQ(first->Owner()->Parent(), w.root);
    EXPECT_TRUE(first->IsStopped());
    EXPECT_EQ(w.pool->NumIdle(), 1);

    EXPECT_EQ(w.pool->Acquire("Vfx_Spawn"), first);
    // Handed out fresh: not the tint of its last use.
    EXPECT_EQ(first->Color(), engine::Color::White());
    EXPECT_EQ(w.pool->NumInstances(), 2);
    // Another template never takes a Spawn instance.
    EXPECT_NE(w.pool->Acquire("Vfx_Heal"), first);
}

TEST(VfxPoolTest, FireAndForgetEffectsComeBackOnceFaded) {
    PoolWorld w;
    VfxController* heal = w.pool->PlayOnce("Vfx_Heal", {1.0f, 2.0f, -2.0f});
    ASSERT_NE(heal, nullptr);
    EXPECT_EQ(heal->Position(), (engine::Vector3{1.0f, 2.0f, -2.0f}));
    EXPECT_EQ(w.pool->ActiveEffects().size(), 1u);
    // 0.2 s is still within the 0.3 s of emission, so nothing may have come back yet.
    w.Frames(2);
    EXPECT_EQ(w.pool->NumIdle(), 0);
    // 0.3 s emitting plus 0.2 s fading, and a frame to be collected.
    w.Frames(6);
    EXPECT_TRUE(heal->IsStopped());
    EXPECT_EQ(w.pool->NumIdle(), 1);
    EXPECT_TRUE(w.pool->ActiveEffects().empty());
    EXPECT_EQ(w.pool->PlayOnce("Vfx_Heal", {}), heal);
}

TEST(VfxPoolTest, HeldInstancesAreNotTakenBackWhenTheyStop) {
    PoolWorld w;
    VfxController* spawn = w.pool->Acquire("Vfx_Spawn");
    spawn->Play();
    spawn->Stop();
    // 0.5 s outlasts the 0.2 s fade. The instance has stopped but still belongs to the caller, who
    // has not released it.
    w.Frames(5);
    EXPECT_TRUE(spawn->IsStopped());
    EXPECT_EQ(w.pool->NumIdle(), 0);
}

TEST(VfxPoolTest, InstancesDestroyedElsewhereAreForgotten) {
    PoolWorld w;
    VfxController* spawn = w.pool->Acquire("Vfx_Spawn");
    spawn->Owner()->Destroy();
    // The count is checked after a frame, which gives the pool the chance to drop the destroyed
    // instance.
    w.Frames(1);
    EXPECT_EQ(w.pool->NumInstances(), 0);
    VfxController* fresh = w.pool->Acquire("Vfx_Spawn");
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsDestroyed());
}

TEST(VfxPoolTest, OptionalAndUnknownTemplates) {
    engine::LogCapture log;
    PoolWorld w;
    // An empty name means no effect is wanted: null comes back, and the log check below shows no
    // warning for it.
    EXPECT_EQ(w.pool->Acquire(""), nullptr);
    EXPECT_EQ(w.pool->PlayOnce("", {}), nullptr);

    VfxController* unknown = w.pool->PlayOnce("Vfx_Mystery", {});
    ASSERT_NE(unknown, nullptr);
    // Asking for the same unknown name again must not add a second warning.
    w.pool->Acquire("Vfx_Mystery");
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>{std::string(VfxPool::kUnknownTemplate) + "Vfx_Mystery'."});
    // Unknown effects still end by themselves.
    w.Frames(20);
    EXPECT_TRUE(unknown->IsStopped());

    // A pool that is not on a scene object returns null, whereas an attached one makes an instance
    // even for an unknown name.
    VfxPool detached;
    EXPECT_EQ(detached.Acquire("Vfx_Spawn"), nullptr);
}

TEST(VfxPoolTest, TheGamesOwnEffectsAreKnownAndEndByThemselves) {
    engine::LogCapture log;
    PoolWorld w;
    std::vector<VfxController*> effects;
    for (const VfxTemplate& effect : VfxPool::GameTemplates()) {
        // An emission of 0 would run until stopped, and an effect fired with PlayOnce would then
        // not return to the pool.
        EXPECT_GT(effect.emitSeconds, 0.0f) << effect.name;
        effects.push_back(w.pool->PlayOnce(effect.name, {}));
    }
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
    // 3 s must cover the longest emission and fade. All effects were fired before any frame ran,
    // so none was reused and there is one idle instance for each.
    w.Frames(30);
    EXPECT_TRUE(w.pool->ActiveEffects().empty());
    EXPECT_EQ(w.pool->NumIdle(), static_cast<int>(effects.size()));
}

}  // namespace
}  // namespace VorlApp
