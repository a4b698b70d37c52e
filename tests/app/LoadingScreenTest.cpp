/*
 * Runs the built loading-screen scene frame by frame and checks how each cover answers its record
 * in GameData. A test sets `shouldBeVisible`, steps the runner, and then reads back
 * `screenIsCovered`, the animator and the canvas. SetUp must register the builders before loading
 * the scene, and step once before the objects are looked up. With the fixed step, the length of
 * the animation can be checked as an exact number of frames.
 */
#include "app/LoadingScreen.h"

#include <gtest/gtest.h>

#include "core/GameData.h"
#include "engine/Animator.h"
#include "engine/FrameRunner.h"
#include "game/SceneBuilders.h"

namespace {

using VorlApp::LoadingScreen;

// The loading-screen scene as the game builds it, on a 60 fps fixed step.
struct LoadingScreenTest : ::testing::Test {
    // Declared before the runner so that it is destroyed after it: the scene builders are given
    // its address.
    VorlApp::GameData data;
    engine::FrameRunner runner{1.0f / 60.0f};

    void SetUp() override {
        VorlApp::SceneBuilders::Register(runner.Scenes().Registry(), &data);
        ASSERT_NE(runner.Scenes().LoadSceneAsync("UILoadingScreen"), nullptr);
        // The load is asynchronous, so a frame is run before the scene is searched.
        runner.Step();
        ASSERT_NE(Cover("LoadingScreen"), nullptr);
    }

    engine::SceneObject* Cover(const std::string& name) {
        engine::Scene* scene = runner.Scenes().GetSceneByName("UILoadingScreen");
        return scene == nullptr ? nullptr : scene->FindObject(name);
    }
    bool CanvasShown(const std::string& name) {
        // Needs the cover and its Canvas child to exist. It reads the canvas's own flag, not
        // whether its parents are active.
        return Cover(name)->FindChild("Canvas")->ActiveSelf();
    }
    // Frames stepped until `done` holds, at most 120.
    template <typename Done>
    int FramesUntil(Done done) {
        // Steps before it tests, so a condition that already holds gives 1, not 0. The -1 after
        // 120 frames matches no expected count and fails the comparison.
        for (int frame = 1; frame <= 120; ++frame) {
            runner.Step();
            if (done()) {
                return frame;
            }
        }
        return -1;
    }
};

TEST_F(LoadingScreenTest, CoversAfterItsAnimationAndGoesAfterTheRequestEnds) {
    VorlApp::UI::LoadingScreen& cover = *data.ui.loadingScreen;
    runner.Run(3);
    EXPECT_FALSE(CanvasShown("LoadingScreen"));
    EXPECT_FALSE(cover.screenIsCovered);

    cover.shouldBeVisible = true;
    // This step is the first of the animation's 15 frames (0.25 * 60), which is why 14 are left to
    // count below.
    runner.Step();
    EXPECT_TRUE(CanvasShown("LoadingScreen")) << "shown in the first frame it is wanted";
    auto* animator = Cover("LoadingScreen")->GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->GetBool("IsLoading"));
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "Cover");
    // 0.25 s of animation: the frame that completes it is the 15th.
    EXPECT_EQ(FramesUntil([&] { return cover.screenIsCovered; }), 14);

    cover.shouldBeVisible = false;
    runner.Step();
    EXPECT_FALSE(animator->GetBool("IsLoading"));
    EXPECT_TRUE(CanvasShown("LoadingScreen")) << "still covering while it goes";
    // The step above was again the first of 15, so uncovering takes as long as covering did.
    EXPECT_EQ(FramesUntil([&] { return !cover.screenIsCovered; }), 14);
    // The canvas is checked one frame after `screenIsCovered` drops, not in the same frame.
    runner.Step();
    EXPECT_FALSE(CanvasShown("LoadingScreen"));
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "Hidden");
}

TEST_F(LoadingScreenTest, EachCoverFollowsItsOwnRecord) {
    auto* full = Cover("LoadingScreen")->GetComponent<LoadingScreen>();
    auto* small = Cover("SmallLoadingScreen")->GetComponent<LoadingScreen>();
    EXPECT_FALSE(full->IsBattleScreen);
    EXPECT_TRUE(small->IsBattleScreen);
    // Compares pointers: each cover must be bound to the very record in GameData, not to an equal
    // copy.
    EXPECT_EQ(full->Binding(), data.ui.loadingScreen);
    EXPECT_EQ(small->Binding(), data.ui.smallLoadingScreen);

    data.ui.smallLoadingScreen->shouldBeVisible = true;
    // 20 frames are a third of a second, enough for the 0.25 s animation to finish.
    runner.Run(20);
    EXPECT_TRUE(data.ui.smallLoadingScreen->screenIsCovered);
    EXPECT_FALSE(data.ui.loadingScreen->screenIsCovered);
    EXPECT_TRUE(CanvasShown("SmallLoadingScreen"));
    EXPECT_FALSE(CanvasShown("LoadingScreen"));
}

// The battle's time scale stands still during a prestige; the cover does not.
TEST_F(LoadingScreenTest, PlaysInRealTimeWhileTheGameStandsStill) {
    // At scale 0 scaled time does not advance, so the cover can finish within 20 frames only by
    // running on unscaled time.
    runner.Clock().SetTimeScale(0.0f);
    data.ui.loadingScreen->shouldBeVisible = true;
    runner.Run(20);
    EXPECT_TRUE(data.ui.loadingScreen->screenIsCovered);
}

}  // namespace
