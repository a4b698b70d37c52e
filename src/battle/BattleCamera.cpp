#include "battle/BattleCamera.h"

namespace VorlApp {

engine::Vector3 BattleCamera::ViewportToBattlefield(engine::Vector2 viewport) const {
    return {Center.x + (viewport.x - 0.5f) * Width, Center.y + (viewport.y - 0.5f) * Height, 0.0f};
}

engine::Vector2 BattleCamera::BattlefieldToViewport(engine::Vector3 point) const {
    if (!(Width > 0.0f) || !(Height > 0.0f)) {
        return {0.5f, 0.5f};
    }
    return {0.5f + (point.x - Center.x) / Width, 0.5f + (point.y - Center.y) / Height};
}

}  // namespace VorlApp
