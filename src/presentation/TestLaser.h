#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneRef.h"
#include "engine/Vector.h"

namespace engine {
class SceneObject;
}

namespace VorlApp {

// A test scene's aiming line: `pointCount` points evenly from its own position to the target,
// worked out again every frame (a target that moves is followed). No target: no line.
class TestLaser : public engine::Component {
public:
    engine::SceneRef<engine::SceneObject> targetTransform;
    int pointCount = 20;
    static constexpr int kMaxPoints = 1024;

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<TestLaser>(*this);
    }
    void Update(const engine::FrameClock& clock) override;

    const std::vector<engine::Vector3>& Points() const { return _points; }

private:
    std::vector<engine::Vector3> _points;
};

}  // namespace VorlApp
