/*
 * Blends the four corners bilinearly and tints them; each Lerp rounds to whole bytes, so At rounds
 * along u and again along v.
 */
#include "engine/ColorGradient.h"

namespace engine {

Color ColorGradient::At(float u, float v) const {
    Color top = Lerp(topLeft, topRight, u);
    Color bottom = Lerp(bottomLeft, bottomRight, u);
    return Lerp(top, bottom, v);
}

ColorGradient ColorGradient::Tinted(Color tint) const {
    return {Multiply(topLeft, tint), Multiply(topRight, tint), Multiply(bottomLeft, tint),
            Multiply(bottomRight, tint)};
}

}  // namespace engine
