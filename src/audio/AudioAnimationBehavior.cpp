/*
 * Starts a configured sound when an animator enters a state and, for `Loop`, silences it on
 * leaving. The delay and the request are set up on the first entry that finds both a sound and a
 * manager, then kept, so that later entries reuse the same source.
 */
#include "audio/AudioAnimationBehavior.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"

namespace VorlApp {

AudioAnimationBehavior::AudioAnimationBehavior(AudioManager* manager) : _manager(manager) {}

AudioAnimationBehavior::~AudioAnimationBehavior() = default;

// The copy gets the settings but neither the request nor the used delay, so a clone makes its own
// source on its first entry.
std::unique_ptr<engine::AnimatorStateBehaviour> AudioAnimationBehavior::Clone() const {
    auto copy = std::make_unique<AudioAnimationBehavior>(_manager);
    copy->Audio = Audio;
    copy->Mode = Mode;
    copy->Position = Position;
    copy->Delay = Delay;
    return copy;
}

void AudioAnimationBehavior::OnStateEnter(engine::Animator& animator,
                                          const engine::AnimatorStateInfo& state) {
    if (Audio == nullptr) {
        return;
    }
    AudioManager* manager = _manager != nullptr ? _manager : AudioManager::Instance();
    if (manager == nullptr) {
        return;
    }
    // Fixed on the first entry and capped to the state's length: a `Delay` of 2 in a state of 1.5
    // s gives 1.5. Changing `Delay` afterwards has no effect.
    if (_delay < 0.0f) {
        _delay = std::max(0.0f, std::min(state.length, Delay));
    }
    if (_audioRequest == nullptr) {
        _audioRequest = manager->GetAudioRequest(animator.Owner());
    }
    using PlayMode = AudioSink::PlayMode;
    switch (Mode) {
        case PlayMode::PlayAtPoint:
            _audioRequest->PlayAt(Audio, Position, 0.0f);
            break;
        case PlayMode::PlayDelayed:
            _audioRequest->PlayOneShot(Audio, _delay, 1.0f);
            break;
        case PlayMode::PlayOneShot:
            _audioRequest->PlayOneShot(Audio, 0.0f, 1.0f);
            break;
        case PlayMode::Loop:
        case PlayMode::LoopForever:
            _audioRequest->Source()->loop = true;
            _audioRequest->Play(Audio, 0.0f, 1.0f);
            break;
        case PlayMode::Play:
            _audioRequest->Play(Audio, 0.0f, 1.0f);
            break;
    }
}

void AudioAnimationBehavior::OnStateExit(engine::Animator& animator,
                                         const engine::AnimatorStateInfo& state) {
    (void)animator;
    (void)state;
    // The request is kept, not reset, so the next entry can play on it again after setting `loop`
    // anew.
    if (Mode == AudioSink::PlayMode::Loop && _audioRequest != nullptr) {
        _audioRequest->Source()->loop = false;
        _audioRequest->Source()->Stop();
    }
}

}  // namespace VorlApp
