#include "engine/FrameRunner.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {

FrameRunner::FrameRunner(float frameSeconds, int64_t startTicks) : _wall(startTicks) {
    if (!(std::isfinite(frameSeconds) && frameSeconds > 0.0f)) {
        LogWarning("FrameRunner > the frame time must be above 0; using 1/60 s.");
        frameSeconds = 1.0f / 60.0f;
    }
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
    const double count = std::abs(exact - nearest) < 1e-4 ? nearest : std::ceil(exact);
    const int frames = static_cast<int>(count);
    const int64_t before = _framesRun;
    Run(frames);
    return static_cast<int>(_framesRun - before);
}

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
