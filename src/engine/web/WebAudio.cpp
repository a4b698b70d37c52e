/*
 * Feeds the game's mixer to the browser's audio callback, and advances it by the clock while the
 * context is not running. The callback enters through brume_audio_mix, which finds the object in
 * s_audio; Open sets that pointer and the destructor clears it. Mix and Step both move the same
 * mixer, so Step gives way as soon as the context reports that it runs.
 */
#include "engine/web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine::web {

namespace {

WebAudio* s_audio = nullptr;
constexpr int kBlockFrames = 2048;

// A script processor pulls blocks of the game's mixer on the page's thread (the game has no
// other thread). Returns the context's rate, or 0 without Web Audio.
// clang-format off
EM_JS(int, brume_audio_open, (int blockFrames), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
        return 0;
    }
    const context = new Context({latencyHint : "interactive"});
    const buffer = _malloc(blockFrames * 2 * 4);
    const node = context.createScriptProcessor(blockFrames, 0, 2);
    node.onaudioprocess = function(event) {
        const out = event.outputBuffer;
        const frames = out.length;
        _brume_audio_mix(buffer, frames);
        // The heap view is looked up after mixing, because Emscripten replaces it when the memory
        // grows. A float's index is its byte address / 4.
        const mixed = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + frames * 2);
        const left = out.getChannelData(0);
        const right = out.getChannelData(1);
        for (let i = 0; i < frames; ++i) {
            left[i] = mixed[2 * i];
            right[i] = mixed[2 * i + 1];
        }
    };
    node.connect(context.destination);
    Module.brumeAudio = {context : context, node : node};
    return context.sampleRate | 0;
});

EM_JS(int, brume_audio_running, (),
      { return Module.brumeAudio && Module.brumeAudio.context.state == "running" ? 1 : 0; });

EM_JS(void, brume_audio_resume, (), {
    if (Module.brumeAudio && Module.brumeAudio.context.state != "running") {
        // The browser may refuse before a gesture; the rejection is dropped and a later gesture
        // tries again.
        Module.brumeAudio.context.resume().catch(function(){});
    }
});

EM_JS(void, brume_audio_suspend, (), {
    if (Module.brumeAudio) {
        Module.brumeAudio.context.suspend().catch(function(){});
    }
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void brume_audio_mix(float* out, int frames) {
    // Without an object the block must still be filled, or the page would play whatever the buffer
    // held before.
    if (s_audio != nullptr) {
        s_audio->Mix(out, frames);
    } else {
        std::fill(out, out + frames * 2, 0.0f);
    }
}

WebAudio::~WebAudio() {
    if (s_audio == this) {
        brume_audio_suspend();
        s_audio = nullptr;
    }
}

bool WebAudio::Open() {
    const int rate = brume_audio_open(kBlockFrames);
    if (rate <= 0) {
        LogInfo("WebAudio > this browser has no Web Audio; the game plays silent.");
        return false;
    }
    _mixer = std::make_unique<AudioMixer>(rate);
    s_audio = this;
    return true;
}

void WebAudio::StartOnGesture() {
    if (_mixer != nullptr && !_paused) {
        brume_audio_resume();
    }
}

void WebAudio::SetPaused(bool paused) {
    // Kept even without a mixer, so a pause set before Open holds afterwards.
    _paused = paused;
    if (_mixer == nullptr) {
        return;
    }
    if (paused) {
        brume_audio_suspend();
    } else {
        brume_audio_resume();
    }
}

void WebAudio::Step(double seconds) {
    if (_mixer == nullptr || _paused || brume_audio_running() != 0) {
        // Time owed is dropped once the context pulls for itself, or the mixer would be advanced
        // twice for it.
        _owed = 0.0;
        return;
    }
    _owed += seconds * _mixer->OutputRate();
    // At most 8192 frames per call: after a one-second stall at 48000 Hz, 39808 stay owed for
    // later calls. Fractions of a frame carry over too.
    const int frames = std::min(static_cast<int>(_owed), kBlockFrames * 4);
    if (frames <= 0) {
        return;
    }
    _owed -= frames;
    _scratch.resize(static_cast<size_t>(frames) * 2);
    _mixer->Mix(_scratch.data(), frames);
}

void WebAudio::Mix(float* out, int frames) {
    // Suspending takes effect asynchronously, so a block may still be asked for after the pause.
    if (_mixer == nullptr || _paused) {
        std::fill(out, out + frames * 2, 0.0f);
        return;
    }
    _mixer->Mix(out, frames);
    _played += frames;
    for (int i = 0; i < frames * 2; ++i) {
        _peak = std::max(_peak, std::abs(out[i]));
    }
}

AudioOutput& WebAudio::Output() {
    if (_mixer != nullptr) {
        return *_mixer;
    }
    return SilentAudioOutput::Instance();
}

}  // namespace engine::web
