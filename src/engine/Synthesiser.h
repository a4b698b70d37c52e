#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/AudioClip.h"

namespace engine {

enum class SynthWave { Sine, Square, Saw, Triangle, Noise };

// One voice of a synthesised sound: a wave (with noise mixed in) through a low-pass filter,
// shaped by an attack-decay-hold-release envelope, its pitch sliding by `sweep` semitones over
// the sound and stepping through `arpeggio`.
struct SynthLayer {
    SynthWave wave = SynthWave::Sine;
    float frequency = 440.0f;    // Hz at the start
    float sweep = 0.0f;          // semitones over the layer's length (negative falls)
    float attack = 0.005f;       // seconds
    float decay = 0.05f;         // seconds to fall to `sustain`
    float sustain = 0.6f;        // level held after the decay, 0 to 1
    float hold = 0.05f;          // seconds at the sustain level
    float release = 0.1f;        // seconds to silence
    float noise = 0.0f;          // share of noise mixed into the wave, 0 to 1
    float lowpass = 0.0f;        // cut-off in Hz at the start; 0: no filter
    float lowpassEnd = 0.0f;     // cut-off at the end; 0: as at the start
    std::vector<int> arpeggio;   // semitone offsets stepped through, cycling
    float arpeggioStep = 0.06f;  // seconds per arpeggio note
    float duty = 0.5f;           // share of a square wave's period spent high
    float volume = 0.8f;
    float delay = 0.0f;  // seconds into the sound where this layer begins

    float Length() const { return attack + decay + hold + release; }
};

// A sound effect: its layers summed. `variants` clips are made from it, each detuned by
// `variantDetune` semitones from the one before and with noise of its own, so that a sound
// heard many times a minute (a hit, a coin) never repeats exactly.
struct SynthClip {
    std::string name;
    int variants = 1;
    float variantDetune = 0.0f;
    std::vector<SynthLayer> layers;

    // The clip names it makes: `name` alone, or "name_1" to "name_<variants>".
    std::vector<std::string> ClipNames() const;
};

// The sample rate every clip is made at; the mixer resamples to the sound card's.
constexpr int kSynthSampleRate = 22050;

// Bounds of what the synthesiser accepts, checked by the data loader.
constexpr int kMaxSynthVariants = 8;
constexpr int kMaxSynthLayers = 8;
constexpr float kMaxSynthSeconds = 10.0f;

// Renders variant `variant` (0-based) of `clip`. The same parameters always give the same
// samples; every sample is finite and within [-1, 1].
AudioClip RenderSynthClip(const SynthClip& clip, int variant, int sampleRate = kSynthSampleRate);

// Adds one layer to `out` from sample `offset`, times `gain`, wrapping past the end when `wrap`
// (a loop's tail sounds at its start). `semitones` shifts its pitch; `seed` picks its noise.
void RenderSynthLayer(const SynthLayer& layer, float semitones, uint32_t seed, int sampleRate,
                      std::vector<float>& out, size_t offset, bool wrap, float gain);

// Scales `samples` down when layers summed above full scale, so that no sample clips; a
// sample that is not a number becomes silence.
void LimitPeak(std::vector<float>& samples);

// A stable hash of a text, for seeds and cache keys.
uint32_t SynthHash(const std::string& text, uint32_t seed = 2166136261u);

}  // namespace engine
