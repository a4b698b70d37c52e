/*
 * Plays a drop sound on the first Update, and a sound with an optional animation on Collect.
 * Collect raises a flag that AnimationEvent_CollectDone clears, and IsDone reports false in
 * between.
 */
#include "battle/Pickup.h"

#include "app/AudioSink.h"
#include "engine/Animator.h"

namespace VorlApp {

Pickup::Pickup(const Pickup& other)
    : engine::Component(other),
      Sfx_Drop(other.Sfx_Drop),
      Sfx_Collect(other.Sfx_Collect),
      HasCollectAnimation(other.HasCollectAnimation) {
    // The animator belongs to the original's object; a copy is wired to its own.
}

std::unique_ptr<engine::Component> Pickup::Clone() const {
    return std::make_unique<Pickup>(*this);
}

void Pickup::Collect() {
    if (HasCollectAnimation) {
        if (Animator != nullptr) {
            Animator->SetTrigger(kCollectTrigger);
        }
        _animationIsPlaying = true;
    }
    PlaySound(Sfx_Collect);
}

void Pickup::Update(const engine::FrameClock& clock) {
    (void)clock;
    // The copy constructor leaves this flag at its default, so a clone plays its own drop sound.
    if (_triggerDropSfx) {
        _triggerDropSfx = false;
        PlaySound(Sfx_Drop);
    }
}

void Pickup::PlaySound(const AudioEvent* sound) {
    if (sound == nullptr) {
        return;
    }
    // Null sounds have returned already and are not counted.
    ++_numSoundsPlayed;
    _lastSound = sound;
    AudioSink::Shared().PlayOneShot(sound);
}

}  // namespace VorlApp
