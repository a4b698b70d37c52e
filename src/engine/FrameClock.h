#pragma once

#include <cstdint>

namespace engine {

// The game's frame time. Battle timers read the scaled delta, timers that
// must run during pauses (tutorial delays, cooldowns) read the unscaled one.
// In fixed-step mode every frame lasts exactly the fixed step whatever the
// real time was, so a seeded run replays exactly.
class FrameClock {
public:
    // Starts a new frame that lasted `realSeconds` of real time (ignored in
    // fixed-step mode). Negative or non-finite real time counts as 0; a real
    // gap longer than the maximum delta (a debugger stop, a suspended laptop)
    // is cut to it so one frame never jumps the simulation far ahead.
    void BeginFrame(double realSeconds = 0.0);

    float DeltaTime() const { return _delta; }
    float UnscaledDeltaTime() const { return _unscaledDelta; }
    // Seconds of scaled and unscaled time since the clock started.
    double Time() const { return _time; }
    double UnscaledTime() const { return _unscaledTime; }
    // Number of frames begun so far; the first frame is frame 1.
    int64_t FrameCount() const { return _frameCount; }

    float TimeScale() const { return _timeScale; }
    // Negative or non-finite scales are refused and leave the scale as it was.
    void SetTimeScale(float scale);

    // Fixed-step mode: every frame lasts `seconds` (> 0). 0 switches back.
    void SetFixedStep(float seconds);
    float FixedStep() const { return _fixedStep; }
    bool IsFixedStep() const { return _fixedStep > 0.0f; }

    void SetMaximumDelta(float seconds) { _maximumDelta = seconds; }
    float MaximumDelta() const { return _maximumDelta; }

private:
    float _delta = 0.0f;
    float _unscaledDelta = 0.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    int64_t _frameCount = 0;
    float _timeScale = 1.0f;
    float _fixedStep = 0.0f;
    float _maximumDelta = 1.0f / 3.0f;
};

}  // namespace engine
