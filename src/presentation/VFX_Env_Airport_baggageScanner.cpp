/*
 * Moves one looping timer and derives the suitcase's place, the lights and the belt offset from
 * it.
 */
#include "presentation/VFX_Env_Airport_baggageScanner.h"

#include <cmath>

#include "engine/FrameClock.h"
#include "engine/SceneObject.h"

namespace VorlApp {

namespace {

void Switch(VfxController* light, bool on) {
    if (light == nullptr) {
        return;
    }
    // Called on every Update, so it acts only on a change and does not restart a light that is
    // already emitting.
    if (on && !light->IsEmitting()) {
        light->Play();
    } else if (!on && light->IsEmitting()) {
        light->Stop();
    }
}

}  // namespace

void VFX_Env_Airport_baggageScanner::Update(const engine::FrameClock& clock) {
    _timer += speed * clock.DeltaTime();
    // Wraps both ways: 1.1 becomes 0.1, and -0.1 with a negative speed becomes 0.9.
    _timer -= std::floor(_timer);
    const float along = curve ? curve(_timer) : _timer;
    if (engine::SceneObject* bag = luggage.Get()) {
        bag->GetTransform().SetPosition(fromPosition + (toPosition - fromPosition) * along);
    }
    const bool scanning = IsScanning();
    Switch(blinkRed.Get(), scanning);
    Switch(blinkGreen.Get(), !scanning);
    _beltOffset = along * scrollStrength;
}

}  // namespace VorlApp
