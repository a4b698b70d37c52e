/*
 * Start draws one speed, and Update moves the cloud by it in local space, wrapping at the left
 * edge.
 */
#include "presentation/VFX_Env_Beach_Cloud.h"

#include <algorithm>

#include "engine/FrameClock.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"

namespace VorlApp {

void VFX_Env_Beach_Cloud::Start() {
    // Shared by the clouds without a generator of their own, so each draws the next number instead
    // of the same first one.
    static engine::Random fallback(0x636C6F7564ull);
    engine::Random& source = random != nullptr ? *random : fallback;
    const float low = std::min(speedMinMax.x, speedMinMax.y);
    const float high = std::max(speedMinMax.x, speedMinMax.y);
    _speed = source.Range(low, high);
}

void VFX_Env_Beach_Cloud::Update(const engine::FrameClock& clock) {
    engine::Transform& t = Owner()->GetTransform();
    engine::Vector3 p = t.LocalPosition();
    p.x -= _speed * clock.DeltaTime();
    if (p.x <= kLeftEdge) {
        p.x = kRightEdge;
    }
    t.SetLocalPosition(p);
}

}  // namespace VorlApp
