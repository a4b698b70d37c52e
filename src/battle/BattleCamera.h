#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace VorlApp {

// The camera that shows the units, reduced to what the rules need: which part of the
// battlefield's x-y plane the viewport shows. A viewport point runs from (0, 0) at the bottom
// left to (1, 1) at the top right. The Zap maps the finger's viewport point onto the
// battlefield with it; the client maps battlefield points onto the screen with its inverse.
class BattleCamera : public engine::Component {
public:
    // Battlefield point at the middle of the viewport.
    engine::Vector2 Center{0.0f, 1.5f};
    // Battlefield width and height the viewport shows (both > 0 to map anything).
    float Width = 16.0f;
    float Height = 9.0f;

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<BattleCamera>(*this);
    }

    // The battlefield point under `viewport`, on the plane z = 0.
    engine::Vector3 ViewportToBattlefield(engine::Vector2 viewport) const;
    // The viewport point of a battlefield point (z ignored). The centre for a camera that
    // shows nothing (a size of 0 or less).
    engine::Vector2 BattlefieldToViewport(engine::Vector3 point) const;
};

}  // namespace VorlApp
