#pragma once

#include <memory>
#include <string>

#include "engine/AnimatorStateBehaviour.h"
#include "engine/SceneRef.h"
#include "presentation/VfxController.h"

namespace VorlApp {

// Plays a visual effect while an animation is in the state this behaviour sits on (a unit's
// charge-up, a boss's rage): the effect is made once, below the animator's object or a named
// object under it, started on every entry and stopped on every exit.
class VFXAnimationBehavior : public engine::AnimatorStateBehaviour {
public:
    static constexpr const char* kMissingParentWarning =
        "VFXAnimationBehavior::OnStateEnter > could not find transform '";

    // The effect's template; none: nothing plays.
    const VfxController* Vfx = nullptr;
    // The object below the animator's that the effect goes under; empty: the animator's own.
    std::string VfxParentName;
    VfxController::StopBehavior ParticleSystemStopBehavior =
        VfxController::StopBehavior::StopEmitting;

    std::unique_ptr<engine::AnimatorStateBehaviour> Clone() const override;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;

    // The effect made on the first entry, or null.
    VfxController* Instance() const { return _vfxInstance.Get(); }

private:
    bool _isInitialized = false;
    engine::SceneRef<VfxController> _vfxInstance;
};

}  // namespace VorlApp
