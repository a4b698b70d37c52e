/*
 * Fills in a flat quad's corners and indices once, when the component wakes with a material.
 */
#include "battle/GroundBlob.h"

namespace VorlApp {

void GroundBlob::Awake() {
    if (Material.empty() || _hasRenderer) {
        return;
    }
    _hasRenderer = true;
    // Halving centres the quad on its origin: Width 2 spans x from -1 to 1.
    const float w = Width * 0.5f;
    const float d = Depth * 0.5f;
    _vertices = {engine::Vector3{w, kHeight, d}, engine::Vector3{-w, kHeight, d},
                 engine::Vector3{-w, kHeight, -d}, engine::Vector3{w, kHeight, -d}};
    _uvs = {engine::Vector2{1.0f, 1.0f}, engine::Vector2{0.0f, 1.0f}, engine::Vector2{0.0f, 0.0f},
            engine::Vector2{1.0f, 0.0f}};
    _triangles = kTriangles;
    _normals.fill(engine::Vector3{0.0f, 0.0f, -1.0f});
}

}  // namespace VorlApp
