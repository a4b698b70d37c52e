/*
 * Turns layers of waves and noise into audio samples. RenderSynthClip sizes one buffer to the
 * latest layer end, has RenderSynthLayer add each layer to it, then calls LimitPeak on the sum
 * before converting it to an AudioClip. Per sample, RenderSynthLayer takes a Wave value, blends in
 * noise, filters it and multiplies by Envelope. Layers share nothing but the output buffer: phase,
 * filter state and noise generator start afresh in each call.
 */
#include "engine/Synthesiser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// A small, fast generator of white noise with a fixed sequence per seed.
class NoiseSource {
public:
    // A xorshift state of zero would stay zero for ever, so seed 0 is swapped for a non-zero
    // constant.
    explicit NoiseSource(uint32_t seed) : _state(seed != 0 ? seed : 0x9e3779b9u) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) * (2.0f / 4294967295.0f) - 1.0f;
    }

private:
    uint32_t _state;
};

// Each stage subtracts its length from t, so the next one counts from its own start. With the
// default layer, t = 0.03 lies 0.025 s into the 0.05 s decay: 1 - 0.4 * 0.5 = 0.8. A decay, hold
// or release of zero length fails its test and is skipped, so nothing divides by zero.
float Envelope(const SynthLayer& l, float t) {
    if (t < l.attack) {
        return l.attack > 0.0f ? t / l.attack : 1.0f;
    }
    t -= l.attack;
    if (t < l.decay) {
        return 1.0f - (1.0f - l.sustain) * (t / l.decay);
    }
    t -= l.decay;
    if (t < l.hold) {
        return l.sustain;
    }
    t -= l.hold;
    if (t < l.release) {
        return l.sustain * (1.0f - t / l.release);
    }
    return 0.0f;
}

float Wave(SynthWave wave, float phase, float duty, NoiseSource& noise) {
    switch (wave) {
        case SynthWave::Sine:
            return std::sin(phase * 2.0f * std::numbers::pi_v<float>);
        case SynthWave::Square:
            return phase < duty ? 1.0f : -1.0f;
        case SynthWave::Saw:
            return 2.0f * phase - 1.0f;
        case SynthWave::Triangle:
            return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case SynthWave::Noise:
            return noise.Next();
    }
    return 0.0f;
}

}  // namespace

// FNV-1a, byte by byte. An empty text returns the seed itself, and passing one hash as the next
// seed equals hashing the joined texts.
uint32_t SynthHash(const std::string& text, uint32_t seed) {
    uint32_t h = seed;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

void LimitPeak(std::vector<float>& samples) {
    constexpr float kCeiling = 0.89f;  // about -1 dB
    float peak = 0.0f;
    for (float& s : samples) {
        // Cleared before the peak is taken: an infinite peak would make the gain 0 and silence the
        // whole clip.
        if (!std::isfinite(s)) {
            s = 0.0f;
        }
        peak = std::max(peak, std::fabs(s));
    }
    if (peak > kCeiling) {
        const float gain = kCeiling / peak;
        for (float& s : samples) {
            s *= gain;
        }
    }
}

std::vector<std::string> SynthClip::ClipNames() const {
    if (variants <= 1) {
        return {name};
    }
    std::vector<std::string> names;
    // Suffixes count from 1, whereas RenderSynthClip counts variants from 0.
    for (int v = 1; v <= variants; ++v) {
        names.push_back(name + "_" + std::to_string(v));
    }
    return names;
}

void RenderSynthLayer(const SynthLayer& layer, float semitones, uint32_t seed, int sampleRate,
                      std::vector<float>& out, size_t offset, bool wrap, float gain) {
    if (out.empty() || sampleRate <= 0) {
        return;
    }
    const float length = layer.Length();
    const size_t count = static_cast<size_t>(length * static_cast<float>(sampleRate));
    NoiseSource noise(seed);
    const float dt = 1.0f / static_cast<float>(sampleRate);
    const float baseRatio = std::exp2(semitones / 12.0f);
    const float lowStart = layer.lowpass;
    const float lowEnd = layer.lowpassEnd > 0.0f ? layer.lowpassEnd : layer.lowpass;
    float phase = 0.0f;
    float filtered = 0.0f;
    // Pitch and cut-off move smoothly but need not be recomputed every sample.
    constexpr size_t kControlStep = 32;
    float frequency = 0.0f;
    float alpha = 1.0f;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * dt;
        if (i % kControlStep == 0) {
            const float progress = length > 0.0f ? t / length : 0.0f;
            float shift = layer.sweep * progress;
            if (!layer.arpeggio.empty() && layer.arpeggioStep > 0.0f) {
                // With steps of 0.06 s, t = 0.2 gives step 3, which in a three-note arpeggio is
                // the first note again.
                const size_t step = static_cast<size_t>(t / layer.arpeggioStep);
                shift += static_cast<float>(layer.arpeggio[step % layer.arpeggio.size()]);
            }
            frequency = layer.frequency * baseRatio * std::exp2(shift / 12.0f);
            if (lowStart > 0.0f) {
                const float cutoff = lowStart + (lowEnd - lowStart) * progress;
                // One-pole RC filter: alpha is the share of the gap to the input closed per
                // sample, about 0.22 for a 1000 Hz cut-off at 22050 Hz.
                const float rc = 1.0f / (2.0f * std::numbers::pi_v<float> * cutoff);
                alpha = dt / (rc + dt);
            }
        }
        float value = Wave(layer.wave, phase, layer.duty, noise);
        if (layer.noise > 0.0f && layer.wave != SynthWave::Noise) {
            // A blend, not a sum: 0.25 keeps three quarters of the wave.
            value += (noise.Next() - value) * layer.noise;
        }
        if (lowStart > 0.0f) {
            filtered += (value - filtered) * alpha;
            value = filtered;
        }
        phase += frequency * dt;
        // Wave's square, saw and triangle formulas need the phase within one period, 0 to 1.
        phase -= std::floor(phase);
        size_t index = offset + i;
        if (index >= out.size()) {
            if (!wrap) {
                break;
            }
            // The remainder lets a tail longer than the buffer go round it several times.
            index %= out.size();
        }
        out[index] += value * Envelope(layer, t) * layer.volume * gain;
    }
}

AudioClip RenderSynthClip(const SynthClip& clip, int variant, int sampleRate) {
    float seconds = 0.0f;
    for (const SynthLayer& layer : clip.layers) {
        seconds = std::max(seconds, layer.delay + layer.Length());
    }
    seconds = std::min(seconds, kMaxSynthSeconds);
    // The extra sample keeps the buffer from being empty, even for a clip without layers. Whatever
    // runs past the length cap is dropped, as the layers are rendered without wrapping.
    std::vector<float> rendered(static_cast<size_t>(seconds * static_cast<float>(sampleRate)) + 1,
                                0.0f);
    // Variants and layers get seeds spaced by different steps, so their noise differs; unsigned
    // overflow just wraps.
    const uint32_t seed = SynthHash(clip.name) + static_cast<uint32_t>(variant) * 7919u;
    const float detune = clip.variantDetune * static_cast<float>(variant);
    for (size_t i = 0; i < clip.layers.size(); ++i) {
        const SynthLayer& layer = clip.layers[i];
        const size_t offset = static_cast<size_t>(layer.delay * static_cast<float>(sampleRate));
        RenderSynthLayer(layer, detune, seed + static_cast<uint32_t>(i) * 104729u, sampleRate,
                         rendered, offset, false, 1.0f);
    }
    LimitPeak(rendered);
    return AudioClip::FromFloats(sampleRate, rendered);
}

}  // namespace engine
