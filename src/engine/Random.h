#pragma once

#include <cstdint>

namespace engine {

// Seeded random source (xoshiro256**). The same seed gives the same sequence
// on every machine: no standard-library distribution is involved.
class Random {
public:
    explicit Random(uint64_t seed = 0x6272756d65ull);

    void Seed(uint64_t seed);

    // 64 random bits.
    uint64_t NextBits();
    // Uniform in [0, 1], both ends included (chances compare against it).
    float Value();
    // Uniform in [min, max], both ends included; min > max swaps them.
    float Range(float min, float max);
    // Uniform integer in [minInclusive, maxExclusive); min when the range is empty.
    int Range(int minInclusive, int maxExclusive);

private:
    uint64_t _state[4];
};

}  // namespace engine
