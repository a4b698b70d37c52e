#pragma once

#include "engine/Color.h"

namespace engine {

// A four-corner colour gradient over a box, as battle texts and titles use
// it. A vertical gradient has equal left and right corners.
struct ColorGradient {
    Color topLeft;
    Color topRight;
    Color bottomLeft;
    Color bottomRight;

    static constexpr ColorGradient Vertical(Color top, Color bottom) {
        return {top, top, bottom, bottom};
    }
    static constexpr ColorGradient Solid(Color c) { return {c, c, c, c}; }

    // The colour at normalised box position (u, v): u from left to right,
    // v from top to bottom, both clamped to [0, 1].
    Color At(float u, float v) const;

    // Every corner multiplied by `tint`.
    ColorGradient Tinted(Color tint) const;

    friend constexpr bool operator==(const ColorGradient& x, const ColorGradient& y) = default;
};

}  // namespace engine
