/*
 * Routes named animation events to sounds, game events or effects. Start subscribes to the
 * animator on the same object, the listener filters by function name, and HandleEvent looks the
 * text up in the tables. An effect can outlast the call that made it, so its end callback first
 * has to find out whether the receiver still exists.
 */
#include "presentation/AnimationEventReceiver.h"

#include "app/AudioSink.h"
#include "app/GameEvent.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/SceneObject.h"
#include "presentation/VfxController.h"

namespace VorlApp {

// Copies just the tables and the sink. The listener id, playing count and alive flag belong to one
// instance, so a clone subscribes for itself in Start.
AnimationEventReceiver::AnimationEventReceiver(const AnimationEventReceiver& other)
    : engine::Component(),
      audioEvents(other.audioEvents),
      gameEvents(other.gameEvents),
      effects(other.effects),
      audio(other.audio) {}

AnimationEventReceiver::~AnimationEventReceiver() {
    *_alive = false;
}

std::unique_ptr<engine::Component> AnimationEventReceiver::Clone() const {
    return std::make_unique<AnimationEventReceiver>(*this);
}

void AnimationEventReceiver::Start() {
    engine::Animator* animator = Owner()->GetComponent<engine::Animator>();
    // A negative id means not subscribed, so a repeated Start adds no second listener.
    if (animator != nullptr && _listener < 0) {
        _listener = animator->AddEventListener(
            [this](const engine::AnimationEvent& event) { OnAnimationEvent(event); });
    }
}

void AnimationEventReceiver::OnDestroy() {
    Unlisten();
}

void AnimationEventReceiver::Unlisten() {
    if (_listener < 0 || Owner() == nullptr) {
        return;
    }
    if (engine::Animator* animator = Owner()->GetComponent<engine::Animator>()) {
        animator->RemoveEventListener(_listener);
    }
    _listener = -1;
}

void AnimationEventReceiver::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == kFunctionName) {
        HandleEvent(event.stringParameter);
    }
}

void AnimationEventReceiver::HandleEvent(std::string_view name) {
    if (name.empty()) {
        return;
    }
    // The first table that knows the name wins: sounds, then game events, then effects.
    if (auto sound = audioEvents.find(name); sound != audioEvents.end()) {
        (audio != nullptr ? *audio : AudioSink::Shared()).PlayOneShot(sound->second);
        return;
    }
    if (auto game = gameEvents.find(name); game != gameEvents.end()) {
        if (game->second != nullptr) {
            Event.Raise(game->second);
            game->second->Raise();
        }
        return;
    }
    if (auto effect = effects.find(name); effect != effects.end()) {
        VfxController* made = VfxController::Instantiate(effect->second, Owner());
        if (made == nullptr) {
            return;
        }
        // A template placed in the scene is used itself, and is not ours to remove.
        const bool copy = made != effect->second;
        made->StartVfx();
        // Counted before the end callback is registered, so the matching decrement cannot come
        // first.
        ++_playing;
        made->WaitForEnd([this, alive = _alive, object = made->Owner(), copy] {
            // The captured flag is shared and outlives the receiver; once the destructor has set
            // it to false, no member may be touched here.
            if (!*alive) {
                return;
            }
            --_playing;
            if (copy) {
                object->Destroy();
            }
        });
    }
}

}  // namespace VorlApp
