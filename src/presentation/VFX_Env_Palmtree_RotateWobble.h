#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine {
class Random;
}

namespace VorlApp {

// A palm tree swaying in the wind: its turn (degrees) follows a curve that rises from 0 to
// `amplitude` halfway and back, over one period of 1 / `animSpeed` seconds; each tree starts
// at a random point of the sway so a row of them never moves in step.
class VFX_Env_Palmtree_RotateWobble : public engine::Component {
public:
    float animSpeed = 0.5f;
    float amplitude = 6.0f;
    engine::Random* random = nullptr;

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<VFX_Env_Palmtree_RotateWobble>(*this);
    }
    void Start() override;
    void Update(const engine::FrameClock& clock) override;

    // The curve: 0 at 0, 1 at 0.5, 0 at 1, smooth between.
    static float Curve(float t);
    float Timer() const { return _timer; }

private:
    float _timer = 0.0f;
};

}  // namespace VorlApp
