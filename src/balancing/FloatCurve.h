#pragma once

#include <vector>

namespace VorlApp {

// A keyframed curve from float to float: linear between keys, flat beyond the first and the
// last key. Keys are sorted by time; an empty curve is 0 everywhere.
struct FloatCurve {
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };
    std::vector<Key> keys;

    float Evaluate(float time) const;
};

}  // namespace VorlApp
