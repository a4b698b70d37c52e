#include "ui/FontProperties.h"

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

const FontProperties& FontProperties::Game() {
    // Half the sizes of a phone-sized canvas: fine print, body, emphasis, figures, titles.
    static const FontProperties game{12.0f, 14.0f, 16.0f, 20.0f, 28.0f, 36.0f};
    return game;
}

}  // namespace VorlApp
