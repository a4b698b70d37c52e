#include "presentation/VFX_WorldPosition.h"

#include "engine/FrameClock.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace VorlApp {

void VFX_WorldPosition::Start() {
    _elapsed = 0.0f;
    _holding = false;
    if (delay <= 0.0f) {
        _position = Owner()->GetTransform().Position();
        _holding = true;
        engine::LogDebug(kTakenAtStart);
    }
}

void VFX_WorldPosition::Update(const engine::FrameClock& clock) {
    if (_holding) {
        return;
    }
    _elapsed += clock.DeltaTime();
    if (_elapsed >= delay) {
        _position = Owner()->GetTransform().Position();
        _holding = true;
        engine::LogDebug(kTakenLater);
    }
}

void VFX_WorldPosition::LateUpdate(const engine::FrameClock& /*clock*/) {
    if (!_holding) {
        return;
    }
    Owner()->GetTransform().SetPosition(_position);
    // Debug level: the trace of a test scene, never a line of the player's log.
    engine::LogDebug(kHolding);
}

}  // namespace VorlApp
