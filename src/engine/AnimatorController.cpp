/*
 * Builds the data of an animation state machine: parameters, states and the transitions between
 * them. States and parameters are looked up by name and known by their position in their
 * containers, and these positions stay valid because nothing here removes or reorders entries.
 * Transitions turn state names into indices as they are added, so both states must exist by then,
 * while conditions keep the parameter's name as text and can be written before the parameter is
 * added. The chained setters return the object they change, so one statement can describe a whole
 * state or transition.
 */
#include "engine/AnimatorController.h"

#include "engine/Log.h"

namespace engine {

// Appends without sorting or checking the time, so events stay in the order of the calls. The
// other event fields keep their defaults.
AnimatorState& AnimatorState::Event(float normalizedTime, std::string functionName) {
    AnimationEvent event;
    event.normalizedTime = normalizedTime;
    event.functionName = std::move(functionName);
    events.push_back(std::move(event));
    return *this;
}

AnimatorState& AnimatorState::Behaviour(std::shared_ptr<const AnimatorStateBehaviour> behaviour) {
    // A null prototype is dropped here, so the list gains no empty entries through this call.
    if (behaviour != nullptr) {
        behaviours.push_back(std::move(behaviour));
    }
    return *this;
}

namespace {

// Shared by the six condition setters. Each call adds a condition rather than replacing one, so
// Greater("x", 1).Less("x", 5) keeps both and describes a range.
AnimatorTransition& AddCondition(AnimatorTransition& t, AnimatorConditionMode mode,
                                 std::string parameter, float threshold) {
    t.conditions.push_back({mode, std::move(parameter), threshold});
    return t;
}

}  // namespace

AnimatorTransition& AnimatorTransition::If(std::string parameter) {
    return AddCondition(*this, AnimatorConditionMode::If, std::move(parameter), 0.0f);
}
AnimatorTransition& AnimatorTransition::IfNot(std::string parameter) {
    return AddCondition(*this, AnimatorConditionMode::IfNot, std::move(parameter), 0.0f);
}
AnimatorTransition& AnimatorTransition::Greater(std::string parameter, float threshold) {
    return AddCondition(*this, AnimatorConditionMode::Greater, std::move(parameter), threshold);
}
AnimatorTransition& AnimatorTransition::Less(std::string parameter, float threshold) {
    return AddCondition(*this, AnimatorConditionMode::Less, std::move(parameter), threshold);
}
AnimatorTransition& AnimatorTransition::Equals(std::string parameter, int value) {
    // The threshold field is a float for every mode, so the integer is converted; whole numbers up
    // to 16777216 in size keep their exact value.
    return AddCondition(*this, AnimatorConditionMode::Equals, std::move(parameter),
                        static_cast<float>(value));
}
AnimatorTransition& AnimatorTransition::NotEqual(std::string parameter, int value) {
    return AddCondition(*this, AnimatorConditionMode::NotEqual, std::move(parameter),
                        static_cast<float>(value));
}
// Sets the flag along with the value, because exitTime already holds 1 by default and cannot show
// by itself that waiting was asked for.
AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}
AnimatorTransition& AnimatorTransition::Duration(float seconds) {
    duration = seconds;
    return *this;
}
AnimatorTransition& AnimatorTransition::Offset(float normalizedTime) {
    offset = normalizedTime;
    return *this;
}
AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
    canTransitionToSelf = allowed;
    return *this;
}

// Names are unique across types: after AddFloat("Speed"), AddBool("Speed") returns the float's
// index and the new type and default are discarded.
int AnimatorController::AddParameter(AnimatorParameter parameter) {
    if (int existing = FindParameter(parameter.name); existing >= 0) {
        LogWarning("AnimatorController '" + _name + "' > parameter '" + parameter.name +
                   "' already exists.");
        return existing;
    }
    _parameters.push_back(std::move(parameter));
    // The new entry is last, so its index is the size less one: the third parameter gets 2.
    return static_cast<int>(_parameters.size()) - 1;
}

int AnimatorController::AddBool(std::string name, bool defaultValue) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Bool;
    p.defaultBool = defaultValue;
    return AddParameter(std::move(p));
}

int AnimatorController::AddInt(std::string name, int defaultValue) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Int;
    p.defaultInt = defaultValue;
    return AddParameter(std::move(p));
}

int AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Float;
    p.defaultFloat = defaultValue;
    return AddParameter(std::move(p));
}

int AnimatorController::AddTrigger(std::string name) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Trigger;
    return AddParameter(std::move(p));
}

// The name is not checked for duplicates; a second state of the same name is stored, but FindState
// keeps returning the first.
AnimatorState& AnimatorController::AddState(std::string name, float length, bool loop) {
    AnimatorState state;
    state.name = std::move(name);
    state.length = length;
    state.loop = loop;
    _states.push_back(std::move(state));
    // The reference survives later additions because a deque does not move its elements when it
    // grows at the end; a vector could.
    return _states.back();
}

bool AnimatorController::SetDefaultState(std::string_view name) {
    int index = FindState(name);
    if (index < 0) {
        LogWarning("AnimatorController '" + _name + "' > no state '" + std::string(name) +
                   "' to start in.");
        // On failure the previous default stays in force.
        return false;
    }
    _defaultState = index;
    return true;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    AnimatorTransition t;
    t.from = FindState(from);
    t.to = FindState(to);
    if (t.from < 0 || t.to < 0) {
        LogWarning("AnimatorController '" + _name + "' > transition '" + std::string(from) +
                   "' -> '" + std::string(to) + "' names a missing state.");
        // Kept, so the caller's chained settings have somewhere to go, but
        // never taken: its source is no state.
        t.from = -2;
        // Needed when just the source was missing, since the destination would otherwise keep a
        // valid index.
        t.to = -1;
    }
    _transitions.push_back(std::move(t));
    return _transitions.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
    AnimatorTransition t;
    t.from = AnimatorTransition::kAnyState;
    t.to = FindState(to);
    if (t.to < 0) {
        LogWarning("AnimatorController '" + _name + "' > transition from Any State to '" +
                   std::string(to) + "' names a missing state.");
        // FindState's -1 for a missing name equals kAnyState, so a broken transition is marked
        // with -2 to keep it apart from a real Any State one. The destination is already -1 here.
        t.from = -2;
    }
    _transitions.push_back(std::move(t));
    return _transitions.back();
}

// The pointer leads into the stored state, so changes apply directly. Renaming it leaves existing
// transitions intact, as they hold indices.
AnimatorState* AnimatorController::EditState(std::string_view name) {
    int index = FindState(name);
    return index >= 0 ? &_states[index] : nullptr;
}

// A linear search for an exact, case-sensitive match; the first one wins.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace engine
