#pragma once

#include <atomic>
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

    // While the game is paused (the window lost its focus or was minimised) the card plays
    // silence and the game's sounds and music hold where they are, to go on when it comes back.
    void SetPaused(bool paused) { _paused.store(paused); }
    bool IsPaused() const { return _paused.load(); }

private:
    static void Feed(void* self, unsigned char* stream, int bytes);

    std::unique_ptr<AudioMixer> _mixer;
    bool _open = false;
    std::atomic<bool> _paused{false};
    bool _subsystemStarted = false;
};

}  // namespace engine::sdl
