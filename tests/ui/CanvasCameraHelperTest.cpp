/*
 * Loads a late scene and checks that its helper hands the published UI camera to its canvases only
 * once the application is ready, while objects marked for hiding switch off as the scene starts.
 */
#include "ui/CanvasCameraHelper.h"

#include <gtest/gtest.h>

#include "core/GameData.h"
#include "engine/FrameRunner.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "presentation/Camera.h"
#include "ui/AutoHide.h"
#include "ui/AutoHideInMaster.h"

namespace VorlApp {
namespace {

// A scene loaded after the main one: its canvases take the UI camera the main scene published,
// once the application is ready; its authoring-only objects switch themselves off as it starts.
TEST(CanvasCameraHelper, CanvasesTakeTheUICameraOnceTheApplicationIsReady) {
    GameData data;
    engine::Camera uiCamera;
    data.ui.uiCamera = &uiCamera;
    engine::ui::Canvas first("First");
    engine::ui::Canvas second("Second");
    // Declared after the data, camera and canvases, so the runner and its scene are destroyed
    // before the things the helper points to.
    engine::FrameRunner runner{1.0f / 60.0f};
    CanvasCameraHelper* helper = nullptr;
    engine::SceneObject* guide = nullptr;
    engine::SceneObject* masterGuide = nullptr;
    engine::SceneObject* kept = nullptr;
    runner.Scenes().Registry().Register("Late", [&](engine::Scene& scene) {
        engine::SceneObject* root = scene.CreateObject("Root");
        helper = root->AddComponent<CanvasCameraHelper>(&data);
        // The empty entry in the middle has to be skipped; the second canvas getting its camera
        // proves the helper went on past it.
        helper->Canvases = {&first, nullptr, &second};
        guide = scene.CreateObject("Guide", root);
        guide->AddComponent<AutoHide>();
        masterGuide = scene.CreateObject("MasterGuide", root);
        masterGuide->AddComponent<AutoHideInMaster>();
        kept = scene.CreateObject("Kept", root);
    });
    ASSERT_NE(runner.Scenes().LoadSceneAsync("Late"), nullptr);
    runner.Step();
    ASSERT_NE(helper, nullptr);
    EXPECT_FALSE(guide->ActiveSelf());
    EXPECT_FALSE(masterGuide->ActiveSelf());
    // The plain object is the control: hiding must not spread to its siblings.
    EXPECT_TRUE(kept->ActiveSelf());

    // The camera is already published here, so only the ready flag holds the helper back.
    runner.Run(3);
    EXPECT_EQ(first.worldCamera, nullptr) << "the application is not ready yet";
    data.state.appIsReady = true;
    runner.Step();
    EXPECT_EQ(first.worldCamera, &uiCamera);
    EXPECT_EQ(second.worldCamera, &uiCamera);
    EXPECT_TRUE(helper->IsDone());
}

}  // namespace
}  // namespace VorlApp
