#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: mono samples in [-1, 1] at a sample rate. Voices play it at any pitch
// and pan, so one clip serves every variant of a request.
struct AudioClip {
    int sampleRate = 22050;
    std::vector<float> samples;

    double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

// The clips a game can play, by name.
using AudioClipBank = std::map<std::string, AudioClip, std::less<>>;

}  // namespace engine
