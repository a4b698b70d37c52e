#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine {
class Animator;
}

namespace VorlApp {

struct AudioEvent;

// A collectable on the battlefield (the coin a Bot drops): a sound when it appears, and a
// collect animation with its sound.
class Pickup : public engine::Component {
public:
    static constexpr const char* kCollectTrigger = "Collect";

    Pickup() = default;
    Pickup(const Pickup& other);
    std::unique_ptr<engine::Component> Clone() const override;

    const AudioEvent* Sfx_Drop = nullptr;
    const AudioEvent* Sfx_Collect = nullptr;
    engine::Animator* Animator = nullptr;
    bool HasCollectAnimation = false;

    // Fires the collect animation (when there is one) and plays the collect sound.
    void Collect();
    // No collect animation is playing.
    bool IsDone() const { return !_animationIsPlaying; }
    // Called by the end of the collect animation.
    void AnimationEvent_CollectDone() { _animationIsPlaying = false; }

    // Plays the drop sound in the first frame.
    void Update(const engine::FrameClock& clock) override;

    // Sounds played so far, newest last (no audio manager yet: the client plays them).
    int NumSoundsPlayed() const { return _numSoundsPlayed; }
    const AudioEvent* LastSound() const { return _lastSound; }

private:
    void PlaySound(const AudioEvent* sound);

    bool _animationIsPlaying = false;
    bool _triggerDropSfx = true;
    int _numSoundsPlayed = 0;
    const AudioEvent* _lastSound = nullptr;
};

}  // namespace VorlApp
