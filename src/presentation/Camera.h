#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {

// A camera of a scene: where it renders to. The position is its object's; the battle's quality
// settings switch a camera on and off (its enabled flag) and choose its render target.
// The client draws what the cameras frame; the rules only hand them around.
class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera& other) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Camera>(*this); }

    // Name of the render target; empty renders to the screen.
    std::string TargetTexture;
    // Half the height of the framed area, in world units.
    float OrthographicSize = 7.0f;
};

}  // namespace engine
