/*
 * Shows the pause popup and its quit question, with an animator as the single place that holds
 * their state. The buttons and Back only set animator parameters; the events at the end of the
 * Hide and Quit states raise ResumeBattleEvent and EndBattleEvent. Every Update then sets
 * visibility, panels and buttons from the current state. Done has no transition out, so the
 * machine runs through one pause.
 */
#include "ui/PauseScreen.h"

#include <algorithm>
#include <string>

#include "app/GameEvent.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/FancyText.h"
#include "ui/PopupPanel.h"

namespace VorlApp {

using engine::Color;

PauseScreen::PauseScreen() : _canvas(std::make_unique<engine::ui::Canvas>("Pause")) {
    _canvas->sortOrder = kSortOrder;
}

PauseScreen::~PauseScreen() = default;

// Resuming goes Hidden, Show, Paused, Hide, Done; quitting goes from Paused through QuitPopup and
// Quit to Done. The controller is built once and shared.
std::shared_ptr<const engine::AnimatorController> PauseScreen::Animation() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("PauseScreen");
        c->AddBool(kIsPausedParameter);
        c->AddBool(kShowQuitPopupParameter);
        c->AddTrigger(kConfirmQuitParameter);
        c->AddState(kHiddenState, 1.0f, true);
        c->AddState(kShowState, kFadeSeconds);
        c->AddState(kPausedState, 1.0f, true);
        c->AddState(kQuitPopupState, 1.0f, true);
        c->AddState(kHideState, kFadeSeconds).Event(1.0f, kResumeBattleEvent);
        c->AddState(kQuitState, kFadeSeconds).Event(1.0f, kEndBattleEvent);
        c->AddState(kDoneState, 1.0f, true);
        c->AddTransition(kHiddenState, kShowState).If(kIsPausedParameter);
        c->AddTransition(kShowState, kPausedState).ExitTime(1.0f);
        // Hide can be reached only from Paused. If the pause is lifted during Show, the fade-in
        // still plays to its end, passes through Paused and then fades out.
        c->AddTransition(kPausedState, kHideState).IfNot(kIsPausedParameter);
        c->AddTransition(kPausedState, kQuitPopupState).If(kShowQuitPopupParameter);
        c->AddTransition(kQuitPopupState, kQuitState).If(kConfirmQuitParameter);
        // Staying leads back to Paused and not to Hide, because the paused parameter is still
        // true.
        c->AddTransition(kQuitPopupState, kPausedState).IfNot(kShowQuitPopupParameter);
        c->AddTransition(kHideState, kDoneState).ExitTime(1.0f);
        c->AddTransition(kQuitState, kDoneState).ExitTime(1.0f);
        return c;
    }();
    return controller;
}

void PauseScreen::Awake() {
    Build();
    _animator = Owner()->GetComponent<engine::Animator>();
    // Without an animator the nodes exist, but the null checks in the methods below make the
    // buttons, Back and Dress do nothing.
    if (_animator == nullptr) {
        engine::LogError("PauseScreen > '" + Owner()->Name() + "' has no Animator.");
        return;
    }
    // The animator may go first when the scene is torn down, so the listener stays with it and
    // does nothing once this screen is gone.
    std::weak_ptr<int> alive = LifeToken();
    _animator->AddEventListener([this, alive](const engine::AnimationEvent& event) {
        if (alive.expired()) {
            return;
        }
        if (event.functionName == kResumeBattleEvent) {
            AnimationEvent_ResumeBattle();
        } else if (event.functionName == kEndBattleEvent) {
            AnimationEvent_EndBattle();
        }
    });
}

void PauseScreen::OnDestroy() {
    // A button press or Back that arrives after this finds null and does nothing, instead of
    // reaching an animator that may be gone.
    _animator = nullptr;
}

void PauseScreen::Build() {
    engine::ui::Canvas& canvas = *_canvas;
    _dim = PopupPanel::Dim(canvas, "Dim");
    // Active from the start though invisible, so it is already in place before the fade-in begins.
    _dim->active = true;
    _dim->alpha = 0.0f;

    _panel = PopupPanel::Panel(*_dim, {400, 330});
    PopupPanel::Title(*_panel, "Title", "Paused", 30);
    PopupPanel::Line(*_panel, "Text", 96, 18, PopupPanel::kInk)
        ->SetText("The fight waits until you resume.");
    _resume = PopupPanel::Button(*_panel, "ResumeButton", "Resume", {0, 146}, {260, 72},
                                 PopupPanel::kGreen);
    _resume->onClick = [this] { OnResumeButton(); };
    _quit = PopupPanel::Button(*_panel, "QuitButton", "Quit battle", {0, 234}, {220, 60},
                               PopupPanel::kPurple);
    _quit->onClick = [this] { OnQuitButton(); };

    // The question takes the pause panel's place, and the dim below keeps every press away
    // from it.
    _question = _dim->CreateChild<engine::ui::Image>("QuitQuestion", Color::FromHex(0x00000000));
    _question->SetStretch();
    _question->active = false;
    // A click beside the question's panel does nothing; it does not count as Stay.
    _question->onPointerClick = [](const engine::ui::PointerEvent&) {};
    auto* panel = PopupPanel::Panel(*_question, {420, 300});
    PopupPanel::Title(*panel, "Title", "Quit the battle?", 30);
    PopupPanel::Line(*panel, "Text", 100, 18, PopupPanel::kInk)
        ->SetText("The battle closes and starts anew.");
    _confirm = PopupPanel::Button(*panel, "QuitConfirmButton", "Quit", {-98, 170}, {176, 72},
                                  Color::FromHex(0xE0566BFF));
    _confirm->onClick = [this] { OnQuitConfirmButton(); };
    _cancel = PopupPanel::Button(*panel, "QuitCancelButton", "Stay", {98, 170}, {176, 72},
                                 PopupPanel::kGreen);
    _cancel->onClick = [this] { OnQuitCancelButton(); };
}

