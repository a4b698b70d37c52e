#pragma once

#include <memory>

#include "app/AudioSink.h"
#include "engine/AnimatorStateBehaviour.h"
#include "engine/Vector.h"

namespace VorlApp {

class AudioManager;
class AudioRequest;
struct AudioEvent;

// Plays a sound when an animation state is entered, on a request of its own; a `Loop` sound
// stops when the state is left, a `LoopForever` one plays on.
class AudioAnimationBehavior : public engine::AnimatorStateBehaviour {
public:
    // None: the shared audio manager.
    explicit AudioAnimationBehavior(AudioManager* manager = nullptr);
    ~AudioAnimationBehavior() override;
    std::unique_ptr<engine::AnimatorStateBehaviour> Clone() const override;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;

    const AudioEvent* Audio = nullptr;
    AudioSink::PlayMode Mode = AudioSink::PlayMode::PlayOneShot;
    engine::Vector3 Position{};
    float Delay = 0.0f;

    // The delay used, -1 until the state was first entered.
    float UsedDelay() const { return _delay; }
    AudioRequest* Request() const { return _audioRequest.get(); }

private:
    AudioManager* _manager;
    std::unique_ptr<AudioRequest> _audioRequest;
    float _delay = -1.0f;
};

}  // namespace VorlApp
