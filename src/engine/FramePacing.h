#pragma once

namespace engine {

// How long the window waits after showing a frame. Game time does not depend on it (the frames
// run on the real clock); the wait only keeps the window from drawing far more pictures than
// the display shows. A paced window holds the 60 Hz budget itself when the display's vertical
// sync does not (virtual displays, sync refused, present returning far too early). An unpaced
// window never waits: screenshots step one fixed frame per picture and render as fast as they
// can.
struct FramePacing {
    static constexpr double kFrameBudget = 1.0 / 60.0;

    // The time one picture may take: 1 / the frame rate the game asked for.
    double frameBudget = kFrameBudget;
    bool paced = true;
    // The renderer reported vertical sync.
    bool vsyncActive = false;

    // Seconds to wait after a frame that took `elapsedSeconds` since the previous one ended.
    double WaitAfter(double elapsedSeconds) const;
};

}  // namespace engine
