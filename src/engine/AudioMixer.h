#pragma once

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/AudioOutput.h"

namespace engine {

// The game's own mixer: voices of in-memory clips, resampled for their pitch, panned and summed
// into interleaved stereo floats, with bus levels that fade between mixer snapshots. It is
// stepped by whoever pulls samples (the sound card's thread on the desktop, a test or a
// benchmark directly), so the same code runs with and without a device; every call is safe
// from both sides. A clip the bank does not hold is made by the clip maker when a voice first
// asks for it, and kept only while a voice plays it: once it is silent, the next clip made
// takes its place.
class AudioMixer final : public AudioOutput {
public:
    // More voices than this are refused (the game's own pool stays well below it).
    static constexpr int kMaxVoices = 64;

    explicit AudioMixer(int outputRate = 48000);

    int OutputRate() const { return _outputRate; }

    void SetClips(std::shared_ptr<const AudioClipBank> clips) override;
    void SetClipMaker(AudioClipMaker maker) override;
    VoiceId Start(const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void StopBus(AudioBus bus) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void TransitionTo(const MixerSnapshot& snapshot, float seconds) override;

    // Writes `frames` stereo frames (2 floats each, left first), each in [-1, 1], and moves
    // every voice, delay and fade on by that much time.
    void Mix(float* out, int frames);

    // The clips made by the clip maker that are kept now.
    int MadeClips() const;
    int ActiveVoices() const;
    int ActiveVoices(AudioBus bus) const;
    float BusGain(AudioBus bus) const;

private:
    struct Voice {
        VoiceId id = 0;
        const AudioClip* clip = nullptr;
        // Keeps a made clip alive while the voice plays it.
        std::shared_ptr<const AudioClip> made;
        double position = 0.0;  // in clip samples
        double step = 1.0;      // clip samples per output frame
        float volume = 1.0f;
        float pan = 0.0f;
        float left = 1.0f;
        float right = 1.0f;
        int64_t delayFrames = 0;
        bool loop = false;
        AudioBus bus = AudioBus::Sound;
    };
    struct Bus {
        float gain = 1.0f;
        float target = 1.0f;
        float perFrame = 0.0f;  // change per output frame while fading
    };

    // The made clip of that name: kept from an earlier voice, or made now by the maker (outside
    // the lock, so the sound card never waits for it). Called by the game's thread only.
    std::shared_ptr<const AudioClip> Made(std::string_view name);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    static void UpdateGains(Voice& voice);

    const int _outputRate;
    mutable std::mutex _lock;
    std::shared_ptr<const AudioClipBank> _clips;
    AudioClipMaker _maker;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _made;
    std::vector<Voice> _voices;
    std::array<Bus, kAudioBusCount> _buses{};
    VoiceId _nextId = 1;
};

}  // namespace engine
