#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {
class Random;
}

namespace VorlApp {

// Keeps the swirls of the prestige screen from moving in step: when shown, the animation on
// its object starts at a random point of `clipName` at a random speed in [`animMinSpeed`, 1],
// and every time the animation comes round again the object turns by a random angle and picks
// a new speed.
class VFX_UI_Prestige_StartOffset : public engine::Component {
public:
    std::string clipName;
    float animMinSpeed = 0.5f;
    engine::Random* random = nullptr;

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<VFX_UI_Prestige_StartOffset>(*this);
    }
    void OnEnable() override { _begin = true; }
    void LateUpdate(const engine::FrameClock& clock) override;

    int Rounds() const { return _rounds; }

private:
    engine::Random& Source();
    float NewSpeed();

    bool _begin = true;
    int _rounds = 0;
};

}  // namespace VorlApp
