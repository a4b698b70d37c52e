/*
 * Draws random values from a float range and maps values to and from it.
 */
#include "balancing/RangedFloat.h"

#include <algorithm>

#include "engine/Random.h"

namespace VorlApp {

float RangedFloat::GetRandomInRange(engine::Random& random) const {
    // Equal ends return without drawing, so the random generator does not advance.
    if (min == max) {
        return min;
    }
    return min + random.Value() * (max - min);
}

float RangedFloat::MapValue(float v) const {
    if (min == max) {
        return 0.5f;
    }
    return (v - min) / (max - min);
}

float RangedFloat::Lerp01(float v) const {
    return Lerp(std::clamp(v, 0.0f, 1.0f));
}

}  // namespace VorlApp
