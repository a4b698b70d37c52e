#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: mono 16-bit samples at a sample rate, as a sound file keeps them, so
// the game's two minutes of music and effects take half the memory of floating-point ones.
// Voices play it at any pitch and pan, so one clip serves every variant of a request.
struct AudioClip {
    // One sample step of full scale.
    static constexpr float kFullScale = 32767.0f;

    int sampleRate = 22050;
    std::vector<int16_t> samples;

    // The clip of `rendered` samples in [-1, 1]; louder ones are clipped, and a sample that is
    // not a number becomes silence.
    static AudioClip FromFloats(int sampleRate, const std::vector<float>& rendered) {
        AudioClip clip;
        clip.sampleRate = sampleRate;
        clip.samples.reserve(rendered.size());
        for (float s : rendered) {
            const float v = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
            clip.samples.push_back(static_cast<int16_t>(std::lround(v * kFullScale)));
        }
        return clip;
    }
    // Sample `i` in [-1, 1].
    float At(size_t i) const { return static_cast<float>(samples[i]) / kFullScale; }

    double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

// The clips a game can play, by name.
using AudioClipBank = std::map<std::string, AudioClip, std::less<>>;

}  // namespace engine
