/*
 * Shows a UI effect for as long as an animator state lasts. A table shared by the whole program
 * links each animator to the node it animates; state entry looks the node up there, clones the
 * template beneath it once and reuses that clone on later entries. Updates feed the state's
 * progress into the effect, and exit ends the playing. The table is keyed by address, so a card
 * has to be entered before its effects can start and has to leave before its animator is gone.
 */
#include "mergegrid/MergeGridVFXAnimationBehavior.h"

#include <algorithm>
#include <unordered_map>

#include "art/ArtImage.h"
#include "art/LevelPalette.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/ui/Node.h"

namespace VorlApp {

namespace {

// Which UI node each card animator animates. Cards add themselves when made and leave when
// gone, so the table holds only live cards.
std::unordered_map<const engine::Animator*, engine::ui::NodeRef>& AnimatedObjects() {
    static std::unordered_map<const engine::Animator*, engine::ui::NodeRef> table;
    return table;
}

engine::ui::Node* AnimatedObject(const engine::Animator& animator) {
    // A lookup with find adds no empty entry for an unknown animator, as operator[] would.
    auto found = AnimatedObjects().find(&animator);
    return found != AnimatedObjects().end() ? found->second.Get() : nullptr;
}

}  // namespace

void MergeGridVFXAnimationBehavior::Attach(const engine::Animator& animator,
                                           engine::ui::Node* animated) {
    AnimatedObjects()[&animator] = engine::ui::NodeRef(animated);
}

void MergeGridVFXAnimationBehavior::Detach(const engine::Animator& animator) {
    AnimatedObjects().erase(&animator);
}

std::unique_ptr<engine::AnimatorStateBehaviour> MergeGridVFXAnimationBehavior::Clone() const {
    auto copy = std::make_unique<MergeGridVFXAnimationBehavior>();
    // Only the settings are copied. The copy starts uninitialized, so it makes its own effect
    // under its own card, while the template itself stays shared.
    copy->Vfx = Vfx;
    copy->VfxParentName = VfxParentName;
    copy->ParticleSystemStopBehavior = ParticleSystemStopBehavior;
    copy->ConditionalParameters = ConditionalParameters;
    return copy;
}

void MergeGridVFXAnimationBehavior::OnStateEnter(engine::Animator& animator,
                                                 const engine::AnimatorStateInfo& state) {
    (void)state;
    // An empty list passes. A false parameter ends the entry before _playing is set, so nothing is
    // created or restarted.
    for (const std::string& name : ConditionalParameters) {
        if (!animator.GetBool(name)) {
            return;
        }
    }
    if (!_isInitialized) {
        engine::ui::Node* animated = AnimatedObject(animator);
        // Leaving before _isInitialized is set lets a later entry try again, for instance once
        // Attach has been called.
        if (animated == nullptr || Vfx == nullptr) {
            return;
        }
        _isInitialized = true;
        engine::ui::Node* parent = animated;
        if (!VfxParentName.empty()) {
            parent = animated->Find(VfxParentName);
            if (parent == nullptr) {
                engine::LogWarning(std::string(kMissingParentWarning) + VfxParentName + "'.");
                parent = animated;
            }
        }
        engine::ui::Node* instance = parent->AddChild(Vfx->Clone());
        instance->ignoreLayout = true;
        _vfxInstance = engine::ui::NodeRef(instance);
    }
    if (engine::ui::Node* instance = _vfxInstance.Get()) {
        instance->active = true;
        if (auto* art = dynamic_cast<ArtImage*>(instance)) {
            // This is the same floor that OnStateUpdate clamps to, so the effect starts at the
            // lowest progress an update can write.
            art->burst = 0.01f;
            // A merge splashes in the colour of the Jelly it made.
            const auto* picture = dynamic_cast<const ArtImage*>(instance->Parent());
            // Under any other parent the burst keeps the colour it already had.
            if (art->burstStyle == ArtImage::BurstStyle::Merge && picture != nullptr &&
                picture->kind == ArtImage::Kind::Jelly) {
                art->burstColor = LevelPalette::JellyColorsForLevel(picture->level).body;
            }
        }
        _playing = true;
    }
}

void MergeGridVFXAnimationBehavior::OnStateUpdate(engine::Animator& animator,
                                                  const engine::AnimatorStateInfo& state) {
    (void)animator;
    if (!_playing) {
        return;
    }
    if (auto* art = dynamic_cast<ArtImage*>(_vfxInstance.Get())) {
        // A normalizedTime of 0.5 passes through as it is; 0 becomes 0.01 and 1.7 becomes 1.
        art->burst = std::clamp(state.normalizedTime, 0.01f, 1.0f);
    }
}

void MergeGridVFXAnimationBehavior::OnStateExit(engine::Animator& animator,
                                                const engine::AnimatorStateInfo& state) {
    (void)animator;
    (void)state;
    if (!_playing) {
        return;
    }
    _playing = false;
    engine::ui::Node* instance = _vfxInstance.Get();
    // With StopEmitting the node stays active and keeps its last burst value, because updates stop
    // once _playing is false.
    if (instance != nullptr && ParticleSystemStopBehavior == StopBehavior::StopEmittingAndClear) {
        instance->active = false;
    }
}

}  // namespace VorlApp
