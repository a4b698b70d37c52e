#pragma once

#include "engine/DrawList.h"
#include "engine/ui/Geometry.h"

namespace VorlApp {

// The tutorial's pointing hand: a white glove whose fingertip is the point it shows.
class PointerHandArt {
public:
    // Draws the hand with its fingertip on `tip`; `size` is the hand's height in pixels;
    // `press` from 0 (finger raised) to 1 (pressed down, the hand a little smaller).
    static void Draw(engine::DrawList& list, engine::ui::Vec2 tip, float size, float press,
                     float alpha);
    // A ring that spreads from `center` as `progress` runs from 0 to 1 and fades out.
    static void Ripple(engine::DrawList& list, engine::ui::Vec2 center, float radius,
                       float progress, float alpha);
    // A soft pulsing halo around `center` that draws the eye to it; `phase` in seconds.
    static void Halo(engine::DrawList& list, engine::ui::Vec2 center, float radius, float phase,
                     float alpha);
};

}  // namespace VorlApp
