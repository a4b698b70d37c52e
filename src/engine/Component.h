#pragma once

#include <cstdint>
#include <memory>

#include "engine/FrameClock.h"

namespace engine {

class SceneObject;
class SceneManager;

// A piece of behaviour attached to a scene object. The scene manager calls
// the hooks below; the order within a frame is written down once, above
// SceneManager::Frame.
//
// Lifecycle of one component on a scene object:
// - Awake: once, when the component first finds its object active in the
//   hierarchy (at once when added to an active object; for objects made by a
//   scene builder or by Instantiate, after the whole tree has been built, so
//   Awake may look up its siblings and children).
// - OnEnable / OnDisable: each time the component starts or stops being
//   "active and enabled" (its own flag set, its object active in the
//   hierarchy, and awake). Never twice in a row.
// - Start: once, before its first Update: in the Start pass of the first
//   frame step that begins after it became active and enabled (a component
//   of a scene that completes loading in a step starts in that same step).
// - Update / LateUpdate: once per frame while active and enabled and started.
// - OnDestroy: once, when the component or its object is destroyed (at the
//   end of the frame in which Destroy was asked, or when its scene unloads),
//   after OnDisable; only for components that were awake.
//
// A component that is not attached to any object (a singleton made on first
// access, or a test's instance) only sees OnEnable / OnDisable, called at
// once by SetEnabled when the flag changes.
class Component {
public:
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    SceneObject* Owner() const { return _owner; }

    bool IsEnabled() const { return _enabled; }
    // Calls OnEnable or OnDisable when this really changes whether the
    // component is active and enabled; setting the current value does nothing.
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, awake and not destroyed.
    bool IsActiveAndEnabled() const;

    // Destroys the component at the end of the frame. From now on it is
    // reported destroyed, lookups no longer find it and it gets no further
    // Start, Update or LateUpdate.
    void Destroy();
    bool IsDestroyed() const { return _destroyPending; }

    // Lower runs first (Start, Update, LateUpdate, application notices);
    // equal orders run in creation order. Read once, when the component is
    // added to an object. The application takes the lowest order of the game.
    virtual int ExecutionOrder() const { return 0; }

    // A copy for Instantiate, carrying the component's settings but none of
    // its runtime state. Components that may sit on a template override it,
    // usually as `return std::make_unique<Mine>(*this);` with a copy
    // constructor that copies settings only. A copy must not keep pointers
    // into the template's other objects: it looks its parts up in Awake.
    // The default (null) means the component is not copied.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    virtual void Start() {}
    virtual void Update(const FrameClock& clock) { (void)clock; }
    virtual void LateUpdate(const FrameClock& clock) { (void)clock; }

    // Creation order among all components of one scene manager (0 when not
    // attached): the tie-break of the execution order.
    uint64_t CreationIndex() const { return _creationIndex; }

    // Shared with the weak references of SceneRef; expires when the
    // component is deleted.
    const std::shared_ptr<int>& LifeToken() const { return _lifeToken; }

protected:
    Component() = default;
    // Copies the enabled flag; the copy belongs to no object yet.
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Application notices, delivered to every active and enabled component
    // in execution order.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class SceneManager;

    // The one place that decides Awake, OnEnable and OnDisable.
    void Refresh();

    SceneObject* _owner = nullptr;
    std::shared_ptr<int> _lifeToken = std::make_shared<int>(0);
    uint64_t _creationIndex = 0;
    int _executionOrder = 0;
    bool _enabled = true;
    bool _awake = false;
    bool _behaving = false;
    bool _started = false;
    bool _startQueued = false;
    bool _awaitingBuild = false;
    bool _destroyPending = false;
    bool _tornDown = false;
};

}  // namespace engine
