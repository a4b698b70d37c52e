/*
 * Switches a node's alpha between 1 and 0, counting down a freshly drawn wait for each phase.
 */
#include "ui/Blink.h"

#include <algorithm>

namespace VorlApp {

Blink::Blink(std::string name, engine::Random* random) : Node(std::move(name)), _random(random) {}

// _started and _timeLeft are left out, so a clone begins a new cycle, shown, on its own first
// Update, even when the source was hidden at the time.
Blink::Blink(const Blink& other)
    : Node(other),
      BlinkTime(other.BlinkTime),
      _random(other._random),
      _ownRandom(other._ownRandom) {}

std::unique_ptr<engine::ui::Node> Blink::CloneSelf() const {
    return std::unique_ptr<engine::ui::Node>(new Blink(*this));
}

float Blink::DrawWait() {
    engine::Random& random = _random != nullptr ? *_random : _ownRandom;
    return std::max(0.0f, BlinkTime.GetRandomInRange(random));
}

void Blink::Start() {
    _started = true;
    alpha = 1.0f;
    _timeLeft = DrawWait();
}

void Blink::Update(float deltaSeconds) {
    if (!_started) {
        Start();  // the cycle begins with the first frame the blink sees
        return;
    }
    _timeLeft -= std::max(0.0f, deltaSeconds);
    if (_timeLeft > 0.0f) {
        return;
    }
    alpha = alpha > 0.0f ? 0.0f : 1.0f;
    _timeLeft = DrawWait();
}

}  // namespace VorlApp
