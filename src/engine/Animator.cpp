/*
 * Steps one instance of a shared, read-only AnimatorController. Bind copies what the instance may
 * change, such as parameter values and state behaviours, and sorts the transitions by source
 * state. Update then spends the frame's time piece by piece: it finishes a running blend, takes
 * transitions that are due, or plays the current state on, firing the animation events passed on
 * the way. State time is normalized, so 1 is one full pass and 2.25 lies in the third loop. While
 * _stepping is set, callbacks may change parameters, but they cannot change the controller,
 * rebind, play or step again.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"

namespace engine {

namespace {

// Ends a step in which states keep leading to each other without using up time. Transitions with
// an exit time are not marked as used, so for them this is the only limit on repeats.
constexpr int kMaxTransitionsPerStep = 16;
// Bounds the event search when a very short loop meets a long step; events of later loops in that
// step are dropped.
constexpr long kMaxLoopsPerStep = 1000;
// An exit point this close beyond the end of a step still counts as reached
// in it, so float frame times that add up to a hair under the point do not
// cost a whole frame.
constexpr double kExitTolerance = 1e-6;
// Infinity has two uses: as a waiting time it means the point is not reached, as a rate it means a
// state without length is through at once.
constexpr double kNever = std::numeric_limits<double>::infinity();

const char* TypeWord(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// NaN, infinite and negative times become 0, so the animation stands still but the step still
// runs.
double Sanitize(double seconds) {
    return (std::isfinite(seconds) && seconds > 0.0) ? seconds : 0.0;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

// The copy shares the controller but starts fresh through Bind: parameters are at their defaults,
// the default state is not yet entered, and the event listeners stay with the original.
Animator::Animator(const Animator& other)
    : Component(other), _speed(other._speed), _updateMode(other._updateMode) {
    SetController(other._controller);
}

std::unique_ptr<Component> Animator::Clone() const {
    return std::make_unique<Animator>(*this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // A running step holds references into the controller and iterates over the behaviours, both
    // of which a change would pull away.
    if (_stepping) {
        LogWarning("Animator > the controller cannot change during a step.");
        return;
    }
    _controller = std::move(controller);
    Bind();
}

void Animator::Rebind() {
    if (_stepping) {
        LogWarning("Animator > cannot rebind during a step.");
        return;
    }
    Bind();
}

// Resets the instance without calling OnStateExit. Parameter, state and transition numbers are
// positions in the controller's lists, so the arrays built here must keep the same order and
// length. Listeners, speed and update mode are kept.
void Animator::Bind() {
    _values.clear();
    _conditions.clear();
    _anyStateTransitions.clear();
    _stateTransitions.clear();
    _speedParameters.clear();
    _behaviours.clear();
    _current = {};
    _next = {};
    _entered = false;
    _inTransition = false;
    _transition = -1;
    _transitionElapsed = 0.0;
    _warned.clear();
    if (_controller == nullptr) {
        return;
    }
    const AnimatorController& c = *_controller;
    for (const AnimatorParameter& p : c.Parameters()) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset, whatever default its record carries.
        v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
        _values.push_back(v);
    }
    const int stateCount = static_cast<int>(c.States().size());
    _stateTransitions.resize(stateCount);
    for (const AnimatorState& s : c.States()) {
        // An unknown speed parameter, or one that is not a float, becomes -1, and the state then
        // plays at its own speed.
        int id = s.speedParameter.empty() ? -1 : c.FindParameter(s.speedParameter);
        if (id >= 0 && c.Parameters()[id].type != AnimatorParameterType::Float) {
            id = -1;
        }
        _speedParameters.push_back(id);
        // Each animator clones the behaviours so that data they hold is not shared between
        // instances; a prototype whose Clone gives null is left out.
        std::vector<std::unique_ptr<AnimatorStateBehaviour>> copies;
        for (const auto& prototype : s.behaviours) {
            if (auto copy = prototype->Clone()) {
                copies.push_back(std::move(copy));
            }
        }
        _behaviours.push_back(std::move(copies));
    }
    int index = 0;
    for (const AnimatorTransition& t : c.Transitions()) {
        std::vector<Condition> conditions;
        for (const AnimatorCondition& condition : t.conditions) {
            conditions.push_back(
                {condition.mode, c.FindParameter(condition.parameter), condition.threshold});
        }
        // Stored for invalid transitions too, otherwise the later ones would read the wrong
        // conditions.
        _conditions.push_back(std::move(conditions));
        const bool validTarget = t.to >= 0 && t.to < stateCount;
        // A transition whose source or target does not exist enters neither list and so is never
        // taken.
        if (validTarget && t.from == AnimatorTransition::kAnyState) {
            _anyStateTransitions.push_back(index);
        } else if (validTarget && t.from >= 0 && t.from < stateCount) {
            _stateTransitions[t.from].push_back(index);
        }
        ++index;
    }
    if (stateCount > 0) {
        // A default state out of range is pulled to the nearest valid one: 7 with three states
        // gives 2. OnStateEnter waits for the first Update.
        _current.state = std::clamp(c.DefaultState(), 0, stateCount - 1);
    }
}

// --- parameters ----------------------------------------------------------------

int Animator::ParameterId(std::string_view name) const {
    return _controller != nullptr ? _controller->FindParameter(name) : -1;
}

bool Animator::IsType(int id, AnimatorParameterType type) const {
    return _controller != nullptr && id >= 0 && id < static_cast<int>(_values.size()) &&
           _controller->Parameters()[id].type == type;
}

// Warns once per type and name until the next Bind, so a wrong name used each frame does not flood
// the log. The -1 it returns is ignored by the overloads that take an id.
int Animator::Lookup(std::string_view name, AnimatorParameterType type) const {
    int id = ParameterId(name);
    if (IsType(id, type)) {
        return id;
    }
    std::string key = std::string(TypeWord(type)) + ":" + std::string(name);
    if (_warned.insert(key).second) {
        LogWarning("Animator > no " + std::string(TypeWord(type)) + " parameter '" +
                   std::string(name) + "'.");
    }
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    SetBool(Lookup(name, AnimatorParameterType::Bool), value);
}
// The id overloads skip the name search and the warning: a wrong id or type is ignored on writing
// and reads as false or 0.
void Animator::SetBool(int id, bool value) {
    if (IsType(id, AnimatorParameterType::Bool)) {
        _values[id].b = value;
    }
}
bool Animator::GetBool(std::string_view name) const {
    return GetBool(Lookup(name, AnimatorParameterType::Bool));
}
bool Animator::GetBool(int id) const {
    return IsType(id, AnimatorParameterType::Bool) && _values[id].b;
}
void Animator::SetInteger(std::string_view name, int value) {
    SetInteger(Lookup(name, AnimatorParameterType::Int), value);
}
void Animator::SetInteger(int id, int value) {
    if (IsType(id, AnimatorParameterType::Int)) {
        _values[id].i = value;
    }
}
int Animator::GetInteger(std::string_view name) const {
    return GetInteger(Lookup(name, AnimatorParameterType::Int));
}
int Animator::GetInteger(int id) const {
    return IsType(id, AnimatorParameterType::Int) ? _values[id].i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    SetFloat(Lookup(name, AnimatorParameterType::Float), value);
}
void Animator::SetFloat(int id, float value) {
    if (IsType(id, AnimatorParameterType::Float)) {
        _values[id].f = value;
    }
}
float Animator::GetFloat(std::string_view name) const {
    return GetFloat(Lookup(name, AnimatorParameterType::Float));
}
float Animator::GetFloat(int id) const {
    return IsType(id, AnimatorParameterType::Float) ? _values[id].f : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
    SetTrigger(Lookup(name, AnimatorParameterType::Trigger));
}
// Stays set across steps until a transition that names it in its conditions starts, or until
// ResetTrigger or a rebind clears it.
void Animator::SetTrigger(int id) {
    if (IsType(id, AnimatorParameterType::Trigger)) {
        _values[id].b = true;
    }
}
void Animator::ResetTrigger(std::string_view name) {
    ResetTrigger(Lookup(name, AnimatorParameterType::Trigger));
}
void Animator::ResetTrigger(int id) {
    if (IsType(id, AnimatorParameterType::Trigger)) {
        _values[id].b = false;
    }
}
bool Animator::IsTriggerSet(std::string_view name) const {
    int id = Lookup(name, AnimatorParameterType::Trigger);
    return IsType(id, AnimatorParameterType::Trigger) && _values[id].b;
}

// --- transitions -----------------------------------------------------------------

bool Animator::ConditionsHold(int transition) const {
    // All conditions must hold, so a transition without conditions is always ready.
    for (const Condition& c : _conditions[transition]) {
        // A condition on an unknown parameter blocks the transition rather than being skipped.
        if (c.parameter < 0) {
            return false;
        }
        const AnimatorParameterType type = _controller->Parameters()[c.parameter].type;
        const Value& v = _values[c.parameter];
        const bool isBool =
            type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        const bool isNumber =
            type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
        const double number = type == AnimatorParameterType::Int ? static_cast<double>(v.i)
                                                                 : static_cast<double>(v.f);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = isBool && v.b;
                break;
            case AnimatorConditionMode::IfNot:
                // Only for bools: an unset trigger does not satisfy it.
                holds = type == AnimatorParameterType::Bool && !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = isNumber && number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = isNumber && number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is a float and is rounded to the nearest integer first, so 2.6
                // compares as 3.
                holds = type == AnimatorParameterType::Int &&
                        v.i == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                holds = type == AnimatorParameterType::Int &&
                        v.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

bool Animator::IsCandidate(int transition) const {
    const AnimatorTransition& t = _controller->Transitions()[transition];
    // Without this test an any-state transition whose condition stays true would restart its own
    // target on each step.
    if (t.from == AnimatorTransition::kAnyState && t.to == _current.state &&
        !t.canTransitionToSelf) {
        return false;
    }
    return ConditionsHold(transition);
}

// Any-state transitions go before the state's own, each in controller order, so the first match
// wins. For any-state ones hasExitTime is not looked at. Those marked in `used` were already taken
// in this step.
int Animator::FindImmediateTransition(const std::vector<char>& used) const {
    for (int t : _anyStateTransitions) {
        if (!used[t] && IsCandidate(t)) {
            return t;
        }
    }
    for (int t : _stateTransitions[_current.state]) {
        if (!used[t] && !_controller->Transitions()[t].hasExitTime && IsCandidate(t)) {
            return t;
        }
    }
    return -1;
}

// Gives normalized time per second: length 2 at speed 1 gives 0.5. A zero, negative or non-finite
// speed gives 0, which halts the state, and this is tested before the length, so a halted state
// without length does not jump to its end.
double Animator::StateRate(int state) const {
    const AnimatorState& s = _controller->States()[state];
    double speed = s.speed;
    if (int p = _speedParameters[state]; p >= 0) {
        speed *= _values[p].f;
    }
    if (!std::isfinite(speed) || speed <= 0.0) {
        return 0.0;
    }
    if (!(s.length > 0.0f)) {
        return kNever;
    }
    return speed / s.length;
}

// Returns the seconds until the current state may leave by this transition, and the normalized
// time at which it does.
std::pair<double, double> Animator::ExitPoint(int transition) const {
    const AnimatorTransition& tr = _controller->Transitions()[transition];
    const AnimatorState& s = _controller->States()[_current.state];
    const double t = _current.time;
    const double e = tr.exitTime;
    double point = e;
    if (s.loop && s.length > 0.0f && e < 1.0) {
        // The exit point of the loop now playing, or of the next one.
        double k = std::max(0.0, std::ceil(t - e));
        // With exit time 0.5, a state at 2.3 gives k = 2 and leaves at 2.5; at 2.6 it gives k = 3
        // and leaves at 3.5.
        point = e + k;
        // Rounding in the sum can leave the point just behind the current time; the next loop's
        // point is then used.
        if (point < t) {
            point += 1.0;
        }
    } else if (t >= e) {
        // A single exit point already passed: the way out stays open.
        return {0.0, t};
    }
    const double rate = StateRate(_current.state);
    if (point <= t) {
        return {0.0, point};
    }
    if (rate == kNever) {
        return {0.0, point};
    }
    if (rate <= 0.0) {
        return {kNever, point};
    }
    return {(point - t) / rate, point};
}

void Animator::StartTransition(int transition) {
    const AnimatorTransition& tr = _controller->Transitions()[transition];
    // Triggers are consumed before any callback runs, so one that a behaviour sets again in
    // OnStateEnter or OnStateExit is kept for a later transition.
    for (const Condition& c : _conditions[transition]) {
        if (IsType(c.parameter, AnimatorParameterType::Trigger)) {
            _values[c.parameter].b = false;
        }
    }
    Playing destination;
    destination.state = tr.to;
    destination.time = std::isfinite(tr.offset) ? std::max(0.0f, tr.offset) : 0.0;
    destination.fresh = true;
    // Without a duration the change is a cut: the source exits before the destination enters, but
    // _current already names the destination in both callbacks.
    if (!(tr.duration > 0.0f)) {
        Playing source = _current;
        _current = destination;
        Exit(source);
        Enter(_current);
        return;
    }
    // In a blend the destination enters now and the source exits only in FinishTransition, so for
    // a while both states are entered and both advance.
    _next = destination;
    _inTransition = true;
    _transition = transition;
    _transitionElapsed = 0.0;
    Enter(_next);
}

// Calls no OnStateEnter, since the destination had it when the blend began. The destination keeps
// the time it gathered during the blend.
void Animator::FinishTransition() {
    Playing source = _current;
    _current = _next;
    _next = {};
    _inTransition = false;
    _transition = -1;
    _transitionElapsed = 0.0;
    Exit(source);
}

// --- time and events ---------------------------------------------------------------

void Animator::Advance(Playing& playing, double seconds, const double* snapTo) {
    const double t0 = playing.time;
    double t1 = t0;
    // With snapTo the time lands exactly on the given point and `seconds` is ignored, so rounding
    // cannot leave the state just short of its exit. Time never runs backwards.
    if (snapTo != nullptr) {
        t1 = std::max(t0, *snapTo);
    } else if (seconds > 0.0) {
        const double rate = StateRate(playing.state);
        // A state without length goes straight to 1 and stays there.
        if (rate == kNever) {
            t1 = std::max(t0, 1.0);
        } else {
            t1 = t0 + seconds * rate;
        }
    }
    if (!(t1 > t0)) {
        return;
    }
    // On the first move after entering, an event exactly at the start time counts too. Later moves
    // leave the start out, because the move before already fired it. The flag lasts until time
    // really moves.
    const bool inclusive = playing.fresh;
    // Set before the events fire, so a listener that asks for the state sees the end of this move.
    playing.time = t1;
    playing.fresh = false;
    FireEvents(playing.state, t0, t1, inclusive);
}

void Animator::FireEvents(int state, double t0, double t1, bool inclusiveStart) {
    const AnimatorState& s = _controller->States()[state];
    if (s.events.empty()) {
        return;
    }
    const bool loops = s.loop && s.length > 0.0f;
    struct Due {
        double time;
        std::size_t index;
    };
    std::vector<Due> due;
    for (std::size_t i = 0; i < s.events.size(); ++i) {
        const double e = s.events[i].normalizedTime;
        if (!std::isfinite(e) || e < 0.0) {
            continue;
        }
        // For an event at 0.25 and a move from 0.9 to 2.3, k runs from 0 to 3; of the points 0.25,
        // 1.25, 2.25 and 3.25, the second and third lie in the move and fire. Without looping
        // there is only the event's own point.
        long first = loops ? std::max(0L, static_cast<long>(std::floor(t0 - e))) : 0L;
        long last = loops ? static_cast<long>(std::floor(t1 - e)) + 1 : 0L;
        last = std::min(last, first + kMaxLoopsPerStep);
        for (long k = first; k <= last; ++k) {
            const double p = e + static_cast<double>(k);
            const bool afterStart = inclusiveStart ? p >= t0 : p > t0;
            if (afterStart && p <= t1) {
                due.push_back({p, i});
            }
        }
    }
    // The search goes event by event, so the hits are put into playing order here; events at the
    // same time keep their order in the state.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.time < b.time || (a.time == b.time && a.index < b.index);
    });
    if (due.empty()) {
        return;
    }
    // Copies: a listener may change the controller's users or the listeners.
    std::vector<AnimationEvent> events;
    events.reserve(due.size());
    for (const Due& d : due) {
        events.push_back(s.events[d.index]);
    }
    // A listener removed by a callback still gets the rest of this batch, and one added by it
    // hears only later batches.
    auto listeners = _listeners;
    for (const AnimationEvent& event : events) {
        for (auto& [id, listener] : listeners) {
            if (listener) {
                listener(event);
            }
        }
    }
}

AnimatorStateInfo Animator::InfoOf(const Playing& playing) const {
    AnimatorStateInfo info;
    if (_controller == nullptr || playing.state < 0) {
        return info;
    }
    const AnimatorState& s = _controller->States()[playing.state];
    info.index = playing.state;
    info.name = s.name;
    info.normalizedTime = static_cast<float>(playing.time);
    info.length = s.length;
    info.loop = s.loop;
    info.speed = s.speed;
    // The reported speed is the plain product and may be negative or 0, where StateRate would halt
    // the state.
    if (int p = _speedParameters[playing.state]; p >= 0) {
        info.speed *= _values[p].f;
    }
    return info;
}

// Enter and Exit are called only with _stepping set, which keeps a callback from rebinding and
// destroying the behaviours in this loop.
void Animator::Enter(const Playing& playing) {
    const AnimatorStateInfo info = InfoOf(playing);
    for (const auto& behaviour : _behaviours[playing.state]) {
        behaviour->OnStateEnter(*this, info);
    }
}

void Animator::Exit(const Playing& playing) {
    const AnimatorStateInfo info = InfoOf(playing);
    for (const auto& behaviour : _behaviours[playing.state]) {
        behaviour->OnStateExit(*this, info);
    }
}

// --- the step ------------------------------------------------------------------------

void Animator::Update(const FrameClock& clock) {
    switch (_updateMode) {
        case UpdateMode::Normal:
            Update(clock.DeltaTime());
            break;
        case UpdateMode::UnscaledTime:
            Update(clock.UnscaledDeltaTime());
            break;
        // The frame clock does nothing here; the owner steps the animator through Update(float).
        case UpdateMode::Manual:
            break;
    }
}

// One step: spends the time on blends, transitions and playing, then calls OnStateUpdate once for
// each state still active. A call from inside a callback returns at once.
void Animator::Update(float deltaSeconds) {
    if (_controller == nullptr || _current.state < 0 || _stepping) {
        return;
    }
    _stepping = true;
    double remaining = Sanitize(static_cast<double>(deltaSeconds) * static_cast<double>(_speed));
    if (!_entered) {
        _entered = true;
        Enter(_current);
    }
    // Keeps a transition without exit time to one use per step, so a condition that stays true
    // cannot take it again and again.
    std::vector<char> used(_conditions.size(), 0);
    int taken = 0;
    while (true) {
        if (_inTransition) {
            const double duration = _controller->Transitions()[_transition].duration;
            const double left = duration - _transitionElapsed;
            // With a duration of 0.25, 0.1 of it elapsed and 0.5 s to spend, both states advance
            // 0.15 s, the blend ends and 0.35 s go on in the new state. While a blend runs, no
            // other transition is looked for.
            if (left <= remaining) {
                Advance(_current, left);
                Advance(_next, left);
                remaining = std::max(0.0, remaining - left);
                FinishTransition();
                continue;
            }
            Advance(_current, remaining);
            Advance(_next, remaining);
            _transitionElapsed += remaining;
            break;
        }
        // Once the limit is reached, the remaining time is simply played in the current state.
        if (taken < kMaxTransitionsPerStep) {
            if (int t = FindImmediateTransition(used); t >= 0) {
                used[t] = 1;
                ++taken;
                StartTransition(t);
                continue;
            }
            int best = -1;
            double bestSeconds = kNever;
            double bestPoint = 0.0;
            for (int t : _stateTransitions[_current.state]) {
                if (!_controller->Transitions()[t].hasExitTime || !ConditionsHold(t)) {
                    continue;
                }
                auto [seconds, point] = ExitPoint(t);
                // The earliest reachable exit wins, and on a tie the one listed first. The
                // tolerance lets an exit lie slightly past the remaining time, hence the max with
                // 0 below.
                if (seconds <= remaining + kExitTolerance && seconds < bestSeconds) {
                    best = t;
                    bestSeconds = seconds;
                    bestPoint = point;
                }
            }
            if (best >= 0) {
                Advance(_current, bestSeconds, &bestPoint);
                remaining = std::max(0.0, remaining - bestSeconds);
                // An event on the way may have changed the parameters: the
                // transition is taken only if it still may be.
                if (ConditionsHold(best)) {
                    ++taken;
                    StartTransition(best);
                }
                // Also goes round again when an event has undone the condition: the time up to the
                // exit point is spent, and the search starts anew from there.
                continue;
            }
        }
        Advance(_current, remaining);
        break;
    }
    // Taken after all time is spent, so states passed through within the step get no
    // OnStateUpdate.
    const AnimatorStateInfo current = InfoOf(_current);
    for (const auto& behaviour : _behaviours[_current.state]) {
        behaviour->OnStateUpdate(*this, current);
    }
    if (_inTransition) {
        const AnimatorStateInfo next = InfoOf(_next);
        for (const auto& behaviour : _behaviours[_next.state]) {
            behaviour->OnStateUpdate(*this, next);
        }
    }
    _stepping = false;
}

// Jumps to a state without a blend and keeps all parameters, set triggers included. Returns false,
// changing nothing, for an unknown state or during a step.
bool Animator::Play(std::string_view state, float normalizedTime) {
    if (_stepping) {
        LogWarning("Animator > Play cannot be called during a step.");
        return false;
    }
    const int index = _controller != nullptr ? _controller->FindState(state) : -1;
    if (index < 0) {
        LogWarning("Animator > no state '" + std::string(state) + "' to play.");
        return false;
    }
    // Bars the callbacks below from starting another Play or Update while the state is half
    // changed.
    _stepping = true;
    // A state that has not been entered yet gets no exit. In a blend both states have been
    // entered, so both exit, source first; the blend is cleared beforehand so that callbacks no
    // longer see it.
    if (_entered) {
        Playing source = _current;
        Playing destination = _next;
        const bool wasInTransition = _inTransition;
        _inTransition = false;
        _transition = -1;
        _next = {};
        Exit(source);
        if (wasInTransition) {
            Exit(destination);
        }
    }
    _entered = true;
    _current = {};
    _current.state = index;
    // A negative or non-finite start time becomes 0. An event exactly at the start fires on the
    // first Update that moves time.
    _current.time = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0;
    _current.fresh = true;
    Enter(_current);
    _stepping = false;
    return true;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    return InfoOf(_current);
}

AnimatorStateInfo Animator::GetNextStateInfo() const {
    // Outside a blend _next holds no state, so an empty info is returned.
    return _inTransition ? InfoOf(_next) : AnimatorStateInfo{};
}

int Animator::AddEventListener(EventListener listener) {
    // Ids count up and are not reused, so a late removal cannot hit another listener; an unknown
    // id removes nothing.
    int id = _nextListenerId++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void Animator::RemoveEventListener(int id) {
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
