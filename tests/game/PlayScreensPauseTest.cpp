#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameEvent.h"
#include "battle/HeadlessBattle.h"
#include "engine/Animator.h"
#include "engine/DrawList.h"
#include "engine/FrameClock.h"
#include "engine/ui/Button.h"
#include "game/PlayScreens.h"
#include "game/SceneBuilders.h"
#include "ui/BattleScreen.h"
#include "ui/PageScreen.h"
#include "ui/PauseScreen.h"

namespace {

using VorlApp::PauseScreen;
using VorlApp::PlayScreens;

constexpr engine::ui::Vec2 kScreen = {540.0f, 960.0f};

// The running battle of a whole game, with the screens the desktop game puts on it and the
// pointer going through them.
struct PlayScreensPause : battle_test::HeadlessBattle {
    std::unique_ptr<PlayScreens> screens;

    void StartScreens() {
        Start();
        screens = std::make_unique<PlayScreens>(*game);
        Frame();
        Frame();
    }

    // One frame as the window has it: a step, the screens dressed and drawn.
    void Frame() {
        game->Step();
        screens->Dress();
        engine::DrawList list;
        screens->Draw(list, kScreen, 0.0f);
    }

    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            Frame();
        }
        return done();
    }

    // A click of the mouse in the middle of a node of `canvas`.
    void Click(engine::ui::Canvas& canvas, const engine::ui::Node& node) {
        canvas.Layout();
        const engine::ui::Vec2 at = node.WorldRect().Center() * canvas.Scale();
        screens->PointerDown(0, at);
        screens->PointerUp(0, at);
    }

    PauseScreen* OpenPause() {
        VorlApp::BattleScreen* battle = screens->Battle();
        EXPECT_NE(battle, nullptr);
        if (battle == nullptr || battle->PauseButton() == nullptr) {
            return nullptr;
        }
        EXPECT_TRUE(battle->PauseButton()->ActiveInHierarchy());
        Click(battle->Canvas(), *battle->PauseButton());
        Frame();
        EXPECT_EQ(Controller()->GetState(), ControllerState::PauseBattle);
        EXPECT_TRUE(FramesUntil(
            [&] { return screens->Pause() != nullptr && screens->Pause()->Visibility() >= 1.0f; }));
        return screens->Pause();
    }

    std::string PauseState() {
        PauseScreen* pause = screens->Pause();
        return pause != nullptr && pause->GetAnimator() != nullptr
                   ? std::string(pause->GetAnimator()->GetCurrentStateInfo().name)
                   : std::string("(none)");
    }
};

TEST_F(PlayScreensPause, ThePauseButtonOpensThePauseScreenAndTheFightHoldsStill) {
    StartScreens();
    PauseScreen* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(PauseState(), PauseScreen::kPausedState);
    EXPECT_TRUE(pause->GetAnimator()->GetBool(PauseScreen::kIsPausedParameter));
    EXPECT_FALSE(pause->QuitQuestionShown());
    // Nothing of the battle moves behind the screen: the scaled time stands still.
    engine::FrameClock& clock = game->Runner().Clock();
    const double before = clock.Time();
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_EQ(clock.TimeScale(), 0.0f);
    EXPECT_EQ(clock.Time(), before);
    EXPECT_EQ(Controller()->GetState(), ControllerState::PauseBattle);
    // The pause button has gone with the running fight; a second pause asks nothing.
    EXPECT_FALSE(screens->Battle()->PauseButton()->ActiveInHierarchy());
}

