/*
 * Drives the clock, the wall clock and the scenes together in frames of one fixed length. Each way
 * of running, by count, by duration, by condition or by real time, goes through Step, and their
 * loops stop once the scenes report a quit. Pause, focus and quit notices go straight to the scene
 * manager, with flags here that hold back repeats of the first two.
 */
#include "engine/FrameRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

FrameRunner::FrameRunner(float frameSeconds, int64_t startTicks) : _wall(startTicks) {
    if (!(std::isfinite(frameSeconds) && frameSeconds > 0.0f)) {
        LogWarning("FrameRunner > the frame time must be above 0; using 1/60 s.");
        frameSeconds = 1.0f / 60.0f;
    }
    // RunFor divides by this step and RunRealTime drains its reserve by it, so it must stay above
    // 0.
    _clock.SetFixedStep(frameSeconds);
}

void FrameRunner::Step() {
    if (_scenes.HasQuit()) {
        return;
    }
    _clock.BeginFrame();
    if (_wallFollows) {
        _wall.AdvanceSeconds(_clock.UnscaledDeltaTime());
    }
    _scenes.Frame(_clock);
    ++_framesRun;
}

void FrameRunner::Run(int frames) {
    for (int i = 0; i < frames && !_scenes.HasQuit(); ++i) {
        Step();
    }
}

int FrameRunner::RunFor(double seconds) {
    if (!(std::isfinite(seconds) && seconds > 0.0)) {
        return 0;
    }
    const double exact = seconds / static_cast<double>(_clock.FixedStep());
    const double nearest = std::round(exact);
    // With a step of 0.01f, 1 s gives about 100.000002 frames, which rounding up alone would make
    // 101; snapping gives 100.
    const double count = std::abs(exact - nearest) < 1e-4 ? nearest : std::ceil(exact);
    const int frames = static_cast<int>(count);
    const int64_t before = _framesRun;
    Run(frames);
    return static_cast<int>(_framesRun - before);
}

int FrameRunner::RunRealTime(double realNowSeconds) {
    if (!std::isfinite(realNowSeconds)) {
        return 0;
    }
    if (!_lastRealSeconds) {
        _lastRealSeconds = realNowSeconds;
        return 0;
    }
    const double elapsed = std::clamp(realNowSeconds - *_lastRealSeconds, 0.0, kMaxCatchUpSeconds);
    _lastRealSeconds = realNowSeconds;
    const double step = static_cast<double>(_clock.FixedStep());
    // Kept below one cut's worth of frames even across calls, so a run of slow
    // frames never builds a debt that is paid out later in one burst.
    _reserve = std::min(_reserve + elapsed, kMaxCatchUpSeconds);
    // Real time that falls less than a microsecond short of a whole frame
    // (the clock's rounding, the float step's own) counts as that frame.
    constexpr double kTolerance = 1e-6;
    int frames = 0;
    while (_reserve + kTolerance >= step && !_scenes.HasQuit()) {
        Step();
        // The tolerance can admit a frame when the reserve is a hair short, so the subtraction is
        // held at 0.
        _reserve = std::max(_reserve - step, 0.0);
        ++frames;
    }
    return frames;
}

// An empty `done` counts as not holding: the frames run and the result is false.
bool FrameRunner::RunUntil(const std::function<bool()>& done, int maxFrames) {
    if (done && done()) {
        return true;
    }
    for (int i = 0; i < maxFrames && !_scenes.HasQuit(); ++i) {
        Step();
        if (done && done()) {
            return true;
        }
    }
    return false;
}

void FrameRunner::Pause() {
    if (_paused) {
        return;
    }
    SetFocus(false);
    // Set before the notice, so a handler of it that calls Pause again returns at once.
    _paused = true;
    _scenes.NotifyPause(true);
}

void FrameRunner::Resume() {
    if (!_paused) {
        return;
    }
    _paused = false;
    _scenes.NotifyPause(false);
    SetFocus(true);
}

void FrameRunner::SetFocus(bool focused) {
    if (focused == _focused) {
        return;
    }
    _focused = focused;
    _scenes.NotifyFocus(focused);
}

void FrameRunner::Quit() {
    _scenes.NotifyQuit();
}

}  // namespace engine
