#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/AudioOutput.h"
#include "engine/Component.h"

namespace engine {

// A place on a scene object that sounds are played from: which clip, how loud, at what pitch,
// where across the stereo field, looping or not, and the voices it has started on its output.
class AudioSource : public Component {
public:
    AudioSource() = default;
    // A copy keeps the settings, not the voices.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<AudioSource>(*this);
    }

    // None: the silent output.
    void SetOutput(AudioOutput* output) { _output = output; }
    AudioOutput& Output() const;

    // Plays `clip` from the start, after `delaySeconds`; a voice already playing stops.
    void Play(float delaySeconds = 0.0f);
    // Plays `oneShotClip` once beside whatever the source plays, at the source's pitch and pan.
    void PlayOneShot(const std::string& oneShotClip, float volumeScale, float delaySeconds = 0.0f);
    // Stops every voice of the source.
    void Stop();
    // Any of its voices waiting or sounding.
    bool IsPlaying() const;
    // Applies `loop` and `volume` to the voice that is playing.
    void ApplySettings();

    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    bool loop = false;
    AudioBus bus = AudioBus::Sound;

private:
    AudioOutput* _output = nullptr;
    AudioOutput::VoiceId _voice = 0;
    std::vector<AudioOutput::VoiceId> _oneShots;
};

}  // namespace engine
