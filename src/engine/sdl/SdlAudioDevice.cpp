/*
 * Runs the sound card through SDL_mixer: Open starts SDL's audio subsystem, opens the card and
 * hooks Feed in, and SDL's audio thread then calls Feed to pull samples from the AudioMixer. The
 * pause flag is atomic because the game sets it while that thread reads it. Close undoes the steps
 * in reverse and leaves the mixer object alive.
 */
#include "engine/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <string>

#include "engine/Log.h"

namespace engine::sdl {

namespace {

void SayNoSound(const std::string& what) {
    // One line: a machine without sound is an ordinary case, not a failure of the game.
    LogWarning("SdlAudioDevice > " + what + "; the game plays without sound");
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

bool SdlAudioDevice::Open() {
    if (_open) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SayNoSound(std::string("no audio driver (") + SDL_GetError() + ")");
        return false;
    }
    // Noted before the card is tried, so that Close gives the subsystem back on the failure paths
    // below.
    _subsystemStarted = true;
    // Float stereo is what the game's mixer makes; the card's own rate is taken as it is.
    if (Mix_OpenAudioDevice(48000, AUDIO_F32SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        SayNoSound(std::string("no sound card could be opened (") + Mix_GetError() + ")");
        Close();
        return false;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_F32SYS || channels != 2) {
        SayNoSound("the sound card offers no float stereo output");
        // Closed here because Close skips the card while _open is still false.
        Mix_CloseAudio();
        Close();
        return false;
    }
    // Made before the hook is set, since Feed may run at once, and at the card's actual rate,
    // which may differ from 48000.
    _mixer = std::make_unique<AudioMixer>(rate);
    Mix_HookMusic(&SdlAudioDevice::Feed, this);
    _open = true;
    LogInfo("SdlAudioDevice > sound at " + std::to_string(rate) + " Hz through the \"" +
            (SDL_GetCurrentAudioDriver() != nullptr ? SDL_GetCurrentAudioDriver() : "?") +
            "\" driver");
    return true;
}

void SdlAudioDevice::Feed(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // A frame is two 4-byte floats, so 8192 bytes make 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    if (device->_paused.load()) {
        std::memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    if (device->_mixer != nullptr && frames > 0) {
        device->_mixer->Mix(reinterpret_cast<float*>(stream), frames);
    }
}

void SdlAudioDevice::Drain(double maxSeconds) {
    // Paused, nothing plays out: there is nothing to wait for.
    if (!_open || _mixer == nullptr || _paused.load()) {
        return;
    }
    const Uint64 start = SDL_GetTicks64();
    // Voices run out only as Feed mixes them on the audio thread, so this just polls; 0.5 seconds
    // gives up after 500 ms.
    while (static_cast<double>(SDL_GetTicks64() - start) < maxSeconds * 1000.0 &&
           _mixer->ActiveVoices(AudioBus::Sound) > 0) {
        SDL_Delay(10);
    }
}

void SdlAudioDevice::Close() {
    if (_open) {
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        _open = false;
    }
    // Kept apart from _open to cover a half-finished Open; the cleared flags make a second Close
    // harmless.
    if (_subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemStarted = false;
    }
}

AudioOutput& SdlAudioDevice::Output() {
    if (_mixer != nullptr) {
        return *_mixer;
    }
    return SilentAudioOutput::Instance();
}

}  // namespace engine::sdl
