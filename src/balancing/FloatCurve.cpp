/*
 * Evaluates a keyframed curve by clamping at both ends and searching the keys in order between
 * them.
 */
#include "balancing/FloatCurve.h"

#include <cmath>

namespace VorlApp {

float FloatCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    // NaN fails every comparison, so it is caught here and takes the first value.
    if (std::isnan(time) || time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& right = keys[i];
        if (time <= right.time) {
            const Key& left = keys[i - 1];
            float span = right.time - left.time;
            if (span <= 0.0f) {
                return right.value;
            }
            float t = (time - left.time) / span;
            // Keys (0, 10) and (2, 20) at time 0.5 give t = 0.25 and the value 12.5.
            return left.value + (right.value - left.value) * t;
        }
    }
    return keys.back().value;
}

}  // namespace VorlApp
