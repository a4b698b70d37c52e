#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Vector.h"

namespace VorlApp {

struct AudioEvent;

// Where the game's sound requests go: the widgets, popups, the grid and the battle hand a sound,
// how to play it, a start delay and an optional world position to the shared sink. The desktop
// game's audio manager is the shared sink once it has started; headless programs keep a
// silent one, which only counts what was asked for.
class AudioSink {
public:
    // How a request is played; the stored ints are those of the audio requests.
    enum class PlayMode : int32_t {
        Play = 0,
        PlayAtPoint = 1,
        PlayDelayed = 2,
        PlayOneShot = 3,
        Loop = 4,
        LoopForever = 5,
    };

    virtual ~AudioSink() = default;

    // Plays `audioEvent` (none: nothing happens) in `mode` after `delay` seconds, at `position`
    // when one is given.
    void Play(const AudioEvent* audioEvent, PlayMode mode, float delay,
              std::optional<engine::Vector3> position);
    // Plays `audioEvent` once, at once, without a position.
    void PlayOneShot(const AudioEvent* audioEvent);

    // The sounds asked for of this sink since it was made.
    int64_t Requested() const { return _requested; }

    // The sink every widget without its own one uses: the one given to SetShared, else a silent
    // one.
    static AudioSink& Shared();
    // None puts the silent sink back. The caller keeps `sink` alive while it is shared.
    static void SetShared(AudioSink* sink);

protected:
    virtual void OnPlay(const AudioEvent& audioEvent, PlayMode mode, float delay,
                        std::optional<engine::Vector3> position) = 0;

private:
    int64_t _requested = 0;
};

// Plays nothing: the headless game, the simulator and the tests.
class SilentAudioSink final : public AudioSink {
protected:
    void OnPlay(const AudioEvent&, PlayMode, float, std::optional<engine::Vector3>) override {}
};

// Keeps every request in memory, for tests.
class RecordingAudioSink final : public AudioSink {
public:
    struct Request {
        const AudioEvent* audioEvent = nullptr;
        PlayMode mode = PlayMode::PlayOneShot;
        float delay = 0.0f;
        std::optional<engine::Vector3> position;

        bool operator==(const Request&) const = default;
    };

    std::vector<Request> requests;

protected:
    void OnPlay(const AudioEvent& audioEvent, PlayMode mode, float delay,
                std::optional<engine::Vector3> position) override {
        requests.push_back({&audioEvent, mode, delay, position});
    }
};

}  // namespace VorlApp
