/*
 * Rebuilds the whole line on each Update, so a lost target or a count of zero leaves it empty
 * instead of stale.
 */
#include "presentation/TestLaser.h"

#include <algorithm>

#include "engine/SceneObject.h"

namespace VorlApp {

void TestLaser::Update(const engine::FrameClock& /*clock*/) {
    _points.clear();
    const engine::SceneObject* target = targetTransform.Get();
    const int count = std::clamp(pointCount, 0, kMaxPoints);
    if (target == nullptr || count == 0) {
        return;
    }
    const engine::Vector3 from = Owner()->GetTransform().Position();
    const engine::Vector3 to = target->GetTransform().Position();
    _points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Five points give 0, 0.25, 0.5, 0.75 and 1; a single point stays at the start, avoiding 0
        // / 0.
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        _points.push_back(from + (to - from) * t);
    }
}

}  // namespace VorlApp
