/*
 * Converts between viewport points and the battlefield plane by offsetting from the framed centre
 * and scaling with the framed size.
 */
#include "battle/BattleCamera.h"

#include "engine/SceneObject.h"

namespace VorlApp {

engine::Vector2 BattleCamera::Center() const {
    if (Owner() == nullptr) {
        return {};
    }
    const engine::Vector3 position = Owner()->GetTransform().Position();
    return {position.x, position.y};
}

engine::Vector3 BattleCamera::ViewportToBattlefield(engine::Vector2 viewport) const {
    const engine::Vector2 center = Center();
    // With a framed width of 20, viewport x 0.75 lands 0.25 * 20 = 5 to the right of the centre.
    return {center.x + (viewport.x - 0.5f) * Width(), center.y + (viewport.y - 0.5f) * Height(),
            0.0f};
}

engine::Vector2 BattleCamera::BattlefieldToViewport(engine::Vector3 point) const {
    const float width = Width();
    const float height = Height();
    // The negated comparisons also catch NaN sizes, which a plain "<= 0" would let through.
    if (!(width > 0.0f) || !(height > 0.0f)) {
        return {0.5f, 0.5f};
    }
    const engine::Vector2 center = Center();
    return {0.5f + (point.x - center.x) / width, 0.5f + (point.y - center.y) / height};
}

}  // namespace VorlApp
