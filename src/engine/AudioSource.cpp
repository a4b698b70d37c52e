/*
 * Turns a source's settings into voices on its output and keeps their ids, so they can be stopped
 * or queried later. Play holds one replaceable voice in `_voice`, while PlayOneShot gathers
 * overlapping ones in `_oneShots`. The output is a raw pointer that the destructor still uses
 * through Stop, so it must outlive the source.
 */
#include "engine/AudioSource.h"

#include <algorithm>

namespace engine {

// `_voice` stays 0 and `_oneShots` empty, so destroying the copy cannot stop the original's
// sounds.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      pan(other.pan),
      loop(other.loop),
      bus(other.bus),
      _output(other._output) {}

AudioSource::~AudioSource() {
    // A looping sound must not outlive the object it belongs to.
    Stop();
}

AudioOutput& AudioSource::Output() const {
    return _output != nullptr ? *_output : SilentAudioOutput::Instance();
}

void AudioSource::Play(float delaySeconds) {
    AudioOutput& output = Output();
    if (_voice != 0) {
        output.Stop(_voice);
    }
    VoiceStart start;
    start.clip = clip;
    start.volume = volume;
    start.pitch = pitch;
    start.pan = pan;
    start.loop = loop;
    start.delaySeconds = delaySeconds;
    start.bus = bus;
    _voice = output.Start(start);
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale,
                              float delaySeconds) {
    AudioOutput& output = Output();
    // Finished ids go first, so the list does not grow with each shot played.
    std::erase_if(_oneShots, [&output](AudioOutput::VoiceId v) { return !output.IsPlaying(v); });
    VoiceStart start;
    start.clip = oneShotClip;
    // The scale multiplies the source's own volume: 0.5 scaled by 0.5 starts at 0.25.
    start.volume = volume * volumeScale;
    start.pitch = pitch;
    start.pan = pan;
    start.delaySeconds = delaySeconds;
    start.bus = bus;
    if (AudioOutput::VoiceId voice = output.Start(start); voice != 0) {
        _oneShots.push_back(voice);
    }
}

void AudioSource::Stop() {
    AudioOutput& output = Output();
    if (_voice != 0) {
        output.Stop(_voice);
        _voice = 0;
    }
    for (AudioOutput::VoiceId v : _oneShots) {
        output.Stop(v);
    }
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    const AudioOutput& output = Output();
    if (_voice != 0 && output.IsPlaying(_voice)) {
        return true;
    }
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [&output](AudioOutput::VoiceId v) { return output.IsPlaying(v); });
}

void AudioSource::ApplySettings() {
    // One-shots are left alone and keep the volume they started with.
    if (_voice != 0) {
        Output().SetLoop(_voice, loop);
        Output().SetVolume(_voice, volume);
    }
}

}  // namespace engine