// Resume, quit (asked and confirmed), and the back key, each through the screen's buttons:
// the screen's animation plays out and its event reaches the battle flow.
TEST_F(PlayScreensPause, ResumeAndConfirmedQuitRaiseTheirEventsAndTheBattleFlowFollows) {
    enum class Step { Resume, Quit, Confirm, Cancel, Back };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        ControllerState outcome;
    };
    const Case cases[] = {
        {"resume", {Step::Resume}, ControllerState::RunBattle},
        {"quit cancelled, then resume",
         {Step::Quit, Step::Cancel, Step::Resume},
         ControllerState::RunBattle},
        {"quit confirmed", {Step::Quit, Step::Confirm}, ControllerState::WaitForShutdown},
        {"back closes the question, back resumes",
         {Step::Quit, Step::Back, Step::Back},
         ControllerState::RunBattle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartScreens();
        PauseScreen* pause = OpenPause();
        ASSERT_NE(pause, nullptr);
        int resumes = 0;
        int ends = 0;
        const auto onResume = VorlApp::Event::Action::WithToken(&resumes, [&] { ++resumes; });
        const auto onEnd = VorlApp::Event::Action::WithToken(&ends, [&] { ++ends; });
        // The event assets outlive the game; the counters leave them with the case.
        VorlApp::Event& resumeEvent = Controller()->ContinueBattleEvent->Event;
        VorlApp::Event& endEvent = Controller()->EndBattleEvent->Event;
        resumeEvent.Add(onResume);
        endEvent.Add(onEnd);
        for (Step step : c.steps) {
            switch (step) {
                case Step::Resume:
                    Click(pause->Canvas(), *pause->ResumeButton());
                    break;
                case Step::Quit:
                    Click(pause->Canvas(), *pause->QuitButton());
                    break;
                case Step::Confirm:
                    Click(pause->Canvas(), *pause->ConfirmButton());
                    break;
                case Step::Cancel:
                    Click(pause->Canvas(), *pause->CancelButton());
                    break;
                case Step::Back:
                    screens->Back();
                    break;
            }
            Frame();
            Frame();
            if (step == Step::Quit) {
                EXPECT_TRUE(pause->GetAnimator()->GetBool(PauseScreen::kShowQuitPopupParameter));
                EXPECT_TRUE(pause->QuitQuestionShown());
                // The battle is still paused while the player decides.
                EXPECT_EQ(Controller()->GetState(), ControllerState::PauseBattle);
            } else if (step == Step::Cancel) {
                EXPECT_FALSE(pause->QuitQuestionShown());
                EXPECT_EQ(Controller()->GetState(), ControllerState::PauseBattle);
            }
        }
        const bool quits = c.outcome == ControllerState::WaitForShutdown;
        ASSERT_TRUE(RunUntilState(c.outcome, 600)) << "pause screen in " << PauseState();
        EXPECT_EQ(resumes, quits ? 0 : 1);
        EXPECT_EQ(ends, quits ? 1 : 0);
        if (!quits) {
            // The battle closed the pause scene and the fight eases back in.
            ASSERT_TRUE(FramesUntil([&] { return screens->Pause() == nullptr; }));
            EXPECT_FALSE(game->App().IsSceneLoaded(VorlApp::SceneBuilders::kPauseSceneName));
            ASSERT_TRUE(FramesUntil([&] { return game->Runner().Clock().TimeScale() > 0.0f; }));
        }
        resumeEvent.Remove(onResume);
        endEvent.Remove(onEnd);
        screens.reset();
        game.reset();
    }
}

// The back key (Escape in the window) pauses the running battle like the button does.
TEST_F(PlayScreensPause, TheBackKeyPausesTheRunningBattle) {
    StartScreens();
    screens->Back();
    Frame();
    EXPECT_EQ(Controller()->GetState(), ControllerState::PauseBattle);
    ASSERT_TRUE(FramesUntil([&] { return screens->Pause() != nullptr; }));
}

// The mouse wheel scrolls the talents list under the pointer, a notch at a time, within the
// list's length; over what does not scroll it does nothing.
TEST_F(PlayScreensPause, TheWheelScrollsTheTalentListUnderThePointer) {
    StartScreens();
    // Every talent listed, so the list is taller than the page.
    for (const auto& entry : Data().Talents->Talents) {
        PlayerData().battle.stage.CountStageVictory(entry.RequiredStage);
    }
    UiData().OnPageChanged->Raise(VorlApp::ButtonBarPage::Talents);
    Frame();
    Frame();
    engine::SceneManager& scenes = game->Runner().Scenes();
    engine::Scene* main = scenes.GetSceneByName(VorlApp::Application::s_mainSceneName);
    ASSERT_NE(main, nullptr);
    auto* pages = main->FindObject("PageScreen")->GetComponent<VorlApp::PageScreen>();
    ASSERT_NE(pages, nullptr);
    VorlApp::UITalentsPage& talents = pages->Talents();
    pages->Canvas().Layout();
    ASSERT_GT(talents.MaxScroll(), 2.0f * engine::ui::EventSystem::kScrollUnitsPerNotch);
    const float scale = pages->Canvas().Scale();
    const engine::ui::Vec2 onList = talents.List()->WorldRect().Center() * scale;

    struct Turn {
        float notches;
        float offset;
    };
    const float step = engine::ui::EventSystem::kScrollUnitsPerNotch;
    for (const Turn t : {Turn{-1.0f, step}, Turn{-2.0f, 3.0f * step}, Turn{1.0f, 2.0f * step},
                         Turn{50.0f, 0.0f}, Turn{-1000.0f, talents.MaxScroll()}}) {
        SCOPED_TRACE(t.notches);
        screens->Scroll(0, onList, {0.0f, t.notches});
        EXPECT_NEAR(talents.ScrollOffset(), t.offset, 0.01f);
    }
    // Over the battle above the page, the wheel finds nothing to scroll.
    const float before = talents.ScrollOffset();
    EXPECT_FALSE(screens->Events().Scroll(0, {270.0f, 150.0f}, {0.0f, 1.0f}));
    EXPECT_EQ(talents.ScrollOffset(), before);
}

}  // namespace
