#pragma once

#include <memory>

#include "engine/Vector.h"
#include "presentation/Camera.h"

namespace VorlApp {

// The camera that shows the units, with what the rules need of it: which part of the
// battlefield's x-y plane the viewport shows. It looks along +z from its object's x and y,
// framing `OrthographicSize` above and below and `Aspect` times as much to either side. A
// viewport point runs from (0, 0) at the bottom left to (1, 1) at the top right. The Zap maps
// the finger's viewport point onto the battlefield with it; the client maps battlefield points
// onto the screen with the inverse.
class BattleCamera : public engine::Camera {
public:
    BattleCamera() = default;
    BattleCamera(const BattleCamera& other) = default;
    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<BattleCamera>(*this);
    }

    // Viewport width over height.
    float Aspect = 16.0f / 9.0f;

    // The battlefield point under `viewport`, on the plane z = 0.
    engine::Vector3 ViewportToBattlefield(engine::Vector2 viewport) const;
    // The viewport point of a battlefield point (z ignored). The centre for a camera that
    // frames nothing (a size or aspect of 0 or less).
    engine::Vector2 BattlefieldToViewport(engine::Vector3 point) const;

    // Framed battlefield width and height, and the framed centre.
    float Width() const { return 2.0f * OrthographicSize * Aspect; }
    float Height() const { return 2.0f * OrthographicSize; }
    engine::Vector2 Center() const;
};

}  // namespace VorlApp
