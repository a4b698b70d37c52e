#include "presentation/VFX_RotateAdd.h"

#include <cmath>

#include "engine/FrameClock.h"
#include "engine/SceneObject.h"

namespace VorlApp {

void VFX_RotateAdd::Update(const engine::FrameClock& clock) {
    engine::Transform& t = Owner()->GetTransform();
    const float turned = t.LocalRotationZ() + rotationSpeed.z * clock.DeltaTime();
    // Kept within one turn, so hours of play never lose precision.
    t.SetLocalRotationZ(std::fmod(turned, 360.0f));
}

}  // namespace VorlApp
