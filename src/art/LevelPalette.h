#pragma once

#include "engine/Color.h"

namespace VorlApp {

// The colours of one Jelly: its body, the darker underside, the shine and the rim.
struct JellyColors {
    engine::Color body;
    engine::Color shade;
    engine::Color highlight;
    engine::Color outline;
};

// How a Jelly's level shows at a glance: every level has its own body colour, and higher
// levels are bigger. After the twelve base colours the cycle repeats a little deeper, so
// level 13 never reads as level 1.
class LevelPalette {
public:
    static constexpr int kBaseColors = 12;

    // Levels below 1 count as level 1.
    static JellyColors JellyColorsForLevel(int level);
    // The Jelly's width as a share of its card, growing with the level up to a cap.
    static float JellySizeForLevel(int level);
    // A grey version of a Jelly, for one that has no health left.
    static JellyColors Dead(const JellyColors& colors);
};

}  // namespace VorlApp
