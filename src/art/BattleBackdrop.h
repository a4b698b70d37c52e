#pragma once

#include "balancing/StageBalancing.h"
#include "engine/DrawList.h"
#include "engine/ui/Geometry.h"

namespace VorlApp {

// The painted scenery behind the battle: one look per stage environment (lab, city, beach,
// airport), with a ground line the units stand on and a little motion (bubbles, clouds,
// waves, runway lights).
class BattleBackdrop {
public:
    // Share of the area's height, from the top, where the ground begins.
    static constexpr float kGroundLine = 0.74f;

    // Draws the scenery of `environment` over `area` (pixels); `time` (seconds) moves it.
    // `lap` counts how often the stages have gone round the environments before: the same
    // place comes back after dark (odd laps: stars and fireflies) or at sunset (even laps from
    // 2: a low sun and drifting dust), so a later stage never looks like an earlier one.
    static void Draw(engine::DrawList& list, const engine::ui::Rect& area, Environment environment,
                     float time, int lap = 0);
    // The y of the ground line in `area`: the feet of the units.
    static float GroundY(const engine::ui::Rect& area);
    // The name shown for an environment ("Lab", "City", "Beach", "Airport").
    static const char* DisplayName(Environment environment);
};

}  // namespace VorlApp
