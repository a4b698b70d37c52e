#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/FrameClock.h"
#include "engine/SceneManager.h"
#include "engine/WallClock.h"

namespace engine {

// Steps the whole game: a fixed-step frame clock, the scene manager and a
// manual wall clock that moves on with the frames' unscaled time, so a run
// replays exactly. Tests and the simulator step it frame by frame; the window
// runs it on the real clock (RunRealTime), still in whole fixed frames.
class FrameRunner {
public:
    // The most real time one call of RunRealTime catches up: 15 frames at 60
    // frames per second.
    static constexpr double kMaxCatchUpSeconds = 0.25;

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

    // The window's frames: game time follows the real clock whatever the
    // display's rate or the machine's speed. `realNowSeconds` is a reading of a
    // monotonic clock; the first call only starts counting. The real time
    // since the previous call joins a reserve and as many whole fixed frames
    // as it holds are run (none when the display is faster than the frames,
    // several when the machine fell behind); the remainder waits for the next
    // call. A gap above kMaxCatchUpSeconds (a stall, a debugger stop) is cut
    // to it, as the frame clock's maximum delta cuts one frame: the game then
    // falls behind rather than racing. A clock read backwards counts as no
    // time. Returns the frames run.
    int RunRealTime(double realNowSeconds);
    // Real seconds received but not yet run as frames (below one frame).
    double RealTimeReserve() const { return _reserve; }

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
    std::optional<double> _lastRealSeconds;
    double _reserve = 0.0;
    bool _wallFollows = true;
    bool _paused = false;
    bool _focused = true;
};

}  // namespace engine
