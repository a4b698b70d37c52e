/*
 * Starts the owner's animation at a random point on the first late update after enabling, then
 * watches the whole loops it has played and, at each new one, turns the object and draws a new
 * speed.
 */
#include "presentation/VFX_UI_Prestige_StartOffset.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"

namespace VorlApp {

engine::Random& VFX_UI_Prestige_StartOffset::Source() {
    static engine::Random fallback(0x7377726Cull);
    return random != nullptr ? *random : fallback;
}

float VFX_UI_Prestige_StartOffset::NewSpeed() {
    // A setting above 1 would put the low end over the high end, so it is cut to 1.
    const float low = std::clamp(animMinSpeed, 0.0f, 1.0f);
    return Source().Range(low, 1.0f);
}

void VFX_UI_Prestige_StartOffset::LateUpdate(const engine::FrameClock& /*clock*/) {
    engine::Animator* animator = Owner()->GetComponent<engine::Animator>();
    if (animator == nullptr) {
        return;
    }
    if (_begin) {
        _begin = false;
        if (animator->Play(clipName, Source().Value())) {
            animator->SetSpeed(NewSpeed());
            // The start point sets the baseline: a start at 0.7 stores 0, so the first turn comes
            // once the time reaches 1.0.
            _rounds = static_cast<int>(std::floor(animator->GetCurrentStateInfo().normalizedTime));
        }
        return;
    }
    const engine::AnimatorStateInfo state = animator->GetCurrentStateInfo();
    if (state.name != clipName) {
        return;
    }
    const int rounds = static_cast<int>(std::floor(state.normalizedTime));
    if (rounds > _rounds) {
        _rounds = rounds;
        engine::Transform& t = Owner()->GetTransform();
        t.SetLocalRotationZ(std::fmod(t.LocalRotationZ() + Source().Range(0.0f, 360.0f), 360.0f));
        animator->SetSpeed(NewSpeed());
    }
}

}  // namespace VorlApp
