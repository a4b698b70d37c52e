#pragma once

#include "engine/FrameClock.h"

namespace engine {

// The lifecycle a scene component sees: an enabled flag whose changes call
// OnEnable / OnDisable, a Start before the first Update, and an Update once
// per frame. A component is enabled from the moment it exists (it was added
// to an active scene object); the scene layer or a test drives Start and
// Update, and a change of the enabled flag is reported once per change.
class SceneObjectHooks {
public:
    SceneObjectHooks() = default;
    virtual ~SceneObjectHooks() = default;
    SceneObjectHooks(const SceneObjectHooks&) = delete;
    SceneObjectHooks& operator=(const SceneObjectHooks&) = delete;

    bool IsEnabled() const { return _enabled; }
    // Calls OnEnable or OnDisable when the flag really changes; setting the
    // current value again does nothing, so hooks never run twice in a row.
    void SetEnabled(bool enabled);

    virtual void Start() {}
    virtual void Update(const FrameClock& clock) { (void)clock; }

protected:
    virtual void OnEnable() {}
    virtual void OnDisable() {}

private:
    bool _enabled = true;
};

}  // namespace engine