// Opening the screen is itself the pause: setting this parameter is what takes the animator out of
// Hidden.
void PauseScreen::Start() {
    if (_animator != nullptr) {
        _animator->SetBool(kIsPausedParameter, true);
    }
}

void PauseScreen::OnResumeButton() {
    if (_animator != nullptr) {
        _animator->SetBool(kIsPausedParameter, false);
    }
}

void PauseScreen::OnQuitButton() {
    if (_animator != nullptr) {
        _animator->SetBool(kShowQuitPopupParameter, true);
    }
}

// The trigger is used only by the transition from QuitPopup to Quit; the battle ends later, when
// Quit has played out and its event arrives.
void PauseScreen::OnQuitConfirmButton() {
    if (_animator != nullptr) {
        _animator->SetTrigger(kConfirmQuitParameter);
    }
}

void PauseScreen::OnQuitCancelButton() {
    if (_animator != nullptr) {
        _animator->SetBool(kShowQuitPopupParameter, false);
    }
}

// Acts as Stay while the question is asked and as Resume otherwise. It goes by the parameter and
// not by the state, so it is right as soon as Quit battle is pressed. Once the Quit state is
// running, Back can't call it off: that state leads only to Done.
void PauseScreen::Back() {
    if (_animator == nullptr) {
        return;
    }
    if (_animator->GetBool(kShowQuitPopupParameter)) {
        OnQuitCancelButton();
    } else {
        OnResumeButton();
    }
}

// Called at the end of Hide, so the battle resumes after the fade-out and not at the press of the
// button.
void PauseScreen::AnimationEvent_ResumeBattle() {
    if (ResumeBattleEvent != nullptr) {
        ResumeBattleEvent->Raise();
    }
}

void PauseScreen::AnimationEvent_EndBattle() {
    // Both parameters are cleared before the event is raised, so its listeners find the animator
    // neither paused nor asking.
    if (_animator != nullptr) {
        _animator->SetBool(kShowQuitPopupParameter, false);
        _animator->SetBool(kIsPausedParameter, false);
    }
    if (EndBattleEvent != nullptr) {
        EndBattleEvent->Raise();
    }
}

// Tells what Dress last put on screen, so it follows a button press only after the animator has
// changed state and Update has run.
bool PauseScreen::QuitQuestionShown() const {
    return _question != nullptr && _question->active;
}

void PauseScreen::Update(const engine::FrameClock& /*clock*/) {
    Dress();
}

// Derives everything from the animator's state each time, so nothing has to be undone when a state
// changes. Show counts up and Hide and Quit count down: a quarter into Hide, the visibility is 1 -
// 0.25 = 0.75.
void PauseScreen::Dress() {
    if (_animator == nullptr || _dim == nullptr) {
        return;
    }
    const engine::AnimatorStateInfo info = _animator->GetCurrentStateInfo();
    const float t = std::clamp(static_cast<float>(info.normalizedTime), 0.0f, 1.0f);
    bool question = false;
    if (info.IsName(kShowState)) {
        _visibility = t;
    } else if (info.IsName(kPausedState)) {
        _visibility = 1.0f;
    } else if (info.IsName(kQuitPopupState)) {
        _visibility = 1.0f;
        question = true;
    } else if (info.IsName(kHideState)) {
        _visibility = 1.0f - t;
    } else if (info.IsName(kQuitState)) {
        _visibility = 1.0f - t;
        // The question stays up while Quit fades, or the pause panel would appear again for the
        // length of the fade.
        question = true;
    } else {
        // Hidden and Done both land here with nothing visible, but the dim is switched off only in
        // Done.
        _visibility = 0.0f;
    }
    // Shown or not, the screen takes every press while it is open: nothing of the battle below
    // reacts until it has gone.
    _dim->alpha = _visibility;
    _dim->active = !info.IsName(kDoneState);
    _question->active = question;
    _panel->active = !question;
    // The buttons answer only once the screen is fully in, and no longer while it goes.
    const bool settled = info.IsName(kPausedState) || info.IsName(kQuitPopupState);
    // At most one pair answers at a time: Resume and Quit in Paused, Confirm and Cancel in
    // QuitPopup. During Quit the question still shows but is not settled, so all four are off and
    // a second press can't confirm again.
    PopupPanel::SetEnabled(*_resume, settled && !question);
    PopupPanel::SetEnabled(*_quit, settled && !question);
    PopupPanel::SetEnabled(*_confirm, settled && question);
    PopupPanel::SetEnabled(*_cancel, settled && question);
}

}  // namespace VorlApp
