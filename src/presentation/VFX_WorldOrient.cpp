#include "presentation/VFX_WorldOrient.h"

#include "engine/SceneObject.h"

namespace VorlApp {

void VFX_WorldOrient::LateUpdate(const engine::FrameClock& /*clock*/) {
    if (updateOrientation) {
        Reset();
    }
}

void VFX_WorldOrient::Reset() {
    engine::Transform& t = Owner()->GetTransform();
    // The world turn is the parents' turn plus our own: our own takes back the parents'.
    t.SetLocalRotationZ(t.LocalRotationZ() - t.RotationZ());
}

}  // namespace VorlApp
