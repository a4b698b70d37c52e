#pragma once

#include <string>
#include <vector>

#include "balancing/RangedFloat.h"

namespace VorlApp {

// A sound: one of the clips is chosen per play, with a volume and pitch drawn from the ranges.
struct AudioEvent {
    std::string name;
    std::vector<std::string> Clips;  // audio clip resources
    RangedFloat Volume{1.0f, 1.0f};
    RangedFloat Pitch{1.0f, 1.1f};
};

// Music or ambience of an environment.
struct MusicTrackAttributes {
    std::string name;
    std::string AudioClip;
    float Volume = 1.0f;
};

}  // namespace VorlApp
