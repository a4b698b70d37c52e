#pragma once

namespace VorlApp {

enum class FancyTextSize : int;

// The game's six text sizes, shared by every text that names a size class, so that two texts
// of the same rank read alike on every page.
struct FontProperties {
    float TextSize_XS = 20.0f;
    float TextSize_S = 24.0f;
    float TextSize_M = 32.0f;
    float TextSize_L = 40.0f;
    float TextSize_XL = 48.0f;
    float TextSize_XXL = 60.0f;

    // The size of a class; any class that is not one of the six counts as M.
    float SizeOf(FancyTextSize size) const;
    // The class whose size is nearest `fontSize` (the larger on a tie).
    FancyTextSize Nearest(float fontSize) const;

    // The sizes the desktop game ships with, for its 540-unit-wide portrait canvas.
    static const FontProperties& Game();
};

}  // namespace VorlApp
