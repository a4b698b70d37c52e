/*
 * Start draws a phase, and each Update turns the tree by the curve at that phase before moving it
 * on, so the drawn phase itself is shown first.
 */
#include "presentation/VFX_Env_Palmtree_RotateWobble.h"

#include <cmath>
#include <numbers>

#include "engine/FrameClock.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"

namespace VorlApp {

float VFX_Env_Palmtree_RotateWobble::Curve(float t) {
    const float f = t - std::floor(t);
    // A raised cosine: 0.25 gives 0.5, and the slope is zero where periods meet, so the sway has
    // no jerk.
    return 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * f);
}

void VFX_Env_Palmtree_RotateWobble::Start() {
    static engine::Random fallback(0x70616C6Dull);
    _timer = (random != nullptr ? *random : fallback).Value();
}

void VFX_Env_Palmtree_RotateWobble::Update(const engine::FrameClock& clock) {
    Owner()->GetTransform().SetLocalRotationZ(Curve(_timer) * amplitude);
    _timer = std::fmod(_timer + animSpeed * clock.DeltaTime(), 1.0f);
}

}  // namespace VorlApp
