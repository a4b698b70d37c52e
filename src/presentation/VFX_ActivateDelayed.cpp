/*
 * Start switches off the active children and remembers them; Update counts up to the delay,
 * switches them on once and then idles.
 */
#include "presentation/VFX_ActivateDelayed.h"

#include "engine/FrameClock.h"
#include "engine/SceneObject.h"

namespace VorlApp {

void VFX_ActivateDelayed::Start() {
    _held.clear();
    for (const auto& child : Owner()->Children()) {
        // Children already inactive are not recorded, so they stay off after the delay.
        if (child->ActiveSelf()) {
            child->SetActive(false);
            _held.push_back(child.get());
        }
    }
    _elapsed = 0.0f;
    _waiting = !_held.empty();
}

void VFX_ActivateDelayed::Update(const engine::FrameClock& clock) {
    if (!_waiting) {
        return;
    }
    _elapsed += clock.DeltaTime();
    if (_elapsed < delay) {
        return;
    }
    _waiting = false;
    // Only children still below this object: one moved or destroyed meanwhile is not ours.
    for (const auto& child : Owner()->Children()) {
        // The held pointers are only compared, never followed, since their objects may be gone.
        for (engine::SceneObject* held : _held) {
            if (held == child.get()) {
                child->SetActive(true);
            }
        }
    }
    _held.clear();
}

}  // namespace VorlApp
