/*
 * Turns changes of flags into lifecycle hooks. Refresh works out whether the component should be
 * behaving and calls OnEnable or OnDisable only when that differs from _behaving. Without an owner
 * there is no manager to ask, so SetEnabled calls the hooks itself and Destroy only sets its flag.
 */
#include "engine/Component.h"

#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace engine {

// Members not listed take their defaults, so the copy has its own life token and is not awake.
Component::Component(const Component& other) : _enabled(other._enabled) {}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled) {
        return;
    }
    _enabled = enabled;
    if (_owner == nullptr) {
        if (enabled) {
            OnEnable();
        } else {
            OnDisable();
        }
        return;
    }
    Refresh();
}

bool Component::IsActiveAndEnabled() const {
    if (_owner == nullptr) {
        return _enabled;
    }
    // Refresh leaves _destroyPending out of _behaving, so it is tested here.
    return _behaving && !_destroyPending;
}

void Component::Destroy() {
    if (_destroyPending) {
        return;
    }
    _destroyPending = true;
    if (_owner == nullptr) {
        return;
    }
    if (SceneManager* manager = _owner->Manager()) {
        manager->QueueDestroy(*this);
    }
}

void Component::Refresh() {
    if (_owner == nullptr || _awaitingBuild || _owner->Manager() == nullptr) {
        return;
    }
    const bool objectActive = _owner->ActiveInHierarchy();
    if (!_awake && objectActive && !_tornDown) {
        // Set before the call, so that a Refresh reached from inside Awake does not call Awake
        // again.
        _awake = true;
        Awake();
    }
    // Awake (or a hook it triggered) may have changed the flags: decide now.
    const bool should = _awake && _enabled && _owner->ActiveInHierarchy() && !_tornDown;
    if (should == _behaving) {
        return;
    }
    _behaving = should;
    if (should) {
        if (!_started && !_destroyPending) {
            _owner->Manager()->QueueStart(*this);
        }
        OnEnable();
    } else {
        OnDisable();
    }
}

}  // namespace engine
