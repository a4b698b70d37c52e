/*
 * Tests a switcher reached through static functions that makes one child camera live at a time.
 * Its names are empty before a switcher exists and again once the scene holding it is destroyed.
 */
#include "presentation/CameraSwitcher.h"

#include <gtest/gtest.h>

#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace VorlApp {
namespace {

TEST(CameraSwitcherTest, TheToggleCyclesThroughTheChildrenFromTheLastActiveOne) {
    EXPECT_EQ(CameraSwitcher::ActiveCameraName(), "");
    EXPECT_EQ(CameraSwitcher::ToggleCamera(), "");
    {
        engine::SceneManager scenes;
        engine::SceneObject* root = scenes.CreateObject("Cameras");
        engine::SceneObject* a = root->CreateChild("FightCam");
        engine::SceneObject* b = root->CreateChild("WideCam");
        engine::SceneObject* c = root->CreateChild("BossCam");
        // FightCam is left as created and BossCam is switched on, so more than one child can be
        // active when the component starts; the later one wins.
        b->SetActive(false);
        c->SetActive(true);
        root->AddComponent<CameraSwitcher>();
        // The last active child is the live one.
        EXPECT_EQ(CameraSwitcher::ActiveCameraName(), "BossCam");
        // Starting from BossCam, the last child, the first toggle wraps round to FightCam.
        const char* expected[] = {"FightCam", "WideCam", "BossCam", "FightCam"};
        for (const char* name : expected) {
            EXPECT_EQ(CameraSwitcher::ToggleCamera(), name);
            EXPECT_EQ(CameraSwitcher::ActiveCameraName(), name);
        }
        EXPECT_TRUE(a->ActiveSelf());
        EXPECT_FALSE(b->ActiveSelf());
        EXPECT_FALSE(c->ActiveSelf());
        // A refresh keeps the current camera and does not advance the cycle.
        CameraSwitcher::RefreshActiveCamera();
        EXPECT_TRUE(a->ActiveSelf());
    }
    // The switcher went with its scene.
    EXPECT_EQ(CameraSwitcher::ActiveCameraName(), "");
}

}  // namespace
}  // namespace VorlApp
