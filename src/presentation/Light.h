#pragma once

#include <memory>

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

// A light of a scene. The battle's quality settings decide whether it casts shadows.
class Light : public Component {
public:
    Light() = default;
    Light(const Light& other) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Light>(*this); }

    Color LightColor = Color::White();
    float Intensity = 1.0f;
    bool CastsShadows = false;
};

}  // namespace engine
