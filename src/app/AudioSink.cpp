/*
 * Counts each sound request that names an event, then passes it to the concrete sink; one static
 * pointer selects the shared sink.
 */
#include "app/AudioSink.h"

namespace VorlApp {

namespace {

AudioSink*& SharedSink() {
    static AudioSink* sink = nullptr;
    return sink;
}

}  // namespace

void AudioSink::Play(const AudioEvent* audioEvent, PlayMode mode, float delay,
                     std::optional<engine::Vector3> position) {
    // A sound that was not authored is simply not heard.
    if (audioEvent == nullptr) {
        return;
    }
    ++_requested;
    OnPlay(*audioEvent, mode, delay, position);
}

void AudioSink::PlayOneShot(const AudioEvent* audioEvent) {
    Play(audioEvent, PlayMode::PlayOneShot, 0.0f, std::nullopt);
}

// The pointer is read on every call, so a reference kept from before SetShared still names the
// earlier sink.
AudioSink& AudioSink::Shared() {
    static SilentAudioSink silent;
    AudioSink* sink = SharedSink();
    return sink != nullptr ? *sink : silent;
}

void AudioSink::SetShared(AudioSink* sink) {
    SharedSink() = sink;
}

}  // namespace VorlApp
