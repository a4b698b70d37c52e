#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/AudioClip.h"

namespace engine {

// The three groups of voices a mixer snapshot sets the level of.
enum class AudioBus : uint8_t { Sound = 0, Music = 1, Ambient = 2 };
constexpr int kAudioBusCount = 3;

// A named set of bus levels the mixer moves to over a fade ("Music_On", "Music_Off").
struct MixerSnapshot {
    std::string name;
    std::array<float, kAudioBusCount> busGains{1.0f, 1.0f, 1.0f};
};

// How one voice starts.
struct VoiceStart {
    std::string_view clip;
    float volume = 1.0f;
    // Playback speed: 2 is an octave up and half as long.
    float pitch = 1.0f;
    // -1 full left, 0 centre, 1 full right.
    float pan = 0.0f;
    bool loop = false;
    // Seconds of silence before the voice sounds; the voice counts as playing meanwhile.
    float delaySeconds = 0.0f;
    AudioBus bus = AudioBus::Sound;
};

// Makes a clip that the bank does not keep, the first time a voice asks for it: the long
// music and ambience loops, of which only the current place's are needed. Nothing when it
// knows no clip of that name.
using AudioClipMaker = std::function<std::optional<AudioClip>(std::string_view name)>;

// Where the game's voices sound. Implementations: silent (headless programs), recording (tests)
// and the software mixer, which the desktop backend feeds to the sound card.
class AudioOutput {
public:
    // 0 is no voice.
    using VoiceId = uint64_t;

    virtual ~AudioOutput() = default;

    // The clips voices are started from, by name.
    virtual void SetClips(std::shared_ptr<const AudioClipBank> clips) = 0;
    // Makes the clips the bank does not hold, when they are first played; an output that
    // keeps no samples ignores it.
    virtual void SetClipMaker(AudioClipMaker maker) { (void)maker; }
    // A new voice; 0 when the clip is unknown or there is no room.
    virtual VoiceId Start(const VoiceStart& start) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Every voice of `bus`, at once (sounds switched off).
    virtual void StopBus(AudioBus bus) = 0;
    // Waiting out its delay or sounding; a stopped or finished voice is not.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Moves every bus level to the snapshot's over `seconds` (0: at once).
    virtual void TransitionTo(const MixerSnapshot& snapshot, float seconds) = 0;
};

// Plays nothing: every voice has finished before it began.
class SilentAudioOutput final : public AudioOutput {
public:
    void SetClips(std::shared_ptr<const AudioClipBank>) override {}
    VoiceId Start(const VoiceStart&) override { return 0; }
    void Stop(VoiceId) override {}
    void StopBus(AudioBus) override {}
    bool IsPlaying(VoiceId) const override { return false; }
    void SetLoop(VoiceId, bool) override {}
    void SetVolume(VoiceId, float) override {}
    void TransitionTo(const MixerSnapshot&, float) override {}

    // The one every source without an output plays on.
    static SilentAudioOutput& Instance();
};

}  // namespace engine
