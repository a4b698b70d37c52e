/*
 * Does colour arithmetic on 8-bit channels. Float inputs and blend factors are clamped before
 * anything is scaled and rounded, so no result wraps round a byte.
 */
#include "engine/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
uint8_t ToByte(float v) {
    if (!(v > 0.0f)) {  // also catches NaN
        return 0;
    }
    return static_cast<uint8_t>(std::lround(std::min(v, 1.0f) * 255.0f));
}

// Adding 127 before the division rounds to nearest: 128 * 128 gives 16511 / 255 = 64.
uint8_t MultiplyBytes(uint8_t x, uint8_t y) {
    // Rounded so that 255 * v gives v back exactly.
    return static_cast<uint8_t>((static_cast<unsigned>(x) * y + 127u) / 255u);
}

float Clamp01(float t) {
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    return std::min(t, 1.0f);
}
}  // namespace

Color Color::FromFloats(float r, float g, float b, float a) {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

Color Color::Faded(float factor) const {
    Color c = *this;
    c.a = ToByte(Clamp01(factor) * (a / 255.0f));
    return c;
}

Color Multiply(Color x, Color y) {
    return {MultiplyBytes(x.r, y.r), MultiplyBytes(x.g, y.g), MultiplyBytes(x.b, y.b),
            MultiplyBytes(x.a, y.a)};
}

Color Lerp(Color x, Color y, float t) {
    t = Clamp01(t);
    auto mix = [t](uint8_t p, uint8_t q) {
        // The difference is taken in float, so a falling channel works too: 200 to 100 at t = 0.25
        // gives 175.
        return static_cast<uint8_t>(std::lround(p + (static_cast<float>(q) - p) * t));
    };
    return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
}

}  // namespace engine
