#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {
class Random;
}

namespace VorlApp {

// A cloud over the beach drifting left at a speed of its own (drawn once at start from
// `speedMinMax`, units per second), coming round again from the right edge.
class VFX_Env_Beach_Cloud : public engine::Component {
public:
    static constexpr float kLeftEdge = -100.0f;
    static constexpr float kRightEdge = 100.0f;

    engine::Vector2 speedMinMax{1.0f, 3.0f};
    // Where the speed is drawn from; none: a fixed private source.
    engine::Random* random = nullptr;

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<VFX_Env_Beach_Cloud>(*this);
    }
    void Start() override;
    void Update(const engine::FrameClock& clock) override;
    float Speed() const { return _speed; }

private:
    float _speed = 0.0f;
};

}  // namespace VorlApp
