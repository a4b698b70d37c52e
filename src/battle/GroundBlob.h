#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace VorlApp {

// The soft dark patch on the ground under a unit, which keeps it standing on the road: a flat
// quad `Width` wide and `Depth` deep, a hair above the ground, made when the component wakes
// (only with a material to draw it with). The battle view draws it from these values.
class GroundBlob : public engine::Component {
public:
    static constexpr float kHeight = 0.01f;
    // Two triangles over the four corners, each wound the same way.
    static constexpr std::array<int, 6> kTriangles = {0, 1, 2, 0, 2, 3};

    static constexpr const char* kDefaultMaterial = "GroundBlob";

    std::string Material;
    float Width = 1.0f;
    float Depth = 1.0f;

    GroundBlob() = default;
    GroundBlob(const GroundBlob& other)
        : engine::Component(), Material(other.Material), Width(other.Width), Depth(other.Depth) {}
    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<GroundBlob>(*this);
    }

    // A quad was made (a material is set).
    bool HasRenderer() const { return _hasRenderer; }
    const std::array<engine::Vector3, 4>& Vertices() const { return _vertices; }
    const std::array<engine::Vector3, 4>& Normals() const { return _normals; }
    const std::array<engine::Vector2, 4>& Uvs() const { return _uvs; }
    const std::array<int, 6>& Triangles() const { return _triangles; }

protected:
    void Awake() override;

private:
    bool _hasRenderer = false;
    std::array<engine::Vector3, 4> _vertices{};
    std::array<engine::Vector3, 4> _normals{};
    std::array<engine::Vector2, 4> _uvs{};
    std::array<int, 6> _triangles{};
};

}  // namespace VorlApp
