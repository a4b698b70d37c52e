#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace VorlApp {

// Leaves a trail or a scorch mark where it was made while its parent moves on: after `delay`
// seconds (at once when 0 or less) it takes its world position and holds it after every frame.
class VFX_WorldPosition : public engine::Component {
public:
    static constexpr const char* kTakenAtStart = "on start";
    static constexpr const char* kTakenLater = "SET IT";
    static constexpr const char* kHolding = "keep update";

    float delay = 0.0f;

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<VFX_WorldPosition>(*this);
    }
    void Start() override;
    void Update(const engine::FrameClock& clock) override;
    void LateUpdate(const engine::FrameClock& clock) override;

    bool IsHolding() const { return _holding; }

private:
    float _elapsed = 0.0f;
    bool _holding = false;
    engine::Vector3 _position{};
};

}  // namespace VorlApp
