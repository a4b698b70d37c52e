/*
 * Grows a scene's object tree and searches it by name; an object is owned by its parent's child
 * list or by the scene's root list.
 */
#include "engine/Scene.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace engine {

Scene::Scene(SceneManager& manager, std::string name, int handle, bool persistent)
    : _manager(&manager), _name(std::move(name)), _handle(handle), _persistent(persistent) {}

// Defined here because the header only forward-declares SceneObject, and deleting the roots needs
// the full type.
Scene::~Scene() = default;

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), this));
    // Taken before the move below empties the owning pointer.
    SceneObject* raw = object.get();
    if (parent != nullptr && (parent->_scene != this || parent->IsDestroyed())) {
        LogWarning("Scene::CreateObject > the parent of '" + raw->Name() +
                   "' is not a live object of scene '" + _name + "'; made a root instead.");
        parent = nullptr;
    }
    if (parent != nullptr) {
        raw->_parent = parent;
        // A child made under an inactive parent starts out inactive in the hierarchy.
        raw->_activeInHierarchy = parent->_activeInHierarchy;
        parent->_children.push_back(std::move(object));
    } else {
        _roots.push_back(std::move(object));
    }
    return raw;
}

SceneObject* Scene::FindObject(const std::string& name) const {
    for (const auto& root : _roots) {
        if (SceneObject* found = root->FindInHierarchy(name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine
