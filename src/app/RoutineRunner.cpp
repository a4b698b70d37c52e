/*
 * Steps callbacks once per frame and lets their starters stop them through a shared control block.
 * Run queues a routine in `_started`, and the next Step moves it to `_running` and calls it until
 * it returns false or its flag is cleared. Entry and handles share that flag, so either side sees
 * the other end the routine.
 */
#include "app/RoutineRunner.h"

#include <algorithm>
#include <cmath>

namespace VorlLib {

void RoutineRunner::Handle::Stop() {
    // Clears the flag only; the entry stays in its list until a Step erases it.
    if (_control) {
        _control->running = false;
    }
}

bool RoutineRunner::Handle::IsRunning() const {
    return _control && _control->running;
}

RoutineRunner::~RoutineRunner() {
    // Handles can outlive the runner through the shared control, so they must read as not running
    // from here on.
    for (auto* list : {&_running, &_started}) {
        for (Entry& entry : *list) {
            entry.control->running = false;
        }
    }
}

RoutineRunner::Handle RoutineRunner::StartRoutine(Routine routine) {
    RoutineRunner* runner = Instance();
    return runner ? runner->Run(std::move(routine)) : Handle();
}

RoutineRunner::Handle RoutineRunner::Delayed(float seconds, std::function<void()> action,
                                             bool unscaledTime) {
    RoutineRunner* runner = Instance();
    return runner ? runner->RunDelayed(seconds, std::move(action), unscaledTime) : Handle();
}

RoutineRunner::Handle RoutineRunner::Run(Routine routine) {
    if (!routine) {
        return Handle();
    }
    auto control = std::make_shared<Handle::Control>();
    _started.push_back(Entry{std::move(routine), control});
    return Handle(control);
}

RoutineRunner::Handle RoutineRunner::RunDelayed(float seconds, std::function<void()> action,
                                                bool unscaledTime) {
    // A wait that is not a sensible duration is no wait at all.
    const double wait = (std::isfinite(seconds) && seconds > 0.0f) ? seconds : 0.0;
    // The mutable lambda keeps its own copy of this sum between steps. With a wait of 0.25 and
    // frames of 0.1, the action runs in the third step; with no wait, it runs in the first step,
    // not inside this call.
    double waited = 0.0;
    return Run([=](const engine::FrameClock& clock) mutable {
        waited += unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime();
        if (waited < wait) {
            return true;
        }
        if (action) {
            action();
        }
        return false;
    });
}

void RoutineRunner::Step(const engine::FrameClock& clock) {
    // Routines started since the last step join at the end, in start order;
    // any a routine starts during this step land in `_started` for the next.
    for (Entry& entry : _started) {
        _running.push_back(std::move(entry));
    }
    _started.clear();

    for (Entry& entry : _running) {
        // Tested just before each call, because a routine earlier in this loop may have stopped
        // this one.
        if (!entry.control->running) {
            continue;
        }
        if (!entry.routine(clock)) {
            entry.control->running = false;
        }
    }
    // Erasing waits until the loop is over, so iteration stays valid, and the rest keep their
    // order.
    std::erase_if(_running, [](const Entry& entry) { return !entry.control->running; });
}

std::size_t RoutineRunner::RunningCount() const {
    auto running = [](const Entry& entry) { return entry.control->running; };
    return static_cast<std::size_t>(std::count_if(_running.begin(), _running.end(), running) +
                                    std::count_if(_started.begin(), _started.end(), running));
}

}  // namespace VorlLib
