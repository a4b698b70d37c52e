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
    // The Jelly's own shadow; off where the ground under it is shaded already.
    bool shadow = true;
};

// What makes each Jelly level look like itself. The levels come in families of six (drops,
// blobs, goos, slimes, oozes): the family gives the body's shape, the place in the family the
// face and what grows on top, and the glow around the body grows with the level.
struct JellyDesign {
    enum class Shape { Drop, Round, Wide, Lumpy, Spiky };
    enum class Face { Dots, Round, Happy, Wobbly, Brave, Stars };
    enum class Topping { None, Sprout, Antenna, Horns, Bow, Crown };
    Shape shape = Shape::Round;
    Face face = Face::Round;
    Topping topping = Topping::None;
    // 0 for the first family; grows with every level after it, up to 1.
    float glow = 0.0f;
};

// Draws Jellies: soft blobs whose colour, size, shape, face, topping and glow follow the
// level, with a shine and a shadow.
class JellyArt {
public:
    static constexpr int kFamilySize = 6;
    static JellyDesign DesignFor(int level);
    // Draws a Jelly standing on the bottom of `box` (pixels), centred.
    static void Draw(engine::DrawList& list, const engine::ui::Rect& box, int level,
                     const JellyPose& pose);
    // The body's rectangle in `box` for that level and pose (no wobble), for hit areas,
    // health bars and tests.
    static engine::ui::Rect BodyRect(const engine::ui::Rect& box, int level, const JellyPose& pose);
};

}  // namespace VorlApp
