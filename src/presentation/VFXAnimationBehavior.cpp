/*
 * Ties one effect instance to an animator state: the first entry creates it, and later entries and
 * exits reach it through a reference that is checked each time.
 */
#include "presentation/VFXAnimationBehavior.h"

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace VorlApp {

std::unique_ptr<engine::AnimatorStateBehaviour> VFXAnimationBehavior::Clone() const {
    // Only the setup is copied; the copy starts uninitialized and makes an instance of its own on
    // its first entry.
    auto copy = std::make_unique<VFXAnimationBehavior>();
    copy->Vfx = Vfx;
    copy->VfxParentName = VfxParentName;
    copy->ParticleSystemStopBehavior = ParticleSystemStopBehavior;
    return copy;
}

void VFXAnimationBehavior::OnStateEnter(engine::Animator& animator,
                                        const engine::AnimatorStateInfo& /*state*/) {
    if (!_isInitialized) {
        // Set before the attempt and whatever comes of it, so a missing parent is warned about
        // once and falls back to the animator's object, and an effect that is lost later is not
        // made again.
        _isInitialized = true;
        engine::SceneObject* parent = animator.Owner();
        if (parent != nullptr && !VfxParentName.empty()) {
            engine::SceneObject* named = parent->FindInHierarchy(VfxParentName);
            if (named == nullptr) {
                engine::LogWarning(std::string(kMissingParentWarning) + VfxParentName + "'.");
            } else {
                parent = named;
            }
        }
        _vfxInstance = VfxController::Instantiate(Vfx, parent);
    }
    if (VfxController* effect = _vfxInstance.Get()) {
        effect->StartVfx();
    }
}

void VFXAnimationBehavior::OnStateExit(engine::Animator& /*animator*/,
                                       const engine::AnimatorStateInfo& /*state*/) {
    if (VfxController* effect = _vfxInstance.Get()) {
        effect->StopVfx({}, ParticleSystemStopBehavior);
    }
}

}  // namespace VorlApp
