#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorStateBehaviour;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// How a condition tests its parameter: `If` / `IfNot` for bools (`If` also
// for triggers), `Greater` / `Less` for ints and floats, `Equals` /
// `NotEqual` for ints. A condition on a missing parameter, or one whose test
// does not fit the parameter's type, never holds.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

// A call the animation makes at a normalised time of its state (0 = start,
// 1 = end of one play).
struct AnimationEvent {
    float normalizedTime = 0.0f;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

struct AnimatorState {
    std::string name;
    // Seconds of one play at speed 1. A state of length 0 (or less) plays
    // through at once: its normalised time reaches 1 on its first step.
    float length = 1.0f;
    bool loop = false;
    float speed = 1.0f;
    // Optional float parameter multiplying `speed` (a unit's attack speed).
    std::string speedParameter;
    std::vector<AnimationEvent> events;
    // Prototypes; each animator plays with its own copies.
    std::vector<std::shared_ptr<const AnimatorStateBehaviour>> behaviours;

    AnimatorState& Event(float normalizedTime, std::string functionName);
    AnimatorState& Behaviour(std::shared_ptr<const AnimatorStateBehaviour> behaviour);
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;
    int to = 0;
    // Every condition must hold.
    std::vector<AnimatorCondition> conditions;
    // Waits for the source state's normalised time to reach `exitTime`
    // (below 1 in a looping state: that point of every loop). Ignored for
    // transitions from Any State, which never wait.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Seconds the two states play together; 0 switches at once.
    float duration = 0.0f;
    // Normalised time the destination starts at.
    float offset = 0.0f;
    // Any State only: whether it may restart the state that is playing.
    bool canTransitionToSelf = false;

    AnimatorTransition& If(std::string parameter);
    AnimatorTransition& IfNot(std::string parameter);
    AnimatorTransition& Greater(std::string parameter, float threshold);
    AnimatorTransition& Less(std::string parameter, float threshold);
    AnimatorTransition& Equals(std::string parameter, int value);
    AnimatorTransition& NotEqual(std::string parameter, int value);
    AnimatorTransition& ExitTime(float normalizedTime);
    AnimatorTransition& Duration(float seconds);
    AnimatorTransition& Offset(float normalizedTime);
    AnimatorTransition& ToSelf(bool allowed = true);
};

// An animation state machine asset: parameters, states and transitions.
// Build it completely, then share it between animators; an animator reads it
// when it is given the controller.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = {}) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    // A second parameter of the same name is refused with a warning (the
    // index of the first one is returned).
    int AddParameter(AnimatorParameter parameter);
    int AddBool(std::string name, bool defaultValue = false);
    int AddInt(std::string name, int defaultValue = 0);
    int AddFloat(std::string name, float defaultValue = 0.0f);
    int AddTrigger(std::string name);

    // The first state added is the default until SetDefaultState says
    // otherwise. References stay valid while more states are added.
    AnimatorState& AddState(std::string name, float length, bool loop = false);
    bool SetDefaultState(std::string_view name);

    // A transition between two states by name, or from Any State. A name
    // that is not a state is reported with a warning and the transition is
    // kept but never taken.
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
    AnimatorTransition& AddAnyStateTransition(std::string_view to);

    // A state to change while the controller is being built; null when
    // there is no state of that name.
    AnimatorState* EditState(std::string_view name);

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int DefaultState() const { return _defaultState; }

    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::deque<AnimatorState>& States() const { return _states; }
    const std::deque<AnimatorTransition>& Transitions() const { return _transitions; }

private:
    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::deque<AnimatorState> _states;
    std::deque<AnimatorTransition> _transitions;
    int _defaultState = 0;
};

}  // namespace engine
