#pragma once

#include <memory>
#include <string>

#include "balancing/RangedFloat.h"
#include "engine/Random.h"
#include "engine/ui/Node.h"

namespace VorlApp {

// A node that blinks for ever: fully shown, then hidden, then shown again, each for a random
// time drawn from `BlinkTime`. Everything below it blinks with it.
class Blink : public engine::ui::Node {
public:
    // `random` none: a generator of the node's own with a fixed seed.
    explicit Blink(std::string name = {}, engine::Random* random = nullptr);

    // Seconds each phase lasts, drawn afresh for every phase.
    RangedFloat BlinkTime{0.4f, 1.2f};

    // Begins the cycle, shown; the first Update does it when nobody did.
    void Start();
    bool IsStarted() const { return _started; }
    // One frame: at most one change of phase, as a wait ends only on the frame after its time.
    void Update(float deltaSeconds);
    // Seconds left of the current phase.
    float TimeLeft() const { return _timeLeft; }

protected:
    Blink(const Blink& other);
    std::unique_ptr<engine::ui::Node> CloneSelf() const override;

private:
    float DrawWait();

    engine::Random* _random;
    engine::Random _ownRandom;
    bool _started = false;
    float _timeLeft = 0.0f;
};

}  // namespace VorlApp
