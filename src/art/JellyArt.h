#pragma once

#include "engine/DrawList.h"
#include "engine/ui/Geometry.h"

namespace VorlApp {

// How a Jelly is posed in one frame: the card view and the battle area animate these.
struct JellyPose {
    // Positive squats the body (wider, lower), negative stretches it up.
    float squash = 0.0f;
    // Phase of the soft surface wobble, in radians.
    float wobble = 0.0f;
    // 0 = eyes open, 1 = closed.
    float blink = 0.0f;
    // Lifts the body off the ground, as a share of its height (hops).
    float lift = 0.0f;
    float alpha = 1.0f;
    // Grey with crossed eyes: a Jelly with no health left.
    bool dead = false;
    // Multiplies the level's size (cards show their Jelly larger than the battle does).
    float size = 1.0f;
    // Facing right (towards the Bots) moves the eyes that way.
    float look = 0.0f;
};

// Draws Jellies: soft blobs whose colour and size follow the level, with a face, a shine and,
// for higher levels, something on top (a sprout, horns, a crown).
class JellyArt {
public:
    // Draws a Jelly standing on the bottom of `box` (pixels), centred.
    static void Draw(engine::DrawList& list, const engine::ui::Rect& box, int level,
                     const JellyPose& pose);
    // The body's rectangle in `box` for that level and pose (no wobble), for hit areas,
    // health bars and tests.
    static engine::ui::Rect BodyRect(const engine::ui::Rect& box, int level, const JellyPose& pose);
};

}  // namespace VorlApp
