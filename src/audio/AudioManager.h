#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/AudioSink.h"
#include "app/Singleton.h"
#include "audio/AudioRequest.h"
#include "engine/AudioOutput.h"
#include "engine/AudioSource.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace VorlApp {

struct Balancing;

// Plays the game's sound requests: a pool of audio sources, each request started in the
// manager's next frame step in one of six modes and ended once its delay has passed and its
// source is silent. The widgets, popups and the battle reach it as the shared sound sink.
class AudioManager : public Singleton<AudioManager>, public AudioSink {
public:
    // Its own Start below takes other arguments; the component's stays callable.
    using engine::Component::Start;
    static constexpr const char* kTypeName = "VorlApp.AudioManager";

    // Sources made at start-up, so that ordinary requests reuse them.
    static constexpr int kInitialSources = 10;
    // The pool grows to this many voices and no further.
    static constexpr int kMaxSources = 32;

    struct Services {
        // None: the silent output.
        engine::AudioOutput* output = nullptr;
        // None: the player's `enableSound` setting.
        std::function<bool()> soundEnabled;
        uint64_t seed = 0x736f756e64ull;
        // The world x of the battle's left and right edges: a sound's position pans it.
        float leftX = -5.0f;
        float rightX = 14.0f;
    };

    AudioManager() = default;
    ~AudioManager() override;

    // Makes the pool and becomes the shared sound sink (the Application's audio hook).
    void Initialize(Services services);
    void Initialize();
    bool IsInitialized() const { return _initialized; }
    // Stops every sound and stops being the shared sink; the output may go away after this.
    void Release();

    void PlayAudio(const AudioEvent* audioEvent, PlayMode mode, float delay,
                   std::optional<engine::Vector3> position = std::nullopt);
    // A request on a new source of its own for `object`, neither pooled nor tracked (animation
    // states): its owner keeps it, plays it and resets it.
    std::unique_ptr<AudioRequest> GetAudioRequest(engine::SceneObject* object);
    void DeactivateAudioRequest(AudioRequest* request);

    // One frame: starts the new requests, ends the finished ones.
    void Step(float unscaledDeltaSeconds);
    void Update(const engine::FrameClock& clock) override;

    engine::AudioOutput& Output() const;

    // What the pool holds and plays, and what it turned away since the start.
    int PoolSize() const { return static_cast<int>(_audioRequestsPool.size()); }
    int ActiveRequests() const { return static_cast<int>(_requests.size()); }
    int DroppedRequests() const { return _dropped; }
    int StolenRequests() const { return _stolen; }
    const std::vector<AudioRequest*>& Requests() const { return _requests; }

    // Checks every sound of `balancing` once and says, one warning each, which ones will
    // play silent or clamped (no clips, no loudness, no pitch, clips the synthesiser does
    // not make). Returns how many warnings it gave.
    static int CheckSounds(const Balancing& balancing, const engine::AudioClipBank* clips);

protected:
    void OnPlay(const AudioEvent& audioEvent, PlayMode mode, float delay,
                std::optional<engine::Vector3> position) override;

private:
    struct Pooled {
        std::unique_ptr<engine::AudioSource> source;
        std::unique_ptr<AudioRequest> request;
        uint64_t startedAt = 0;  // request number, for the oldest one-shot
    };

    // A free pooled request (its source enabled), a stolen one, or null when every voice is
    // taken by something that may not be cut off.
    AudioRequest* TakeRequest(const AudioEvent* audioEvent);
    AudioRequest* AddPooled();
    void Start(AudioRequest& request);

    Services _services;
    std::shared_ptr<AudioRequest::Services> _requestServices;
    bool _initialized = false;
    bool _soundWasEnabled = true;
    std::vector<AudioRequest*> _requests;
    std::vector<Pooled> _audioRequestsPool;
    int _amountOfAudioSources = kInitialSources;
    uint64_t _requestNumber = 0;
    int _dropped = 0;
    int _stolen = 0;
    bool _saidFull = false;
};

}  // namespace VorlApp
