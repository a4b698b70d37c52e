#pragma once

#include <cstdint>
#include <functional>

#include "engine/FrameClock.h"
#include "engine/SceneManager.h"
#include "engine/WallClock.h"

namespace engine {

// Steps the whole game without a window: a fixed-step frame clock, the scene
// manager and a manual wall clock that moves on with the frames' unscaled
// time, so a run replays exactly. Tests and the simulator drive the game
// through it; the desktop client has its own loop around the same
// SceneManager::Frame.
class FrameRunner {
public:
    // `frameSeconds` must be > 0 (otherwise 1/60 is used, with a warning).
    explicit FrameRunner(float frameSeconds = 1.0f / 60.0f,
                         int64_t startTicks = TicksFromUnixSeconds(1'767'225'600));

    FrameClock& Clock() { return _clock; }
    const FrameClock& Clock() const { return _clock; }
    SceneManager& Scenes() { return _scenes; }
    ManualWallClock& Wall() { return _wall; }
    const ManualWallClock& Wall() const { return _wall; }

    float FrameSeconds() const { return _clock.FixedStep(); }
    // Whether the wall clock follows the frames (default true).
    void SetWallClockFollowsFrames(bool follows) { _wallFollows = follows; }

    // One frame: begin the clock, move the wall clock on by the frame's
    // unscaled time, then SceneManager::Frame. Does nothing after Quit.
    void Step();
    void Run(int frames);
    // Runs the frames that cover `seconds` of unscaled time (a whole number
    // of frames, rounded up; a count within a ten-thousandth of a frame of a
    // whole one counts as that one). Returns the frames run.
    int RunFor(double seconds);
    // Steps until `done` holds (tested before the first frame and after each)
    // or `maxFrames` frames have run. Returns whether `done` held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    // Frames run by this runner.
    int64_t FramesRun() const { return _framesRun; }

    // The platform's notices. Pausing and resuming report focus the way a
    // phone does: losing focus before the pause, regaining it after resume.
    void Pause();
    void Resume();
    bool IsPaused() const { return _paused; }
    void SetFocus(bool focused);
    bool HasFocus() const { return _focused; }
    // The game quits: OnApplicationQuit and the quitting handlers, once.
    void Quit();
    bool HasQuit() const { return _scenes.HasQuit(); }

private:
    FrameClock _clock;
    ManualWallClock _wall;
    SceneManager _scenes;
    int64_t _framesRun = 0;
    bool _wallFollows = true;
    bool _paused = false;
    bool _focused = true;
};

}  // namespace engine
