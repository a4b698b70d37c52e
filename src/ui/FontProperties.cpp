/*
 * Maps size classes to font sizes and back. SizeOf looks up the size of a class, and Nearest uses
 * it to compare each of the six classes with a given size, so both follow whatever values the
 * instance holds.
 */
#include "ui/FontProperties.h"

#include <cmath>

#include "ui/FancyText.h"

namespace VorlApp {

float FontProperties::SizeOf(FancyTextSize size) const {
    switch (size) {
        case FancyTextSize::XS:
            return TextSize_XS;
        case FancyTextSize::S:
            return TextSize_S;
        case FancyTextSize::L:
            return TextSize_L;
        case FancyTextSize::XL:
            return TextSize_XL;
        case FancyTextSize::XXL:
            return TextSize_XXL;
        case FancyTextSize::M:
        case FancyTextSize::Custom:
            break;
    }
    return TextSize_M;
}

FancyTextSize FontProperties::Nearest(float fontSize) const {
    constexpr FancyTextSize kClasses[] = {FancyTextSize::XS, FancyTextSize::S,  FancyTextSize::M,
                                          FancyTextSize::L,  FancyTextSize::XL, FancyTextSize::XXL};
    FancyTextSize best = FancyTextSize::M;
    // A negative value marks that nothing has been compared yet; a real distance is at least 0.
    float bestDistance = -1.0f;
    for (FancyTextSize size : kClasses) {
        const float distance = std::fabs(SizeOf(size) - fontSize);
        // With ascending sizes, `<=` lets the later, larger class win a tie: with Game's sizes, 13
        // is 1 away from both 12 and 14 and gives S.
        if (bestDistance < 0.0f || distance <= bestDistance) {
            best = size;
            bestDistance = distance;
        }
    }
    return best;
}

const FontProperties& FontProperties::Game() {
    // For the 540-unit-wide portrait canvas, about a fifth apart: fine print, body, lines,
    // emphasis, figures and page titles, popup titles.
    static const FontProperties game{12.0f, 14.0f, 17.0f, 20.0f, 26.0f, 34.0f};
    return game;
}

}  // namespace VorlApp
