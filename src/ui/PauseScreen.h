#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/ui/Canvas.h"

namespace engine {
class Animator;
class AnimatorController;
}  // namespace engine

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace VorlApp {

class GameEvent;

// The pause screen of a running battle, the one component of the scene "UIPauseScreen" that the
// battle flow opens when the player pauses and closes when the battle resumes or ends. Its
// buttons only move its animation ("IsPaused", "ShowQuitPopup", "ConfirmQuit"); the animation
// says when the screen has closed (resume the battle) or played out the quit (end the battle),
// and those moments raise the two game events the battle flow listens to.
//
// Its object carries an Animator stepped on unscaled time: the battle's time stands still while
// the screen is up. The drawn part is its own canvas, over the pages and the popups: a popup that
// comes up while the game is paused waits behind it.
class PauseScreen : public engine::Component {
public:
    static constexpr const char* kIsPausedParameter = "IsPaused";
    static constexpr const char* kShowQuitPopupParameter = "ShowQuitPopup";
    static constexpr const char* kConfirmQuitParameter = "ConfirmQuit";
    // The animation's two events.
    static constexpr const char* kResumeBattleEvent = "AnimationEvent_ResumeBattle";
    static constexpr const char* kEndBattleEvent = "AnimationEvent_EndBattle";
    // The animation's states: not yet shown, coming in, shown, asking whether to quit, going out
    // to the battle, going out to end the battle, gone.
    static constexpr const char* kHiddenState = "Hidden";
    static constexpr const char* kShowState = "Show";
    static constexpr const char* kPausedState = "Paused";
    static constexpr const char* kQuitPopupState = "QuitPopup";
    static constexpr const char* kHideState = "Hide";
    static constexpr const char* kQuitState = "Quit";
    static constexpr const char* kDoneState = "Done";
    static constexpr float kFadeSeconds = 0.2f;

    static constexpr int kSortOrder = 12;

    PauseScreen();
    ~PauseScreen() override;

    // Settings (set in the scene).
    GameEvent* ResumeBattleEvent = nullptr;
    GameEvent* EndBattleEvent = nullptr;

    static std::shared_ptr<const engine::AnimatorController> Animation();

    // The buttons.
    void OnResumeButton();
    void OnQuitButton();
    void OnQuitConfirmButton();
    void OnQuitCancelButton();
    // The window's back key: closes the quit question when it is open, else resumes.
    void Back();

    // The animation's events.
    void AnimationEvent_ResumeBattle();
    void AnimationEvent_EndBattle();

    engine::ui::Canvas& Canvas() { return *_canvas; }
    engine::ui::Button* ResumeButton() const { return _resume; }
    engine::ui::Button* QuitButton() const { return _quit; }
    engine::ui::Button* ConfirmButton() const { return _confirm; }
    engine::ui::Button* CancelButton() const { return _cancel; }
    engine::Animator* GetAnimator() const { return _animator; }
    // How far the screen is in (0 hidden, 1 fully shown).
    float Visibility() const { return _visibility; }
    bool QuitQuestionShown() const;

    void Start() override;
    void Update(const engine::FrameClock& clock) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Build();
    // The view follows the animation's state.
    void Dress();

    std::unique_ptr<engine::ui::Canvas> _canvas;
    engine::Animator* _animator = nullptr;
    engine::ui::Image* _dim = nullptr;
    engine::ui::Image* _panel = nullptr;
    engine::ui::Image* _question = nullptr;
    engine::ui::Button* _resume = nullptr;
    engine::ui::Button* _quit = nullptr;
    engine::ui::Button* _confirm = nullptr;
    engine::ui::Button* _cancel = nullptr;
    float _visibility = 0.0f;
};

}  // namespace VorlApp
