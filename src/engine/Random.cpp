/*
 * Produces a repeatable stream of 64-bit values with xoshiro256** and shapes it into floats and
 * integers. The results depend only on the seed and the order of calls, so an added or dropped
 * draw shifts the later ones.
 */
#include "engine/Random.h"

#include <utility>

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

Random::Random(uint64_t seed) {
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    for (uint64_t& word : _state) {
        // SplitMix moves `x` on each time, so the four words differ and cannot all be zero, a
        // state the generator would never leave.
        word = SplitMix(x);
    }
}

uint64_t Random::NextBits() {
    uint64_t result = Rotl(_state[1] * 5, 7) * 9;
    uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 45);
    return result;
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1.
    constexpr uint32_t kMax = (1u << 24) - 1;
    return static_cast<float>(static_cast<uint32_t>(NextBits() >> 40)) / static_cast<float>(kMax);
}

float Random::Range(float min, float max) {
    if (min > max) {
        std::swap(min, max);
    }
    return min + (max - min) * Value();
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so the stream does not move.
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Widened first, since the difference of two ints can overflow an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw unbiased for spans that do not divide 2^64.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t bits;
    // For a span of 6 the remainder is 3, so the top four values are redrawn and the rest form
    // whole groups of six.
    do {
        bits = NextBits();
    } while (bits >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(bits % span));
}

}  // namespace engine
