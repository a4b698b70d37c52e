/*
 * Checks that the switcher turns the current popup id in the game data into a visible view and
 * turns that view's buttons into shared game events. The first test writes the id by hand and
 * steps a lone switcher; the scene tests let the controller choose the popup from the player's
 * progress and advance everything with the frame runner. In both, the old view has to finish
 * closing before the switcher can show another.
 */
#include "ui/PopupSwitcher.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/GameEvent.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/FrameRunner.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "ui/PopupBase.h"
#include "ui/PopupController.h"
#include "ui/PopupFlowFixture.h"
#include "ui/PopupScene.h"

namespace VorlApp::testing {
namespace {

// A popup view with a "Get" and a "Close" button, noting when it is shown.
class TestPopup : public PopupBase {
public:
    // The tests raise these directly in place of a click. The popup holds them, so the raw
    // pointers handed out below stay valid as long as the popup lives.
    std::shared_ptr<Event> GetPressed = std::make_shared<Event>();
    std::shared_ptr<Event> ClosePressed = std::make_shared<Event>();
    int enables = 0;

    Event* ConfirmButtonEvent() override { return GetPressed.get(); }
    Event* CancelButtonEvent() override { return ClosePressed.get(); }

protected:
    // Calling Show here makes activation alone enough to show the popup, so ShowCount goes up
    // without a separate call from the test.
    void OnEnable() override {
        PopupBase::OnEnable();
        ++enables;
        Show();
    }
};

// Shows at once; the closing animation takes half a second and ends with its event.
std::shared_ptr<const engine::AnimatorController> PopupAnimation() {
    auto c = std::make_shared<engine::AnimatorController>("Popup");
    c->AddTrigger(PopupBase::kShowTrigger);
    c->AddTrigger(PopupBase::kConfirmTrigger);
    c->AddState("Shown", 1.0f, true);
    // At 60 frames a second this state lasts about 30 frames, which is what the scene test's lower
    // bound of 25 relies on.
    c->AddState("Closing", 0.5f).Event(1.0f, PopupBase::kConfirmDoneEvent);
    c->AddState("Closed", 1.0f, true);
    c->AddTransition("Shown", "Closing").If(PopupBase::kConfirmTrigger);
    // No trigger is needed here: the state is left once its clip has played to the end.
    c->AddTransition("Closing", "Closed").ExitTime(1.0f);
    c->AddTransition("Closed", "Shown").If(PopupBase::kShowTrigger);
    return c;
}

// Views without a scene: no animation, so they fade out as soon as they close.
TEST(PopupSwitcherViewsTest, ShowsTheViewOfTheCurrentPopupAndTurnsButtonsIntoGameEvents) {
    GameData data;
    GameEvent confirmed;
    GameEvent cancelled;
    int confirms = 0;
    int cancels = 0;
    // The counter's address is the token that identifies the handler.
    confirmed.Event.Add(Event::Action::WithToken(&confirms, [&] { ++confirms; }));
    cancelled.Event.Add(Event::Action::WithToken(&cancels, [&] { ++cancels; }));
    TestPopup levelUp;
    TestPopup prestige;
    // Declared after the views and the events, so it is destroyed before the objects it points to.
    PopupSwitcher switcher(&data);
    switcher.Confirmed = &confirmed;
    switcher.Cancel = &cancelled;
    switcher.SetView(UI::PopupID::PlayerLvl, &levelUp);
    switcher.SetView(UI::PopupID::Prestige, &prestige);
    switcher.Step();
    EXPECT_FALSE(levelUp.IsEnabled()) << "views start hidden";
    // No view was registered for either id, so the lookup gives null.
    EXPECT_EQ(switcher.ViewFor(UI::PopupID::None), nullptr);
    EXPECT_EQ(switcher.ViewFor(UI::PopupID::FirstStart), nullptr);

    data.ui.currentPopUp = UI::PopupID::PlayerLvl;
    switcher.Step();
    EXPECT_EQ(switcher.GetPopupState(), PopupSwitcher::PopupState::PopupVisible);
    EXPECT_TRUE(levelUp.IsEnabled());
    EXPECT_EQ(levelUp.ShowCount(), 1);
    levelUp.GetPressed->Raise();
    levelUp.ClosePressed->Raise();
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(cancels, 1);

    // The prestige view confirms through the popup data's event (with its head-start flag).
    prestige.GetPressed->Raise();
    // The prestige view's own button is not passed on, so the count stays at 1.
    EXPECT_EQ(confirms, 1);
    data.ui.prestigePopupUIData.ExecutePrestige->Raise(true);
    EXPECT_EQ(confirms, 2);

    // Clearing the id only asks for the close. One step starts the fade-out and a second one ends
    // it in Idle with the view disabled.
    data.ui.currentPopUp = UI::PopupID::None;
    switcher.Step();  // closes: no animation, faded out at once
    EXPECT_EQ(switcher.GetPopupState(), PopupSwitcher::PopupState::FadingOut);
    switcher.Step();
    EXPECT_EQ(switcher.GetPopupState(), PopupSwitcher::PopupState::Idle);
    EXPECT_FALSE(levelUp.IsEnabled());

    // A popup without a view stays unseen: the switcher waits in Idle.
    data.ui.currentPopUp = UI::PopupID::GameOver;
    switcher.Step();
    EXPECT_EQ(switcher.GetPopupState(), PopupSwitcher::PopupState::Idle);
}

// The popup flow as the main scene builds it, with animated views, on a 60 fps fixed step.
class PopupSceneTest : public PopupFlowFixture {
protected:
    engine::FrameRunner runner{1.0f / 60.0f};
    // Filled by the scene's build function, so its pointers are null until the scene has loaded.
    PopupScene::Parts parts;
    TestPopup* newCard = nullptr;
    TestPopup* levelUp = nullptr;

