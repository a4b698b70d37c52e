#pragma once

#include "balancing/UnitType.h"
#include "engine/DrawList.h"
#include "engine/ui/Geometry.h"

namespace VorlApp {

// How a Bot is posed in one frame.
struct BotPose {
    // Phase of the idle bounce and the tread roll, in radians.
    float phase = 0.0f;
    float alpha = 1.0f;
    // Facing left (towards the Jellies) is the default.
    bool facingRight = false;
    // The Bot's own shadow; off where the ground under it is shaded already.
    bool shadow = true;
};

// Draws Bots as small machines: a body on treads, a head with a glowing visor and an antenna.
// Each Bot kind has its own paint and build; the boss is bigger and horned.
class BotArt {
public:
    // Draws a Bot standing on the bottom of `box` (pixels). Non-robot types draw nothing.
    static void Draw(engine::DrawList& list, const engine::ui::Rect& box, UnitType type,
                     const BotPose& pose);
};

}  // namespace VorlApp
