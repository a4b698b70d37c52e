#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/AudioSink.h"
#include "engine/Vector.h"

namespace engine {
class AudioSource;
class Random;
}  // namespace engine

namespace VorlApp {

struct AudioEvent;

// One sound being played on one audio source: what, how, with which delay, and since when.
class AudioRequest {
public:
    using PlayMode = AudioSink::PlayMode;

    // What every request plays with: the sound setting, the random source of the clip, volume
    // and pitch choice, and where across the stereo field a world position lies.
    struct Services {
        std::function<bool()> soundEnabled;
        engine::Random* random = nullptr;
        std::function<float(const engine::Vector3&)> panOf;
    };

    AudioRequest(engine::AudioSource* source, const Services* services)
        : _source(source), _services(services) {}

    engine::AudioSource* Source() const { return _source; }

    PlayMode Mode = PlayMode::PlayOneShot;
    const AudioEvent* Audio = nullptr;
    std::optional<engine::Vector3> Position;
    float Delay = 0.0f;
    float ActiveTimer = 0.0f;
    bool IsPlaying = false;

    // Sets clip, volume and pitch by the random choice, then plays after `delay` seconds.
    void Play(const AudioEvent* event, float delay, float pitchModifier);
    // Plays one clip once on the source, beside what it already plays.
    void PlayOneShot(const AudioEvent* event, float delay, float pitchModifier);
    // Plays one clip once, panned to where `position` lies, at its natural pitch.
    void PlayAt(const AudioEvent* event, const std::optional<engine::Vector3>& position,
                float delay);
    // Pitch 1, loop off, source disabled and silent; the request holds nothing any more.
    void Reset();

    // The random choice of an event, with anything unplayable in it made safe: a volume that
    // is not a number plays nothing, one outside [0, 1] is clamped; a pitch that is not a
    // number or not above 0 plays at 1.
    struct Choice {
        int clip = -1;  // -1: the event has no clip
        float volume = 0.0f;
        float pitch = 1.0f;
    };
    static Choice Choose(const AudioEvent& event, engine::Random* random, float pitchModifier);

private:
    bool SoundEnabled() const;

    engine::AudioSource* _source;
    const Services* _services;
};

}  // namespace VorlApp
