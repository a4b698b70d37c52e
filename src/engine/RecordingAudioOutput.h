#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/AudioOutput.h"

namespace engine {

// Keeps every call in memory for tests, and plays on a clock the test moves: a voice sounds
// for its delay plus its clip's length at its pitch (a looping one until it is stopped).
class RecordingAudioOutput final : public AudioOutput {
public:
    struct Voice {
        VoiceId id = 0;
        std::string clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        float pan = 0.0f;
        bool loop = false;
        float delaySeconds = 0.0f;
        AudioBus bus = AudioBus::Sound;
        double startedAt = 0.0;
        double endsAt = 0.0;  // a looping voice: when it was stopped (infinity until then)
        bool stopped = false;
    };
    struct Transition {
        std::string snapshot;
        float seconds = 0.0f;
        double at = 0.0;
    };

    void SetClips(std::shared_ptr<const AudioClipBank> clips) override {
        _clips = std::move(clips);
    }
    // Made clips are kept for the output's life: a test's few loops.
    void SetClipMaker(AudioClipMaker maker) override {
        _maker = std::move(maker);
        _made.clear();
    }
    VoiceId Start(const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void StopBus(AudioBus bus) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void TransitionTo(const MixerSnapshot& snapshot, float seconds) override;

    // Moves the clock on.
    void Advance(double seconds) { _now += seconds; }
    double Now() const { return _now; }

    // Every voice started, in order; the starts refused (unknown clip) are only counted.
    std::vector<Voice> voices;
    int refused = 0;
    std::vector<Transition> transitions;

    const Voice* Find(VoiceId voice) const;
    int PlayingCount() const;

private:
    Voice* FindMutable(VoiceId voice);

    // The clip of that name from the bank, or made by the clip maker; none when neither has it.
    const AudioClip* FindClip(std::string_view name);

    std::shared_ptr<const AudioClipBank> _clips;
    AudioClipMaker _maker;
    AudioClipBank _made;
    double _now = 0.0;
};

}  // namespace engine
