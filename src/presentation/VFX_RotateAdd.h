#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace VorlApp {

// Keeps a piece of scenery turning (a fan, a radar dish, a propeller): degrees per second of
// scaled time. The game turns things only in its picture plane, so only the z part turns; the
// default (a turn about the up axis) leaves a flat picture as it is.
class VFX_RotateAdd : public engine::Component {
public:
    engine::Vector3 rotationSpeed{0.0f, 10.0f, 0.0f};

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<VFX_RotateAdd>(*this);
    }
    void Update(const engine::FrameClock& clock) override;
};

}  // namespace VorlApp
