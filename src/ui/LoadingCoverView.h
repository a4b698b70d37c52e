#pragma once

#include "engine/DrawList.h"
#include "engine/ui/Geometry.h"

namespace engine {
class SceneManager;
}

namespace VorlApp {

// The full-screen loading cover as the player sees it: the game's colours, a hopping Jelly and
// the game's name. The cover's animation fades its veil in and out; the Jelly and the name are
// drawn only while the cover is fully shown.
class LoadingCoverView {
public:
    // From this coverage on the cover counts as fully shown (the animations end a rounding
    // error short of 1).
    static constexpr float kShown = 0.999f;

    // How much of the cover shows now (0..1), read off the loading scene's cover object: its
    // canvas must be on, and its animation tells how far the cover has come in or gone.
    static float Coverage(const engine::SceneManager& scenes);
    // How much of the prestige transition shows now (0..1), read off the overlay scene: it comes
    // in while the prestige begins, holds while the run is reset, and goes once the new run is up.
    static float PrestigeCoverage(const engine::SceneManager& scenes);
    // Draws the cover over `screen` (pixels) at `alpha` (its coverage): nothing at 0, only the
    // veil below kShown, the whole cover from there; `time` (seconds) moves the Jelly.
    static void Draw(engine::DrawList& list, const engine::ui::Rect& screen, float alpha,
                     float time);
};

}  // namespace VorlApp
