#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace engine {

class Scene;
class SceneManager;

// A node of a scene: a name, a transform, an active flag, components and
// children. Objects are made by a scene (Scene::CreateObject), by the scene
// manager (CreateObject, Instantiate) or, for templates that belong to no
// scene, by CreateTemplate. The engine owns every object; game code holds
// plain pointers (or SceneRef when it must notice a destroyed object).
class SceneObject {
public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // A template: an object tree outside every scene, whose components never
    // wake up. Instantiate copies it into a scene.
    static std::unique_ptr<SceneObject> CreateTemplate(std::string name);
    // A child of a template (or of any object outside the scenes).
    SceneObject* CreateChild(std::string name);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    // --- hierarchy -------------------------------------------------------
    SceneObject* Parent() const { return _parent; }
    // Moves the object under `parent` (null: a root of its scene), keeping
    // its local transform. Refused with a warning when the new parent is the
    // object itself or one of its descendants, belongs to another manager,
    // or when either object is destroyed.
    bool SetParent(SceneObject* parent);
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }
    std::size_t ChildCount() const { return _children.size(); }
    SceneObject* Child(std::size_t index) const;
    // First direct child with that name, or null.
    SceneObject* FindChild(const std::string& name) const;
    // This object or its first descendant (depth first, children in order)
    // with that name, or null.
    SceneObject* FindInHierarchy(const std::string& name);

    // --- active state ----------------------------------------------------
    bool ActiveSelf() const { return _activeSelf; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // --- components ------------------------------------------------------
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    // Attaches an existing component (Instantiate's copies); returns it, or
    // null when refused (null, already attached, destroyed object).
    Component* AttachComponent(std::unique_ptr<Component> component);

    // Lookups skip components that are destroyed or waiting to be.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->IsDestroyed()) {
                continue;
            }
            if (T* found = dynamic_cast<T*>(c.get())) {
                return found;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components) {
            if (!c->IsDestroyed()) {
                if (T* t = dynamic_cast<T*>(c.get())) {
                    found.push_back(t);
                }
            }
        }
        return found;
    }
    // This object first, then its descendants depth first. Inactive objects
    // are searched only when `includeInactive` is set.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* found = GetComponent<T>()) {
            return found;
        }
        for (const auto& child : _children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    // This object first, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->_parent) {
            if (T* found = o->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // --- lifetime --------------------------------------------------------
    // Destroys the object, its children and their components at the end of
    // the frame. From now on they are reported destroyed.
    void Destroy();
    bool IsDestroyed() const { return _destroyPending; }

    // Keeps the object's whole tree alive when its scene unloads: the root of
    // the tree moves to the manager's persistent scene.
    void SetDontDestroyOnLoad();
    bool IsDontDestroyOnLoad() const;

    // The scene the object is in; null for templates.
    Scene* GetScene() const { return _scene; }
    // The manager of the object's scene; null for templates.
    SceneManager* Manager() const;

    const std::shared_ptr<int>& LifeToken() const { return _lifeToken; }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;

    SceneObject(std::string name, Scene* scene);

    bool IsTemplateTree() const { return _scene == nullptr; }
    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        for (T* t : GetComponents<T>()) {
            found.push_back(t);
        }
        for (const auto& child : _children) {
            child->CollectInChildren<T>(found, includeInactive);
        }
    }

    // Recomputes ActiveInHierarchy down the tree, then refreshes the
    // components whose object changed, parents before children.
    void PropagateActive();
    void CollectActiveChanges(bool parentActive, std::vector<SceneObject*>& changed);
    void SetSceneRecursive(Scene* scene);
    void MarkDestroyed();
    // Releases the object from its parent or scene and returns its owner.
    std::unique_ptr<SceneObject> DetachFromOwner();

    std::string _name;
    Transform _transform;
    Scene* _scene = nullptr;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    std::shared_ptr<int> _lifeToken = std::make_shared<int>(0);
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
};

}  // namespace engine
