/*
 * Plays a popup's show and closing animations and raises OnFadedOut once a closing one has ended.
 * Awake finds the animator on the same object and listens for its two end events; Confirm and
 * Cancel set a trigger, and the matching event later comes back through that listener. Without an
 * animator both raise OnFadedOut before they return, so a caller must be subscribed by then.
 */
#include "ui/PopupBase.h"

#include "app/AudioSink.h"
#include "engine/Animator.h"
#include "engine/SceneObject.h"

namespace VorlApp {

void PopupBase::Awake() {
    if (Owner() == nullptr) {
        return;
    }
    _animator = Owner()->GetComponent<engine::Animator>();
    if (_animator == nullptr) {
        return;
    }
    _listenerId = _animator->AddEventListener([this](const engine::AnimationEvent& event) {
        if (event.functionName == kConfirmDoneEvent) {
            AnimationEvent_ConfirmDone();
        } else if (event.functionName == kCancelDoneEvent) {
            AnimationEvent_CancelDone();
        }
    });
}

void PopupBase::OnDestroy() {
    // The listener captures this, so it has to be removed from an animator that outlives the
    // popup.
    if (_animator != nullptr && !_animator->IsDestroyed()) {
        _animator->RemoveEventListener(_listenerId);
    }
    _animator = nullptr;
}

void PopupBase::Show() {
    ++_showCount;
    if (_animator != nullptr) {
        _animator->SetTrigger(kShowTrigger);
    }
    if (AppearSfx != nullptr && PlayOneShot) {
        PlayOneShot(*AppearSfx);
    } else {
        AudioSink::Shared().PlayOneShot(AppearSfx);
    }
}

void PopupBase::Confirm() {
    if (_animator != nullptr) {
        _animator->SetTrigger(kConfirmTrigger);
    } else {
        AnimationEvent_ConfirmDone();
    }
}

void PopupBase::Cancel() {
    if (_animator != nullptr) {
        _animator->SetTrigger(kCancelTrigger);
    } else {
        AnimationEvent_CancelDone();
    }
}

void PopupBase::AnimationEvent_ConfirmDone() {
    OnFadedOut->Raise();
}

void PopupBase::AnimationEvent_CancelDone() {
    OnFadedOut->Raise();
}

}  // namespace VorlApp
