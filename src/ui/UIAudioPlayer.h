#pragma once

#include <optional>

#include "app/AudioSink.h"
#include "engine/Vector.h"

namespace VorlApp {

struct AudioEvent;

// The widgets' way to play a sound: it hands the request to its sink, the shared one unless a
// sink of its own was given.
class UIAudioPlayer {
public:
    // `sink` none: AudioSink::Shared() at each play.
    explicit UIAudioPlayer(AudioSink* sink = nullptr) : _sink(sink) {}

    void SetSink(AudioSink* sink) { _sink = sink; }
    AudioSink& Sink() const { return _sink != nullptr ? *_sink : AudioSink::Shared(); }

    void PlayAudio(const AudioEvent* audioEvent, AudioSink::PlayMode mode, float delay,
                   std::optional<engine::Vector3> position);
    // Once, at once, without a position.
    void PlayAudio(const AudioEvent* audioEvent);

private:
    AudioSink* _sink;
};

}  // namespace VorlApp
