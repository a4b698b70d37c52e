#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "app/Singleton.h"
#include "engine/FrameClock.h"

namespace VorlLib {

// Runs work that spans frames: one step of every running routine per frame,
// in the order the routines were started. Game code uses the shared runner
// through the static operations; it lives on the main thread only.
class RoutineRunner : public Singleton<RoutineRunner> {
public:
    static constexpr const char* kTypeName = "VorlLib.RoutineRunner";

    // One step of a routine; returns true to run again next frame and false
    // when the routine is done.
    using Routine = std::function<bool(const engine::FrameClock&)>;

    // Names a started routine so that its starter can stop it. Dropping the
    // handle does not stop the routine.
    class Handle {
    public:
        Handle() = default;
        // The routine takes no further step (not even later in this frame).
        void Stop();
        bool IsRunning() const;

    private:
        friend class RoutineRunner;
        struct Control {
            bool running = true;
        };
        explicit Handle(std::shared_ptr<Control> control) : _control(std::move(control)) {}
        std::shared_ptr<Control> _control;
    };

    RoutineRunner() = default;
    ~RoutineRunner() override;

    // Starts `routine` on the shared runner. After the game has quit there is
    // no runner: the routine never runs and the handle is not running.
    static Handle StartRoutine(Routine routine);
    // Waits `seconds` (real time when `unscaledTime`, else game time, which
    // the battle's time scale slows or stops), then calls `action` once.
    static Handle Delayed(float seconds, std::function<void()> action, bool unscaledTime);

    // The same on this runner. A routine started now takes its first step in
    // the next Step, also when it is started by a routine during a Step.
    Handle Run(Routine routine);
    Handle RunDelayed(float seconds, std::function<void()> action, bool unscaledTime);

    // Gives every running routine its step for this frame.
    void Step(const engine::FrameClock& clock);
    void Update(const engine::FrameClock& clock) override { Step(clock); }

    // Routines started and not yet done or stopped.
    std::size_t RunningCount() const;

private:
    struct Entry {
        Routine routine;
        std::shared_ptr<Handle::Control> control;
    };

    std::vector<Entry> _running;
    std::vector<Entry> _started;
};

}  // namespace VorlLib
