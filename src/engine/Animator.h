#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/AnimatorController.h"
#include "engine/AnimatorStateBehaviour.h"
#include "engine/Component.h"

namespace engine {

// Plays an AnimatorController: the parameter values, the state playing, the
// transition under way, the events and the state behaviours.
//
// ---------------------------------------------------------------------------
// One step, Update(dt), exactly:
//
//  a. Nothing happens without a controller or during another step of the
//     same animator (a hook that steps it again is ignored).
//  b. The time to play is dt x Speed() (negative or non-finite counts as 0).
//     A state's normalised time grows by seconds x state speed (times its
//     speed parameter) / state length.
//  c. On the first step after the controller was given (or after Rebind),
//     the default state is entered (OnStateEnter) at normalised time 0.
//  d. Then, repeatedly, until the time is used up:
//     - During a transition, both states play. When the transition's
//       duration is reached, the source is left (OnStateExit) and the rest of
//       the time goes on in the destination.
//     - Otherwise the transitions are tested: first those from Any State, then
//       those of the current state, each list in the order it was added.
//       A transition without exit time is taken at once when its conditions
//       hold (each such transition at most once per step). Failing that, of
//       the exit-time transitions whose conditions hold, the one whose exit
//       point comes first in the remaining time is taken there (the first in
//       list order on a tie): the state plays exactly up to that point, and
//       the transition is taken there if its conditions still hold (an event
//       on the way may have changed them).
//       Taking a transition resets the triggers its conditions use. With a
//       duration of 0 the source is left (OnStateExit) and the destination
//       entered (OnStateEnter) at once; with a duration the destination is
//       entered now and the source left when the transition ends.
//     - At most 16 transitions are taken per step; after that the time left
//       is simply played.
//  e. Events: when a state's normalised time moves from t0 to t1 > t0, every
//     event at a time p with t0 < p <= t1 fires (t0 <= p right after the state
//     was entered, so events at 0 fire on its first movement), for each loop
//     of a looping state (p = event time + k) and once in a non-looping one,
//     in time order (events of one time in the order they were added). During
//     a transition the source's events come before the destination's. A state
//     that does not move fires nothing. At most 1000 loops are played per
//     step.
//  f. Finally OnStateUpdate for the current state (and the destination during
//     a transition).
//
// Parameters changed by a hook during a step count from the next test of
// transitions within the same step.
// ---------------------------------------------------------------------------
class Animator : public Component {
public:
    enum class UpdateMode {
        Normal,        // stepped each frame by the scaled frame time
        UnscaledTime,  // stepped each frame by the unscaled frame time
        Manual,        // stepped only by Update(dt)
    };
    using EventListener = std::function<void(const AnimationEvent&)>;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    // A copy plays the same controller with the same settings, from the start.
    Animator(const Animator& other);
    std::unique_ptr<Component> Clone() const override;

    // Binds a controller: parameters take their defaults, the default state
    // is the current one (entered on the next step). Refused during a step.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
    // Back to the defaults and the default state, as after SetController.
    void Rebind();

    // --- parameters ----------------------------------------------------------
    // Index of a parameter of the current controller, or -1.
    int ParameterId(std::string_view name) const;
    // By name: a missing parameter, or one of another type, is reported once
    // per name with a warning and the call is ignored (getters give 0/false).
    // By id: an id that is not a parameter of that type is ignored.
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    bool IsTriggerSet(std::string_view name) const;

    // --- playing -------------------------------------------------------------
    // One step (see above). Works whatever the component's enabled flag,
    // which only governs the automatic step.
    void Update(float deltaSeconds);
    // The frame's automatic step (by the update mode).
    void Update(const FrameClock& clock) override;
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    UpdateMode GetUpdateMode() const { return _updateMode; }
    void SetUpdateMode(UpdateMode mode) { _updateMode = mode; }
    // Jumps to a state: leaves what is playing (the current state, then the
    // destination of a transition under way) and enters `state` at once.
    // Refused with a warning for an unknown state or during a step.
    bool Play(std::string_view state, float normalizedTime = 0.0f);

    AnimatorStateInfo GetCurrentStateInfo() const;
    // The destination during a transition; index -1 otherwise.
    AnimatorStateInfo GetNextStateInfo() const;
    bool IsInTransition() const { return _inTransition; }

    // --- events and behaviours -----------------------------------------------
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    template <typename T>
    T* GetBehaviour() const {
        for (const auto& perState : _behaviours) {
            for (const auto& b : perState) {
                if (T* found = dynamic_cast<T*>(b.get())) {
                    return found;
                }
            }
        }
        return nullptr;
    }

private:
    struct Playing {
        int state = -1;
        double time = 0.0;
        bool fresh = true;  // entered and not yet moved: events at t0 count
    };
    struct Condition {
        AnimatorConditionMode mode;
        int parameter;
        float threshold;
    };
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    void Bind();
    int Lookup(std::string_view name, AnimatorParameterType type) const;
    bool IsType(int id, AnimatorParameterType type) const;
    bool ConditionsHold(int transition) const;
    bool IsCandidate(int transition) const;
    double StateRate(int state) const;
    AnimatorStateInfo InfoOf(const Playing& playing) const;

    int FindImmediateTransition(const std::vector<char>& used) const;
    // Seconds until the exit point of `transition` (infinity when never) and
    // the normalised time of that point.
    std::pair<double, double> ExitPoint(int transition) const;
    void StartTransition(int transition);
    void FinishTransition();
    void Advance(Playing& playing, double seconds, const double* snapTo = nullptr);
    void FireEvents(int state, double t0, double t1, bool inclusiveStart);
    void Enter(const Playing& playing);
    void Exit(const Playing& playing);

    std::shared_ptr<const AnimatorController> _controller;
    float _speed = 1.0f;
    UpdateMode _updateMode = UpdateMode::Normal;

    std::vector<Value> _values;
    std::vector<std::vector<Condition>> _conditions;  // per transition
    std::vector<int> _anyStateTransitions;
    std::vector<std::vector<int>> _stateTransitions;  // per state
    std::vector<int> _speedParameters;                // per state, -1 = none
    std::vector<std::vector<std::unique_ptr<AnimatorStateBehaviour>>> _behaviours;

    Playing _current;
    Playing _next;
    bool _entered = false;
    bool _inTransition = false;
    int _transition = -1;
    double _transitionElapsed = 0.0;
    bool _stepping = false;

    std::vector<std::pair<int, EventListener>> _listeners;
    int _nextListenerId = 1;
    mutable std::set<std::string, std::less<>> _warned;
};

}  // namespace engine