    void SetUp() override {
        PopupFlowFixture::SetUp();
        engine::SceneManager& scenes = runner.Scenes();
        // The function runs when the scene loads, not here. The views need the built parts, as
        // they are created under parts.object and registered with parts.switcher.
        scenes.Registry().Register("Main", [this](engine::Scene& scene) {
            parts = PopupScene::Build(scene, &data, &runner.Wall());
            newCard = AddView(scene, "NewCardDiscoveredPopup");
            levelUp = AddView(scene, "LevelUpPopup");
            parts.switcher->SetView(UI::PopupID::JellyLvl, newCard);
            parts.switcher->SetView(UI::PopupID::PlayerLvl, levelUp);
        });
        ASSERT_NE(scenes.LoadSceneAsync("Main"), nullptr);
        // The load is asynchronous, so the parts are checked only after a frame has run.
        runner.Step();
        ASSERT_NE(parts.controller, nullptr);
    }

    TestPopup* AddView(engine::Scene& scene, const std::string& name) {
        engine::SceneObject* object = scene.CreateObject(name, parts.object);
        // Added before the popup, so the animator is already on the object when the popup
        // component is created.
        object->AddComponent<engine::Animator>(PopupAnimation());
        return object->AddComponent<TestPopup>();
    }

    // Frames until `done`, at most 120; -1 when it never holds.
    template <typename Done>
    int FramesUntil(Done done) {
        // Each pass steps before it asks, so a condition that already holds still costs one frame
        // and success is at least 1.
        for (int frame = 1; frame <= 120; ++frame) {
            runner.Step();
            if (done()) {
                return frame;
            }
        }
        return -1;
    }
};

TEST_F(PopupSceneTest, TheNextPopupShowsOnlyAfterThePreviousHasFadedOut) {
    // Both a new Jelly and a new player level are now waiting to be announced; the Jelly's popup
    // comes first.
    SetJellies({2});
    data.player.progression.level = 2;
    ASSERT_GT(FramesUntil([&] { return newCard->Owner()->ActiveSelf(); }), 0);
    EXPECT_EQ(Current(), PopupID::JellyLvl);
    EXPECT_EQ(newCard->ShowCount(), 1);
    EXPECT_FALSE(levelUp->Owner()->ActiveSelf());

    newCard->ClosePressed->Raise();  // "Get": the plain reward
    runner.Step();
    EXPECT_EQ(data.player.progression.maxSeenJellyLevel, 2);
    EXPECT_EQ(data.player.currencies.gold, VorlLib::BigInt(800));
    // The controller has already chosen the level-up popup; its view waits for the fade-out.
    runner.Step();
    EXPECT_EQ(Current(), PopupID::PlayerLvl);
    EXPECT_EQ(parts.switcher->GetPopupState(), PopupSwitcher::PopupState::FadingOut);
    EXPECT_FALSE(levelUp->Owner()->ActiveSelf());
    EXPECT_TRUE(newCard->Owner()->ActiveSelf()) << "still playing its closing animation";

    // Two frames have run since the button was pressed, so about 28 of the 30 are left; 25 leaves
    // some slack.
    const int frames = FramesUntil([&] { return levelUp->Owner()->ActiveSelf(); });
    EXPECT_GE(frames, 25) << "half a second of closing animation first";
    EXPECT_FALSE(newCard->Owner()->ActiveSelf());
    levelUp->GetPressed->Raise();
    runner.Step();
    EXPECT_EQ(data.player.progression.maxSeenPlayerLevel, 2);
    EXPECT_EQ(data.player.currencies.gems, VorlLib::BigInt(5));
}

TEST_F(PopupSceneTest, TheSceneJoinsControllerAndSwitcherByTheSharedEvents) {
    // Compares addresses: controller and switcher must hold the very same event objects, or a
    // button press would never reach the controller.
    EXPECT_EQ(parts.controller->PopupConfirm, &PopupScene::ConfirmEvent());
    EXPECT_EQ(parts.controller->PopupCancel, &PopupScene::CancelEvent());
    EXPECT_EQ(parts.switcher->Confirmed, parts.controller->PopupConfirm);
    EXPECT_EQ(parts.switcher->Cancel, parts.controller->PopupCancel);
    EXPECT_FALSE(parts.adManager->AdIsReady(AdManager::AdID::OfflineTimeReward))
        << "the desktop has no videos";
}

}  // namespace
}  // namespace VorlApp::testing
