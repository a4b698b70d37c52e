#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/AudioSink.h"
#include "engine/Random.h"
#include "engine/Vector.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace VorlApp {

struct AudioEvent;

// One sound being played on one audio source: what, how, with which delay, and since when.
class AudioRequest {
public:
    using PlayMode = AudioSink::PlayMode;

    // What every request plays with: the sound setting, the random source of the clip, volume
    // and pitch choice, and where across the stereo field a world position lies.
    // Shared by the manager and its requests, so that a request kept by a scene object stays
    // playable whatever the order things are destroyed in at quit.
    struct Services {
        std::function<bool()> soundEnabled;
        engine::Random random;
        // The world x of the battle's left and right edges.
        float leftX = -5.0f;
        float rightX = 14.0f;

        // Where across the stereo field `position` lies, -0.8 (left edge) to 0.8.
        float PanOf(const engine::Vector3& position) const;
    };

    // A request on a pooled source that its pool owns.
    AudioRequest(engine::AudioSource* source, std::shared_ptr<Services> services)
        : _source(source), _services(std::move(services)) {}
    // A request with a source of its own.
    AudioRequest(std::unique_ptr<engine::AudioSource> source, std::shared_ptr<Services> services);
    ~AudioRequest();
    AudioRequest(const AudioRequest&) = delete;
    AudioRequest& operator=(const AudioRequest&) = delete;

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
    std::unique_ptr<engine::AudioSource> _ownedSource;
    std::shared_ptr<Services> _services;
};

}  // namespace VorlApp
