#pragma once

#include <memory>
#include <string_view>

namespace engine {

class Animator;

// What a state looks like at one moment.
struct AnimatorStateInfo {
    int index = -1;  // -1: no state (no controller)
    // Points into the controller, which the animator keeps alive until it is
    // given another one.
    std::string_view name;
    // Grows past 1 as the state keeps playing (2.25 = a quarter into the
    // third loop of a looping state).
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;
    // The state's speed times its speed parameter.
    float speed = 1.0f;

    bool IsName(std::string_view other) const { return index >= 0 && name == other; }
};

// Code attached to a state of a controller: it hears when the state is
// entered, stepped and left. The controller holds a prototype; every
// animator plays with its own copy, so a behaviour may keep per-animator
// state.
class AnimatorStateBehaviour {
public:
    virtual ~AnimatorStateBehaviour() = default;

    virtual std::unique_ptr<AnimatorStateBehaviour> Clone() const = 0;

    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
};

}  // namespace engine
