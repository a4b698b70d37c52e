#pragma once

#include <functional>
#include <memory>

#include "app/Event.h"
#include "app/MonoController.h"

namespace engine {
class Animator;
}

namespace VorlApp {

struct AudioEvent;

// Base of every popup view: the show and closing animations, the appear sound and the
// faded-out event the popup switcher waits for before it shows the next popup.
//
// A view's animator plays the triggers "Show", "Confirm" and "Cancel"; each closing animation
// ends with the animation event "AnimationEvent_ConfirmDone" or "AnimationEvent_CancelDone".
// A view without an animator (headless runs, tests) has nothing to play: it fades out at once.
//
// A view tells the switcher which of its buttons confirm and which cancel by overriding
// ConfirmButtonEvent and CancelButtonEvent; the switcher turns them into the shared confirm
// and cancel game events, the only path from a popup button to the popup controller.
class PopupBase : public MonoController {
public:
    static constexpr const char* kShowTrigger = "Show";
    static constexpr const char* kConfirmTrigger = "Confirm";
    static constexpr const char* kCancelTrigger = "Cancel";
    static constexpr const char* kConfirmDoneEvent = "AnimationEvent_ConfirmDone";
    static constexpr const char* kCancelDoneEvent = "AnimationEvent_CancelDone";

    // Optional; played once in one-shot mode when the popup shows.
    const AudioEvent* AppearSfx = nullptr;
    // How the sound is played (the audio manager's one-shot play); none: no sound.
    std::function<void(const AudioEvent&)> PlayOneShot;
    // Raised when a closing animation has ended. Created with the object.
    std::shared_ptr<Event> OnFadedOut = std::make_shared<Event>();

    void Show();
    // The closing animation.
    void Confirm();
    // A second closing animation; the popup flow does not use it.
    void Cancel();
    void AnimationEvent_ConfirmDone();
    void AnimationEvent_CancelDone();

    // The view's button that answers yes (a "Get", "Watch video" or "Close" button that
    // confirms); null when the view has none.
    virtual Event* ConfirmButtonEvent() { return nullptr; }
    // The view's button that answers no; null when the view has none.
    virtual Event* CancelButtonEvent() { return nullptr; }

    int ShowCount() const { return _showCount; }

protected:
    void Awake() override;
    void OnDestroy() override;

    engine::Animator* Animator() const { return _animator; }

private:
    engine::Animator* _animator = nullptr;
    int _listenerId = -1;
    int _showCount = 0;
};

}  // namespace VorlApp
