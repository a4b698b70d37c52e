#pragma once

namespace engine {
class Random;
}

namespace VorlApp {

// A float range; each use of a cooldown draws a fresh value from it.
struct RangedFloat {
    float min = 0.0f;
    float max = 0.0f;

    // min when both ends are equal, else min + r * (max - min) with r uniform in [0, 1].
    float GetRandomInRange(engine::Random& random) const;
    // (v - min) / (max - min); 0.5 when the ends are equal.
    float MapValue(float v) const;
    float Lerp(float v) const { return min + (max - min) * v; }
    // Lerp with v clamped to [0, 1].
    float Lerp01(float v) const;
};

}  // namespace VorlApp
