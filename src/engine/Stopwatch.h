#pragma once

#include <chrono>

namespace engine {

// A stopwatch restarted every frame to time it. The window uses the steady clock; tests script
// the times they need, so what is measured never depends on the machine.
class Stopwatch {
public:
    virtual ~Stopwatch() = default;
    virtual void Restart() = 0;
    // Milliseconds since the last restart.
    virtual double ElapsedMilliseconds() const = 0;
};

// The machine's steady high-resolution clock.
class SteadyStopwatch final : public Stopwatch {
public:
    SteadyStopwatch() : _start(std::chrono::steady_clock::now()) {}
    void Restart() override { _start = std::chrono::steady_clock::now(); }
    double ElapsedMilliseconds() const override {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start)
            .count();
    }

private:
    std::chrono::steady_clock::time_point _start;
};

}  // namespace engine
