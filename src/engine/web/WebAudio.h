#pragma once

#include <memory>
#include <vector>

#include "engine/AudioMixer.h"

namespace engine::web {

// The game's mixer played through the page's Web Audio context. Browsers start sound only after
// the player's first press or key, so until then (and while the page is hidden) the mixer is
// stepped on in silence, frame by frame: sounds and music are where they would be, and none
// piles up to burst out at the first tap.
class WebAudio {
public:
    WebAudio() = default;
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    // Makes the context (suspended until StartOnGesture) and the mixer at its rate; false (and
    // one log line) when the browser has no Web Audio: the game then plays silent.
    bool Open();
    // Called on a press or key: resumes the context if the browser now allows it.
    void StartOnGesture();
    // While paused the context is suspended and the game's sounds hold where they are.
    void SetPaused(bool paused);
    // Once a frame: steps the mixer over `seconds` when the context does not pull it.
    void Step(double seconds);

    AudioOutput& Output();
    AudioMixer* Mixer() { return _mixer.get(); }

    // For the context's callback: fills `frames` interleaved stereo frames.
    void Mix(float* out, int frames);

    // Frames the page's context has pulled, and the loudest sample among them (what a test
    // checks the sound by).
    long PlayedFrames() const { return _played; }
    float Peak() const { return _peak; }

private:
    std::unique_ptr<AudioMixer> _mixer;
    std::vector<float> _scratch;
    bool _paused = false;
    double _owed = 0.0;
    long _played = 0;
    float _peak = 0.0f;
};

}  // namespace engine::web
