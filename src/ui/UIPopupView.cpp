/*
 * Carries a popup view from activation to its closing fade. OnEnable marks the data stale and
 * makes the root transparent; the next Step runs Fill and Show, then makes the root opaque. Later
 * steps advance the pop-in time, scale the panel and call Tick. Build has to come before that
 * first Step for a view whose Fill writes into nodes made by BuildContent.
 */
#include "ui/UIPopupView.h"

#include <algorithm>

#include "core/GameData.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/FrameClock.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "ui/PopupPanel.h"

namespace VorlApp {

std::shared_ptr<const engine::AnimatorController> UIPopupView::Animation() {
    // The first call builds the controller, and later calls share that same instance.
    static const std::shared_ptr<const engine::AnimatorController> animation = [] {
        auto c = std::make_shared<engine::AnimatorController>("Popup");
        c->AddTrigger(kShowTrigger);
        c->AddTrigger(kConfirmTrigger);
        c->AddTrigger(kCancelTrigger);
        c->AddState("Closed", 1.0f, true);
        c->AddState("Shown", 1.0f, true);
        c->AddState("Closing", kCloseSeconds).Event(1.0f, kConfirmDoneEvent);
        c->AddState("Cancelling", kCloseSeconds).Event(1.0f, kCancelDoneEvent);
        c->AddTransition("Closed", "Shown").If(kShowTrigger);
        // Both answers leave from Shown, so once one closing state has begun the other trigger
        // finds no transition there.
        c->AddTransition("Shown", "Closing").If(kConfirmTrigger);
        c->AddTransition("Shown", "Cancelling").If(kCancelTrigger);
        c->AddTransition("Closing", "Closed").ExitTime(1.0f);
        c->AddTransition("Cancelling", "Closed").ExitTime(1.0f);
        return c;
    }();
    return animation;
}

GameData& UIPopupView::Data() const {
    return GameData::Or(_gameData);
}

engine::ui::Node* UIPopupView::Build(engine::ui::Node& parent) {
    _root = PopupPanel::Dim(parent, Owner() != nullptr ? Owner()->Name() : "Popup");
    BuildContent(*_root);
    // Built after the switcher already showed the view: it appears with its next frame.
    _root->active = _stale || _shown;
    _root->alpha = _stale ? 0.0f : 1.0f;
    return _root;
}

void UIPopupView::OnEnable() {
    PopupBase::OnEnable();
    _stale = true;
    _shown = false;
    _visibleTime = 0.0f;
    if (_root != nullptr) {
        _root->active = true;
        // Nothing shows until the data was read: no frame with last time's numbers.
        _root->alpha = 0.0f;
    }
}

void UIPopupView::OnDisable() {
    // _stale and _shown keep their values here; the next OnEnable resets them.
    PopupBase::OnDisable();
    if (_root != nullptr) {
        _root->active = false;
    }
}

void UIPopupView::Update(const engine::FrameClock& clock) {
    Step(clock.UnscaledDeltaTime());
}

void UIPopupView::Step(float deltaSeconds) {
    if (_stale) {
        // Cleared before Fill runs, so one activation reads the data once.
        _stale = false;
        Fill();
        Show();
        _shown = true;
        _visibleTime = 0.0f;
        if (_root != nullptr) {
            _root->alpha = 1.0f;
        }
    } else if (_shown) {
        // A negative delta counts as zero, so the pop-in can't run backwards.
        _visibleTime += std::max(0.0f, deltaSeconds);
    }
    if (_panel != nullptr) {
        float t = std::clamp(_visibleTime / kShowSeconds, 0.0f, 1.0f);
        // Eases out from 0.85 to 1: at t = 0.5 the curve gives 0.75 and the scale is 0.9625.
        float s = 0.85f + 0.15f * (1.0f - (1.0f - t) * (1.0f - t));
        float fade = 1.0f;
        // While the closing animation plays the view shrinks a little and fades out.
        if (const engine::Animator* animator = Animator()) {
            engine::AnimatorStateInfo state = animator->GetCurrentStateInfo();
            if (state.IsName("Closing") || state.IsName("Cancelling")) {
                float c = std::clamp(state.normalizedTime, 0.0f, 1.0f);
                fade = 1.0f - c;
                // Multiplies the pop-in scale, so closing during the pop-in continues from the
                // current size; a full-size panel ends at 0.92.
                s *= 1.0f - 0.08f * c;
            }
        }
        _panel->scale = {s, s};
        if (_root != nullptr && _shown) {
            _root->alpha = fade;
        }
    }
    if (_shown) {
        Tick(deltaSeconds);
    }
}

}  // namespace VorlApp
