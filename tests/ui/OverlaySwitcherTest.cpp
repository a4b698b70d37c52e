/*
 * Drives the overlay scene and the UI root on a fixed 60 fps step, without the rest of the game.
 * The fixtures register a small scene that wires a component to plain game data and events, then
 * load it and step until it exists. The tests act as the other side: they raise events or write
 * the shared data, step the runner and read what the component changed. Both components need
 * appIsReady before they take part, so a test sets it before it expects a reaction.
 */
#include "ui/OverlaySwitcher.h"

#include <gtest/gtest.h>

#include "app/GameEvent.h"
#include "balancing/TutorialBalancing.h"
#include "core/GameData.h"
#include "engine/Animator.h"
#include "engine/FrameRunner.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "presentation/Camera.h"
#include "ui/LoadingCoverView.h"
#include "ui/UIController.h"

namespace VorlApp {
namespace {

// The overlay scene as the game builds it, on a 60 fps fixed step.
class OverlaySwitcherTest : public ::testing::Test {
protected:
    GameData data;
    GameEvent stop;
    GameEvent finished;
    // Last, so its scenes go before the records and event assets they refer to.
    engine::FrameRunner runner{1.0f / 60.0f};
    // These three are filled in by the scene's builder and point to objects the scene owns, so
    // they hold only as long as the runner does.
    OverlaySwitcher* switcher = nullptr;
    engine::SceneObject* transition = nullptr;
    engine::SceneObject* zapOverlay = nullptr;

    void SetUp() override {
        runner.Scenes().Registry().Register("UIOverlay", [this](engine::Scene& scene) {
            engine::SceneObject* root = scene.CreateObject("Overlay");
            transition = scene.CreateObject("PrestigeTransition", root);
            auto* animator = transition->AddComponent<engine::Animator>(
                OverlaySwitcher::PrestigeTransitionAnimation());
            // On unscaled time the length of the transition does not depend on the game's time
            // scale.
            animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
            zapOverlay = scene.CreateObject("ZapOverlay", root);
            switcher = root->AddComponent<OverlaySwitcher>(&data);
            switcher->StopPrestigeAnimation = &stop;
            switcher->FinishedPrestigeAnimation = &finished;
            switcher->PrestigeTransition = transition;
            switcher->PrestigeAnimator = animator;
            switcher->ZapOverlay = zapOverlay;
        });
        ASSERT_NE(runner.Scenes().LoadSceneAsync("UIOverlay"), nullptr);
        // The load is asynchronous, so the pointers are checked after a step and not directly
        // after the request.
        runner.Step();
        ASSERT_NE(switcher, nullptr);
    }

