#pragma once

#include <cstdint>

#include "engine/Color.h"
#include "engine/DrawList.h"
#include "engine/ui/Geometry.h"

namespace VorlApp {

// The particles of a battle effect, worked out from the effect's seed and age alone (so a
// paused battle shows the same particles frame after frame and a screenshot never depends on
// the machine): each is a soft dot, a bright core in a faint halo, thrown from the effect's
// point with its own speed, lifetime and size, pulled by the effect's gravity.
class EffectParticles {
public:
    struct Emitter {
        // How many particles the effect throws in all, spread over `emitSeconds` (0: all at
        // once).
        int count = 12;
        float emitSeconds = 0.0f;
        // Seconds each lives (each one between 60 % and 100 % of it).
        float lifetime = 0.6f;
        // Pixels per second out from the point, between the two.
        float minSpeed = 40.0f;
        float maxSpeed = 120.0f;
        // Directions, degrees counter-clockwise from the right: the spread around `direction`.
        float direction = 90.0f;
        float spread = 360.0f;
        // Pixels per second per second downwards (negative: the particles rise).
        float gravity = 0.0f;
        // Pixels: the core's radius at birth; particles shrink as they die.
        float size = 4.0f;
        engine::Color color = engine::Color::White();
        // The halo around each core (none: only the cores, for the lowest quality).
        bool halo = true;
        // A short streak behind each particle, along its flight.
        bool trails = false;
    };

    // Draws the particles of an effect started `age` seconds ago at `origin`; `alpha` fades
    // them all (the effect dying out). Returns how many were drawn.
    static int Draw(engine::DrawList& list, engine::ui::Vec2 origin, const Emitter& emitter,
                    uint32_t seed, float age, float alpha);
};

}  // namespace VorlApp
