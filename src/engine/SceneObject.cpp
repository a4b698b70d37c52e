/*
 * Maintains a tree of nodes in which each child is owned by its parent's list and a parentless
 * scene object by its scene's root list; moving a node means taking its owning pointer out of one
 * list and pushing it onto another. A null scene marks a template tree: its components are neither
 * registered nor refreshed, and its children are deleted at once instead of being queued. Changes
 * to the active state first settle the flags of the subtree, then refresh the components of the
 * objects that changed. Destruction in a scene marks the subtree first and leaves the deletion to
 * the manager's queue.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene* scene)
    : _name(std::move(name)), _transform(*this), _scene(scene) {}

SceneObject::~SceneObject() {
    // Children first, then the components, so that a component's destructor
    // still finds its object intact.
    _children.clear();
    _components.clear();
}

std::unique_ptr<SceneObject> SceneObject::CreateTemplate(std::string name) {
    // The constructor is private, so std::make_unique cannot reach it; hence the plain new here
    // and in CreateChild.
    return std::unique_ptr<SceneObject>(new SceneObject(std::move(name), nullptr));
}

SceneObject* SceneObject::CreateChild(std::string name) {
    // Inside a scene the scene creates the object; only children of templates are built below.
    if (_scene != nullptr) {
        return _scene->CreateObject(std::move(name), this);
    }
    auto child = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), nullptr));
    child->_parent = this;
    // A new child's own flag is true, so its state in the hierarchy equals its parent's: under an
    // inactive parent it starts inactive.
    child->_activeInHierarchy = _activeInHierarchy;
    _children.push_back(std::move(child));
    return _children.back().get();
}

SceneManager* SceneObject::Manager() const {
    return _scene != nullptr ? &_scene->Manager() : nullptr;
}

SceneObject* SceneObject::Child(std::size_t index) const {
    return index < _children.size() ? _children[index].get() : nullptr;
}

SceneObject* SceneObject::FindChild(const std::string& name) const {
    for (const auto& child : _children) {
        if (child->_name == name) {
            return child.get();
        }
    }
    return nullptr;
}

// With children B and X, where B also holds an X, the X under B is returned, because B's subtree
// is searched before the next sibling.
SceneObject* SceneObject::FindInHierarchy(const std::string& name) {
    if (_name == name) {
        return this;
    }
    for (const auto& child : _children) {
        if (SceneObject* found = child->FindInHierarchy(name)) {
            return found;
        }
    }
    return nullptr;
}

bool SceneObject::SetParent(SceneObject* parent) {
    // Staying under the same parent succeeds before the other checks and keeps the sibling order.
    if (parent == _parent) {
        return true;
    }
    if (_destroyPending || (parent != nullptr && parent->_destroyPending)) {
        LogWarning("SceneObject::SetParent > '" + _name + "' or its new parent is destroyed.");
        return false;
    }
    // Walks from the new parent up to its root. Meeting this object on the way would close a loop
    // in which the subtree owns itself, cut off from its scene.
    for (const SceneObject* p = parent; p != nullptr; p = p->_parent) {
        if (p == this) {
            LogWarning("SceneObject::SetParent > '" + _name +
                       "' cannot be moved under itself or its own child.");
            return false;
        }
    }
    // Templates have a null manager, so this refuses moves between a template and a scene, while a
    // child may move from one template to another.
    if (parent != nullptr && parent->Manager() != Manager()) {
        LogWarning("SceneObject::SetParent > '" + _name +
                   "' and its new parent belong to different scene sets.");
        return false;
    }
    // The owning pointer of a template root is held outside the tree, so DetachFromOwner would
    // have nothing to hand over.
    if (_parent == nullptr && _scene == nullptr) {
        LogWarning("SceneObject::SetParent > the root of a template cannot be moved.");
        return false;
    }
    if (parent == nullptr && _scene == nullptr) {
        LogWarning("SceneObject::SetParent > a template child cannot become a root.");
        return false;
    }
    // From here until the push below, `self` is the sole owner. Only the pointer changes hands, so
    // the object's address, and with it `this`, stays valid.
    std::unique_ptr<SceneObject> self = DetachFromOwner();
    if (parent != nullptr) {
        _parent = parent;
        parent->_children.push_back(std::move(self));
        // The new parent may sit in another scene of the same manager, so the whole subtree takes
        // over its scene.
        SetSceneRecursive(parent->_scene);
    } else {
        _parent = nullptr;
        _scene->_roots.push_back(std::move(self));
    }
    // An active object moved under an inactive parent turns inactive in the hierarchy here, and
    // the reverse.
    PropagateActive();
    return true;
}

// Finds the object by address in its parent's list or its scene's root list. The caller must keep
// the result, since dropping it deletes the object; null means that no owner was found. `_scene`
// is left as it was.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    std::vector<std::unique_ptr<SceneObject>>* list = nullptr;
    if (_parent != nullptr) {
        list = &_parent->_children;
    } else if (_scene != nullptr) {
        list = &_scene->_roots;
    }
    if (list == nullptr) {
        return nullptr;
    }
    auto it =
        std::find_if(list->begin(), list->end(),
                     [this](const std::unique_ptr<SceneObject>& o) { return o.get() == this; });
    if (it == list->end()) {
        return nullptr;
    }
    // Moved out before the erase, which would otherwise delete this object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    list->erase(it);
    _parent = nullptr;
    return self;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (const auto& child : _children) {
        child->SetSceneRecursive(scene);
    }
}

void SceneObject::SetActive(bool active) {
    if (active == _activeSelf) {
        return;
    }
    _activeSelf = active;
    PropagateActive();
}

// Appends each object whose state flips, parents before children. Switching off P with an active
// child A and a child B that was already off yields P, A.
void SceneObject::CollectActiveChanges(bool parentActive, std::vector<SceneObject*>& changed) {
    const bool now = _activeSelf && parentActive;
    if (now != _activeInHierarchy) {
        _activeInHierarchy = now;
        changed.push_back(this);
    }
    for (const auto& child : _children) {
        child->CollectActiveChanges(now, changed);
    }
}

void SceneObject::PropagateActive() {
    std::vector<SceneObject*> changed;
    // A root has no parent to hold it back, so it counts as having an active one.
    CollectActiveChanges(_parent != nullptr ? _parent->_activeInHierarchy : true, changed);
    if (Manager() == nullptr) {
        return;
    }
    // The flags of the whole tree are settled before any hook runs, so a hook
    // sees a consistent hierarchy. A hook may change things again; each
    // refresh reads the state as it is at that moment.
    for (SceneObject* object : changed) {
        // A hook may attach components or cause some to be deleted, so the loop walks a copy of
        // the list and uses the life tokens to skip those that are gone.
        std::vector<std::pair<Component*, std::weak_ptr<int>>> components;
        components.reserve(object->_components.size());
        for (const auto& c : object->_components) {
            components.emplace_back(c.get(), c->LifeToken());
        }
        for (auto& [component, token] : components) {
            if (!token.expired()) {
                component->Refresh();
            }
        }
    }
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    if (component == nullptr || component->_owner != nullptr || _destroyPending) {
        LogWarning("SceneObject::AttachComponent > refused a component for '" + _name + "'.");
        return nullptr;
    }
    Component* raw = component.get();
    // Owner and list entry are set before the manager hears of the component, so registration
    // finds it fully attached.
    raw->_owner = this;
    _components.push_back(std::move(component));
    if (SceneManager* manager = Manager()) {
        manager->Register(*raw);
    }
    return raw;
}

// Only sets flags and frees nothing. From then on SetParent and AttachComponent refuse these
// objects, and a further Destroy on them returns early.
void SceneObject::MarkDestroyed() {
    _destroyPending = true;
    for (const auto& c : _components) {
        c->_destroyPending = true;
    }
    for (const auto& child : _children) {
        child->MarkDestroyed();
    }
}

void SceneObject::Destroy() {
    if (_destroyPending) {
        return;
    }
    SceneManager* manager = Manager();
    if (manager == nullptr) {
        // A template part: nothing ever woke up, so it can go at once. The
        // root of a template belongs to whoever made it.
        if (_parent != nullptr) {
            std::unique_ptr<SceneObject> self = DetachFromOwner();
            return;  // `self` deletes this object here.
        }
        MarkDestroyed();
        return;
    }
    MarkDestroyed();
    manager->QueueDestroy(*this);
}

void SceneObject::SetDontDestroyOnLoad() {
    if (_scene == nullptr) {
        LogWarning("SceneObject::SetDontDestroyOnLoad > '" + _name + "' is a template.");
        return;
    }
    // Only roots are listed in a scene, so the move has to take the topmost ancestor and
    // everything below it.
    SceneObject* root = this;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    Scene& persistent = _scene->Manager().PersistentScene();
    if (root->_scene == &persistent) {
        return;
    }
    std::unique_ptr<SceneObject> owned = root->DetachFromOwner();
    if (owned == nullptr) {
        return;
    }
    persistent._roots.push_back(std::move(owned));
    // Descendants hold their own scene pointer, which must follow the root for GetScene and
    // Manager to answer correctly.
    root->SetSceneRecursive(&persistent);
}

// Derived from the current scene rather than stored, so the answer changes when SetParent moves
// the object into or out of the persistent scene.
bool SceneObject::IsDontDestroyOnLoad() const {
    return _scene != nullptr && _scene->IsPersistent();
}

}  // namespace engine