    // Frames until `done`, at most 240; -1 when it never holds.
    template <typename Done>
    int FramesUntil(Done done) {
        // The limit of 240 frames is 4 s, well above the 0.6 s a cover or a reveal takes, so -1
        // means that the state is not coming and not that it is late.
        for (int frame = 1; frame <= 240; ++frame) {
            runner.Step();
            if (done()) {
                return frame;
            }
        }
        return -1;
    }
};

TEST_F(OverlaySwitcherTest, WaitsForTheApplicationBeforeItTakesPart) {
    runner.Step();
    EXPECT_FALSE(switcher->IsStarted());
    // This request arrives before the start and must leave no trace: once the application is
    // ready, the transition is hidden and does not play.
    data.ui.ExecutePrestige->Raise(false);
    runner.Step();
    EXPECT_TRUE(transition->ActiveSelf()) << "untouched before the start";
    data.state.appIsReady = true;
    runner.Step();
    EXPECT_TRUE(switcher->IsStarted());
    EXPECT_FALSE(transition->ActiveSelf()) << "the transition is hidden until a prestige";
}

// The whole prestige: in, hold while the run resets, out once the battle is rebuilt.
TEST_F(OverlaySwitcherTest, PrestigeTransitionCoversHoldsAndRevealsOnTheBattlesWord) {
    data.state.appIsReady = true;
    runner.Step();
    data.ui.ExecutePrestige->Raise(true);
    runner.Step();
    EXPECT_TRUE(transition->ActiveSelf());
    EXPECT_FALSE(data.ui.prestigeLoadingScreenIsActive);

    const int covered = FramesUntil([&] { return data.ui.prestigeLoadingScreenIsActive; });
    // 0.6 s at 60 fps.
    EXPECT_NEAR(covered, 36, 2);
    // The battle flow takes its word and resets; the transition holds however long that takes.
    data.ui.prestigeLoadingScreenIsActive = false;
    // Here -1 is the wanted result: the transition is still up after 240 frames, because
    // PrestigeFinished has not been raised.
    EXPECT_EQ(FramesUntil([&] { return !transition->ActiveSelf(); }), -1);
    EXPECT_TRUE(transition->ActiveSelf());
    EXPECT_FALSE(data.ui.prestigeLoadingScreenIsActive) << "covered only once";

    data.ui.PrestigeFinished->Raise();
    const int revealed = FramesUntil([&] { return !transition->ActiveSelf(); });
    EXPECT_NEAR(revealed, 36, 2);

    // A second prestige plays the whole transition again.
    data.ui.ExecutePrestige->Raise(false);
    // The centre is 37 and not 36 because no step runs between the raise and the count. The first
    // counted frame is the one that takes the request, which the first prestige spent before
    // counting began.
    EXPECT_NEAR(FramesUntil([&] { return data.ui.prestigeLoadingScreenIsActive; }), 37, 2);
}

// What the player sees of it: the cover comes in, stays while the run resets, and goes.
TEST_F(OverlaySwitcherTest, PrestigeCoverageFollowsTheTransition) {
    data.state.appIsReady = true;
    runner.Step();
    EXPECT_EQ(LoadingCoverView::PrestigeCoverage(runner.Scenes()), 0.0f);
    data.ui.ExecutePrestige->Raise(false);
    runner.Step();
    runner.Step();
    // Two frames are about 0.03 s of a 0.6 s cover, so the coverage has begun but is far below
    // half.
    const float early = LoadingCoverView::PrestigeCoverage(runner.Scenes());
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.5f);
    FramesUntil([&] { return data.ui.prestigeLoadingScreenIsActive; });
    // Half a second of holding, during which the coverage may not dip.
    for (int frame = 0; frame < 30; ++frame) {
        runner.Step();
        EXPECT_NEAR(LoadingCoverView::PrestigeCoverage(runner.Scenes()), 1.0f, 1e-3f);
    }
    data.ui.PrestigeFinished->Raise();
    FramesUntil([&] { return !transition->ActiveSelf(); });
    EXPECT_EQ(LoadingCoverView::PrestigeCoverage(runner.Scenes()), 0.0f);
}

TEST_F(OverlaySwitcherTest, ZapOverlayFollowsTheTutorial) {
    data.state.appIsReady = true;
    data.state.tutorialData.zapOverlayActive = false;
    runner.Step();
    EXPECT_FALSE(zapOverlay->ActiveSelf());
    data.state.tutorialData.zapOverlayActive = true;
    runner.Step();
    EXPECT_TRUE(zapOverlay->ActiveSelf());
}

// The advisor's camera films into the coarse texture at the lowest level and the fine one at
// the middle levels; at the highest it keeps what it had.
TEST_F(OverlaySwitcherTest, TheAdvisorsTextureFollowsTheQualityAndStaysAtUltra) {
    using Quality = State::QualitySettings::Quality;
    engine::Camera camera;
    engine::RawImage image;
    switcher->AdvisorCamera = &camera;
    switcher->AdvisorImage = &image;
    data.state.appIsReady = true;
    // Ultra comes first, while nothing has been chosen yet, so there is no texture to keep and
    // both stay empty.
    data.state.qualitySettings.qualityOverride = Quality::Ultra;
    runner.Step();
    EXPECT_EQ(camera.TargetTexture, "");
    EXPECT_EQ(image.texture, nullptr);
    struct Case {
        Quality quality;
        const char* texture;
    };
    // The order of the cases matters. Ultra is met once after Low and once after High and must
    // show the texture of the level before it, first 512 and then 1024.
    for (const Case c : {Case{Quality::Low, "AdvisorRenderTexture512"},
                         Case{Quality::Ultra, "AdvisorRenderTexture512"},
                         Case{Quality::Middle, "AdvisorRenderTexture1024"},
                         Case{Quality::High, "AdvisorRenderTexture1024"},
                         Case{Quality::Ultra, "AdvisorRenderTexture1024"},
                         Case{Quality::Low, "AdvisorRenderTexture512"}}) {
        data.state.qualitySettings.qualityOverride = c.quality;
        runner.Step();
        EXPECT_EQ(camera.TargetTexture, c.texture) << static_cast<int>(c.quality);
        ASSERT_NE(image.texture, nullptr);
        EXPECT_EQ(image.texture->name, c.texture);
    }
    // The camera and the image are locals of this test, while the switcher lives on in the
    // fixture. The pointers are cleared before their targets go.
    switcher->AdvisorCamera = nullptr;
    switcher->AdvisorImage = nullptr;
}

TEST_F(OverlaySwitcherTest, TheAdvisorsCameraRunsOnlyWhileItSpeaksAndNoBenchmarkRuns) {
    engine::SceneObject* cameraObject = transition->GetScene()->CreateObject("AdvisorCamera");
    switcher->AdvisorCamera = cameraObject->AddComponent<engine::Camera>();
    data.state.appIsReady = true;
    // One default clause is enough, since the cases differ in whether a sentence is set and not in
    // what it says.
    const std::vector<TutorialMonologue::Clause> sentence(1);
    struct Case {
        bool speaks;
        bool benchmark;
        bool filmed;
    };
    // The last case repeats the second, to show that the camera comes back after a benchmark and a
    // silence.
    for (const Case c :
         {Case{false, false, false}, Case{true, false, true}, Case{true, true, false},
          Case{false, true, false}, Case{true, false, true}}) {
        data.state.tutorialData.tutorialSentence = c.speaks ? &sentence : nullptr;
        data.state.qualitySettings.isCalibrationRunning = c.benchmark;
        runner.Step();
        EXPECT_EQ(cameraObject->ActiveSelf(), c.filmed) << c.speaks << c.benchmark;
    }
    // The sentence is a local too, and the game data outlives it.
    data.state.tutorialData.tutorialSentence = nullptr;
}

// The UI root on its own object (no application: scene requests are ignored).
class UIControllerTest : public ::testing::Test {
protected:
    GameData data;
    GameEvent toggleSound;
    GameEvent toggleMusic;
    GameEvent resume;
    GameEvent clear;
    GameEvent adBoost;
    engine::FrameRunner runner{1.0f / 60.0f};
    UIController* controller = nullptr;

