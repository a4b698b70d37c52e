#include "art/LevelPalette.h"

#include <algorithm>
#include <array>

namespace VorlApp {

namespace {

using engine::Color;

// Chosen so that neighbouring levels never look alike.
constexpr std::array<uint32_t, LevelPalette::kBaseColors> kBodies = {
    0x7EE08AFF,  // 1 mint
    0x63C3FFFF,  // 2 sky
    0xB48CFFFF,  // 3 lilac
    0xFF86C6FF,  // 4 pink
    0xFFA552FF,  // 5 orange
    0x3ED6C0FF,  // 6 teal
    0xFFD84DFF,  // 7 lemon
    0x6C7CFFFF,  // 8 indigo
    0xFF5E6EFF,  // 9 cherry
    0xB6E33EFF,  // 10 lime
    0xE05CFFFF,  // 11 magenta
    0xFFC23DFF,  // 12 gold
};

Color Grey(Color c) {
    auto luma = static_cast<uint8_t>((c.r * 30 + c.g * 59 + c.b * 11) / 100);
    return {luma, luma, luma, c.a};
}

}  // namespace

JellyColors LevelPalette::JellyColorsForLevel(int level) {
    int index = std::max(level, 1) - 1;
    int cycle = index / kBaseColors;
    Color body = Color::FromHex(kBodies[static_cast<size_t>(index % kBaseColors)]);
    // Each later cycle is a deeper shade of the same colour.
    body = engine::Lerp(body, Color::Black(), std::min(0.18f * static_cast<float>(cycle), 0.5f));
    JellyColors c;
    c.body = body;
    c.shade = engine::Lerp(body, Color::Black(), 0.28f);
    c.highlight = engine::Lerp(body, Color::White(), 0.65f);
    c.outline = engine::Lerp(body, Color::FromHex(0x1B1030FF), 0.62f);
    return c;
}

float LevelPalette::JellySizeForLevel(int level) {
    float grown = 0.58f + 0.028f * static_cast<float>(std::max(level, 1) - 1);
    return std::min(grown, 0.86f);
}

JellyColors LevelPalette::Dead(const JellyColors& colors) {
    return {Grey(colors.body), Grey(colors.shade), Grey(colors.highlight), Grey(colors.outline)};
}

}  // namespace VorlApp
