#pragma once

#include <cstdint>

namespace engine {

// An 8-bit RGBA colour, straight (not premultiplied) alpha.
struct Color {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    // From 0xRRGGBBAA, the way colours are written in the art code.
    static constexpr Color FromHex(uint32_t rgba) {
        return {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba)};
    }
    // From channels in [0, 1]; values outside are clamped.
    static Color FromFloats(float r, float g, float b, float a = 1.0f);

    static constexpr Color White() { return {255, 255, 255, 255}; }
    static constexpr Color Black() { return {0, 0, 0, 255}; }
    static constexpr Color Transparent() { return {0, 0, 0, 0}; }

    // The same colour with its alpha multiplied by `factor` (clamped to [0, 1]).
    Color Faded(float factor) const;

    friend constexpr bool operator==(Color x, Color y) = default;
};

// Channel-wise product, as a tint colours an image: white leaves it unchanged.
Color Multiply(Color x, Color y);

// Channel-wise blend from `x` (t = 0) to `y` (t = 1); t is clamped to [0, 1].
Color Lerp(Color x, Color y, float t);

}  // namespace engine
