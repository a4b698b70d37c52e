#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/AnimatorStateBehaviour.h"
#include "engine/ui/NodeRef.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Node;
}

namespace VorlApp {

// Plays a visual effect while a card's animation is in the state this behaviour sits on: the
// spark ring of a merge or a buy. The effect is made once, under a named node of the card, and
// started on every entry; leaving the state stops it.
class MergeGridVFXAnimationBehavior : public engine::AnimatorStateBehaviour {
public:
    enum class StopBehavior {
        StopEmitting,          // the effect plays out what it has shown
        StopEmittingAndClear,  // the effect vanishes at once
    };

    static constexpr const char* kMissingParentWarning =
        "VFXAnimationBehavior::OnStateEnter > could not find transform '";

    // The effect's template, copied on first use; none: nothing is played.
    std::shared_ptr<const engine::ui::Node> Vfx;
    // The node of the card the effect goes under; empty: the card itself.
    std::string VfxParentName;
    StopBehavior ParticleSystemStopBehavior = StopBehavior::StopEmitting;
    // Every one of these bool parameters must hold for the effect to play.
    std::vector<std::string> ConditionalParameters;

    // The UI node an animator animates (a card's root), so its behaviours find their nodes.
    static void Attach(const engine::Animator& animator, engine::ui::Node* animated);
    static void Detach(const engine::Animator& animator);

    std::unique_ptr<engine::AnimatorStateBehaviour> Clone() const override;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;

    // The effect made, or null.
    engine::ui::Node* Instance() const { return _vfxInstance.Get(); }
    bool IsPlaying() const { return _playing; }

private:
    bool _isInitialized = false;
    bool _playing = false;
    engine::ui::NodeRef _vfxInstance;
};

}  // namespace VorlApp
