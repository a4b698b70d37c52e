#pragma once

#include <string>
#include <vector>

namespace VorlApp {

// A temporary advantage earned by watching a rewarded video.
struct AdBoostDefinition {
    enum class Type : int { AutoZap = 0, JellySpeed = 1, GoldPerCoinLoot = 2 };

    std::string name;
    Type BoostType = Type::AutoZap;
    std::string Icon;
    std::string Name;
    std::string Description;
    // Automatic Zaps per second for AutoZap, a multiplier for the other two.
    float Value = 0.0f;
};

// The boost timer's segments, in timer order.
struct AdBoostsBalancing {
    struct Segment {
        const AdBoostDefinition* AdBoost = nullptr;
        // End of the segment in minutes from the start of the timer.
        int Minutes = 0;
    };

    std::string name;
    std::vector<Segment> Segments;
    // Length of the desktop's bonus video, the rewarded video the game plays itself.
    float BonusVideoSeconds = 5.0f;
};

}  // namespace VorlApp
