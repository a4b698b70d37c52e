/*
 * Turns each frame's real or fixed length into an unscaled and a scaled delta and adds both to
 * running totals; a fixed step bypasses the cut to the maximum delta.
 */
#include "engine/FrameClock.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

void FrameClock::BeginFrame(double realSeconds) {
    double step = realSeconds;
    if (IsFixedStep()) {
        step = _fixedStep;
    } else {
        if (!std::isfinite(step) || step < 0.0) {
            step = 0.0;
        }
        step = std::min(step, static_cast<double>(_maximumDelta));
    }
    _unscaledDelta = static_cast<float>(step);
    _delta = _unscaledDelta * _timeScale;
    // The totals add the rounded float deltas, so they follow what callers read frame by frame.
    _unscaledTime += _unscaledDelta;
    _time += _delta;
    ++_frameCount;
}

void FrameClock::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        LogWarning("FrameClock::SetTimeScale > refused a negative or non-finite time scale");
        return;
    }
    _timeScale = scale;
}

void FrameClock::SetFixedStep(float seconds) {
    _fixedStep = (std::isfinite(seconds) && seconds > 0.0f) ? seconds : 0.0f;
}

}  // namespace engine
