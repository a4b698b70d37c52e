#pragma once

#include "engine/DrawList.h"
#include "engine/ui/Geometry.h"

namespace VorlApp {

// How the advisor moves while it speaks a line; the same numbers as the monologues' motions.
enum class AdvisorArtMotion : int {
    Idle = 0,       // a slow breath and a blink now and then
    Approving = 1,  // happy closed eyes and a proud little hop
    Crazy = 2,      // shaking, spinning eyes and flying sweat
    Cute = 3,       // heart eyes, rosy cheeks and a bounce
};

// One frame of the advisor.
struct AdvisorPose {
    AdvisorArtMotion motion = AdvisorArtMotion::Idle;
    // Seconds since the motion began: the motions loop on it.
    float time = 0.0f;
    float alpha = 1.0f;
};

// Draws the advisor: the eldest Jelly of the lab, a wide teal blob with round spectacles, a
// bushy moustache and a little lab cap, drawn like every Jelly of the game so it belongs to
// their world.
class AdvisorArt {
public:
    // Draws the advisor standing on the bottom of `box` (pixels), centred.
    static void Draw(engine::DrawList& list, const engine::ui::Rect& box, const AdvisorPose& pose);
    // The body's rectangle for that pose, for the speech bubble's tail and tests.
    static engine::ui::Rect BodyRect(const engine::ui::Rect& box, const AdvisorPose& pose);
};

}  // namespace VorlApp
