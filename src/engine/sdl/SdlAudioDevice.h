#pragma once

#include <memory>

#include "engine/AudioMixer.h"

namespace engine::sdl {

// The sound card, opened through SDL_mixer and fed by the game's own mixer from SDL's audio
// thread. Without a card (a server, a remote desktop, a card another program holds) the game
// plays silent: one log line, no error.
class SdlAudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // False (and logged once) when there is no sound; the game then plays on the silent output.
    bool Open();
    void Close();
    bool IsOpen() const { return _open; }

    // The mixer the game plays on: the device's when open, else a silent one.
    AudioOutput& Output();
    AudioMixer* Mixer() { return _mixer.get(); }

    // Waits, at most `maxSeconds`, until every sound (not music or ambience loops) has played
    // out, so that quitting does not cut the last one short.
    void Drain(double maxSeconds);

private:
    static void Feed(void* self, unsigned char* stream, int bytes);

    std::unique_ptr<AudioMixer> _mixer;
    bool _open = false;
    bool _subsystemStarted = false;
};

}  // namespace engine::sdl
