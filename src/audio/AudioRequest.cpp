/*
 * Turns an audio event into settings on one audio source and starts it. The three play methods
 * check the sound setting, let `Choose` draw clip, volume and pitch, and then differ in which of
 * these they use and whether the clip becomes the source's own or is played as a one-shot. `Reset`
 * stops the source and disables it, which marks it as free in the manager's pool.
 */
#include "audio/AudioRequest.h"

#include <algorithm>
#include <cmath>

#include "balancing/AudioEvent.h"
#include "engine/AudioSource.h"
#include "engine/Random.h"

namespace VorlApp {

namespace {

// A fixed range takes no number from the generator. Otherwise the draw is linear: 0.8 to 1.2 with
// a draw of 0.25 gives 0.9.
float Draw(const RangedFloat& range, engine::Random* random) {
    if (range.min == range.max || random == nullptr) {
        return range.min;
    }
    return range.min + random->Value() * (range.max - range.min);
}

}  // namespace

float AudioRequest::Services::PanOf(const engine::Vector3& position) const {
    const float width = rightX - leftX;
    // The negated comparison also catches NaN edges; these, like swapped or equal ones, put the
    // sound in the centre.
    if (!(width > 0.0f) || !std::isfinite(position.x)) {
        return 0.0f;
    }
    // Not quite to the edges: a sound at the battle's rim still reaches both ears a little.
    const float t = std::clamp((position.x - leftX) / width, 0.0f, 1.0f);
    // With edges at -5 and 14, x = 4.5 gives t = 0.5 and pan 0, while x = 14 or beyond gives 0.8.
    return (t * 2.0f - 1.0f) * 0.8f;
}

// `_source` is declared before `_ownedSource`, so the plain pointer is read before the ownership
// moves away.
AudioRequest::AudioRequest(std::unique_ptr<engine::AudioSource> source,
                           std::shared_ptr<Services> services)
    : _source(source.get()), _ownedSource(std::move(source)), _services(std::move(services)) {}

AudioRequest::~AudioRequest() = default;

AudioRequest::Choice AudioRequest::Choose(const AudioEvent& event, engine::Random* random,
                                          float pitchModifier) {
    Choice choice;
    if (event.Clips.empty()) {
        return choice;
    }
    const int count = static_cast<int>(event.Clips.size());
    // With 3 clips a draw of 0.7 gives 2.1 and so index 2. The upper bound keeps a draw of exactly
    // 1 from giving index 3.
    choice.clip =
        random != nullptr ? std::min(count - 1, static_cast<int>(random->Value() * count)) : 0;
    const float volume = Draw(event.Volume, random);
    choice.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    const float pitch = Draw(event.Pitch, random) * pitchModifier;
    // The modifier is applied before the limits: a drawn 1.2 times 5 is 6 and is cut to 4.
    choice.pitch = std::isfinite(pitch) && pitch > 0.0f ? std::clamp(pitch, 0.1f, 4.0f) : 1.0f;
    return choice;
}

// Without services, or without a function in them, sound counts as on.
bool AudioRequest::SoundEnabled() const {
    return _services == nullptr || !_services->soundEnabled || _services->soundEnabled();
}

void AudioRequest::Play(const AudioEvent* event, float delay, float pitchModifier) {
    if (!SoundEnabled() || event == nullptr || _source == nullptr) {
        return;
    }
    const Choice choice =
        Choose(*event, _services != nullptr ? &_services->random : nullptr, pitchModifier);
    if (choice.clip < 0) {
        return;
    }
    _source->clip = event->Clips[static_cast<size_t>(choice.clip)];
    _source->volume = choice.volume;
    _source->pitch = choice.pitch;
    // This way of playing ignores `Position` and stays in the centre.
    _source->pan = 0.0f;
    _source->Play(delay > 0.0f ? delay : 0.0f);
}

void AudioRequest::PlayOneShot(const AudioEvent* event, float delay, float pitchModifier) {
    if (!SoundEnabled() || event == nullptr || _source == nullptr) {
        return;
    }
    const Choice choice =
        Choose(*event, _services != nullptr ? &_services->random : nullptr, pitchModifier);
    if (choice.clip < 0) {
        return;
    }
    _source->pitch = choice.pitch;
    // The drawn volume goes along with the clip, so the source itself stays at full volume.
    _source->volume = 1.0f;
    _source->pan = Position && _services != nullptr ? _services->PanOf(*Position) : 0.0f;
    _source->PlayOneShot(event->Clips[static_cast<size_t>(choice.clip)], choice.volume,
                         delay > 0.0f ? delay : 0.0f);
}

void AudioRequest::PlayAt(const AudioEvent* event, const std::optional<engine::Vector3>& position,
                          float delay) {
    if (!SoundEnabled() || event == nullptr || _source == nullptr) {
        return;
    }
    const Choice choice = Choose(*event, _services != nullptr ? &_services->random : nullptr, 1.0f);
    if (choice.clip < 0) {
        return;
    }
    // `Choose` still draws a pitch here, but it is not used.
    _source->pitch = 1.0f;
    _source->volume = 1.0f;
    _source->pan = position && _services != nullptr ? _services->PanOf(*position) : 0.0f;
    _source->PlayOneShot(event->Clips[static_cast<size_t>(choice.clip)], choice.volume,
                         delay > 0.0f ? delay : 0.0f);
}

void AudioRequest::Reset() {
    if (_source != nullptr) {
        _source->Stop();
        _source->pitch = 1.0f;
        _source->loop = false;
        _source->pan = 0.0f;
        _source->SetEnabled(false);
    }
    IsPlaying = false;
    Audio = nullptr;
    Position.reset();
    Delay = 0.0f;
    ActiveTimer = 0.0f;
}

}  // namespace VorlApp