    void SetUp() override {
        runner.Scenes().Registry().Register("Main", [this](engine::Scene& scene) {
            engine::SceneObject* root = scene.CreateObject("UIRoot");
            controller = root->AddComponent<UIController>(&data);
            controller->ToggleSound = &toggleSound;
            controller->ToggleMusic = &toggleMusic;
            controller->ResumeSavedBattle = &resume;
            controller->ClearSavedBattle = &clear;
            controller->AdBoost = &adBoost;
        });
        ASSERT_NE(runner.Scenes().LoadSceneAsync("Main"), nullptr);
        // Set before the two steps, in which the controller is expected to start. The tests rely
        // on a started controller.
        data.state.appIsReady = true;
        runner.Step();
        runner.Step();
        ASSERT_TRUE(controller != nullptr && controller->IsStarted());
    }
};

TEST_F(UIControllerTest, PageChangesApplyOnTheNextFrameAndRepeatingOneChangesNothing) {
    data.ui.OnPageChanged->Raise(ButtonBarPage::Talents);
    // The raise by itself leaves the page alone; the change is applied in the controller's next
    // frame.
    EXPECT_EQ(data.ui.buttonBar.currentPage, ButtonBarPage::Battle);
    runner.Step();
    EXPECT_EQ(data.ui.buttonBar.currentPage, ButtonBarPage::Talents);
    data.ui.OnPageChanged->Raise(ButtonBarPage::Talents);
    runner.Step();
    EXPECT_EQ(data.ui.buttonBar.currentPage, ButtonBarPage::Talents);
}

TEST_F(UIControllerTest, FirstBoltsUnlockTheTalentsPageOnTheNextFrame) {
    // A frame without Bolts first, so the unlock can be put down to the Bolts and not to the
    // passing of time.
    runner.Step();
    EXPECT_FALSE(data.player.HasFeature(Player::UnlockedFeatures::Talents));
    data.player.currencies.bolts = VorlLib::BigInt(15);
    runner.Step();
    EXPECT_TRUE(data.player.HasFeature(Player::UnlockedFeatures::Talents));
}

TEST_F(UIControllerTest, SettingsButtonsFlipSoundAndMusic) {
    const bool sound = data.player.enableSound;
    const bool music = data.player.enableMusic;
    // No step follows the raise: the setting flips within the call, unlike the page change.
    toggleSound.Raise();
    EXPECT_EQ(data.player.enableSound, !sound);
    EXPECT_EQ(data.player.enableMusic, music);
    toggleMusic.Raise();
    toggleMusic.Raise();
    EXPECT_EQ(data.player.enableMusic, music);
}

}  // namespace
}  // namespace VorlApp
