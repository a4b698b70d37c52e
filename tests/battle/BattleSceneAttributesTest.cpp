/*
 * Checks how BattleSceneAttributes moves its reference node with the progression of the battle,
 * and how it shares its camera through the state in GameData. The movement is tested on bare
 * objects, while the camera tests use a SceneManager and a FrameClock, because starting and
 * destroying take effect in a frame.
 */
#include "battle/BattleSceneAttributes.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/GameData.h"
#include "engine/FrameClock.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "presentation/Camera.h"

namespace VorlApp {
namespace {

// The x value is interpolated between the limits in world space: at 0.25 it is -10 + 0.25 * 40 =
// 0.
TEST(BattleSceneAttributesTest, ReferenceTravelsFromXMinToXMaxKeepingHeightAndDepth) {
    GameData data;
    auto root = engine::SceneObject::CreateTemplate("Environment");
    // The shifted parent makes local and world positions differ. A mix-up of the two would put x
    // off by 5, and the expected world height is 1 + 2 = 3.
    root->GetTransform().SetLocalPosition({5.0f, 1.0f, 0.0f});
    engine::SceneObject* reference = root->CreateChild("EncounterReference");
    reference->GetTransform().SetLocalPosition({0.0f, 2.0f, 3.0f});

    BattleSceneAttributes attributes{&data};
    attributes.EncounterReferencePosition = reference;
    attributes.XMin = -10;
    attributes.XMax = 30;
    struct Case {
        float progression;
        float x;
    };
    for (Case c : {Case{0.0f, -10.0f}, Case{0.25f, 0.0f}, Case{1.0f, 30.0f}}) {
        attributes.SetEncounterReferencePosition(c.progression);
        engine::Vector3 world = reference->GetTransform().Position();
        EXPECT_FLOAT_EQ(world.x, c.x) << c.progression;
        EXPECT_FLOAT_EQ(world.y, 3.0f);
        EXPECT_FLOAT_EQ(world.z, 3.0f);
    }
    // Without a reference node nothing happens.
    BattleSceneAttributes empty{&data};
    empty.SetEncounterReferencePosition(0.5f);
}

TEST(BattleSceneAttributesTest, PublishesItsCameraAndWithdrawsItWhenTheSceneGoes) {
    GameData data;
    engine::SceneManager scenes;
    engine::FrameClock clock;
    engine::SceneObject* environment = scenes.CreateObject("Environment");
    auto* camera = environment->AddComponent<engine::Camera>();
    // Added to a live object: it wakes before its settings are given, and publishes the
    // camera when it starts.
    auto* attributes = environment->AddComponent<BattleSceneAttributes>(&data);
    attributes->EnvironmentCamera = camera;
    // Still null, because waking alone must not publish anything; the first frame below starts the
    // component.
    EXPECT_EQ(data.state.currentEnvironmentCamera, nullptr);
    clock.BeginFrame(0.016);
    scenes.Frame(clock);
    EXPECT_EQ(data.state.currentEnvironmentCamera, camera);

    environment->Destroy();
    clock.BeginFrame(0.016);
    scenes.Frame(clock);
    EXPECT_EQ(data.state.currentEnvironmentCamera, nullptr);
}

// The outgoing scene may withdraw only its own camera. By the time it is destroyed the new scene
// has registered, so clearing the pointer without comparing would leave the game with no camera.
TEST(BattleSceneAttributesTest, LeavingSceneKeepsTheNextScenesCamera) {
    GameData data;
    engine::SceneManager scenes;
    engine::FrameClock clock;
    engine::SceneObject* oldScene = scenes.CreateObject("Old");
    auto* oldAttributes = oldScene->AddComponent<BattleSceneAttributes>(&data);
    oldAttributes->EnvironmentCamera = oldScene->AddComponent<engine::Camera>();
    // Registers by a direct call, so the order of old before new does not depend on when the
    // components start.
    oldAttributes->RegisterCamera();

    engine::SceneObject* newScene = scenes.CreateObject("New");
    auto* newAttributes = newScene->AddComponent<BattleSceneAttributes>(&data);
    auto* newCamera = newScene->AddComponent<engine::Camera>();
    newAttributes->EnvironmentCamera = newCamera;
    newAttributes->RegisterCamera();

    oldScene->Destroy();
    clock.BeginFrame(0.016);
    scenes.Frame(clock);
    EXPECT_EQ(data.state.currentEnvironmentCamera, newCamera);
}

}  // namespace
}  // namespace VorlApp
