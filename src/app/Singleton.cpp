/*
 * Holds the process-wide pointer to the scene manager and uses its persistent scene to house
 * singleton components, each on an object of its own.
 */
#include "app/Singleton.h"

#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace {

std::atomic<engine::SceneManager*> g_home{nullptr};

}  // namespace

void SingletonHome::Set(engine::SceneManager* sceneManager) {
    g_home.store(sceneManager, std::memory_order_release);
}

engine::SceneManager* SingletonHome::Get() {
    return g_home.load(std::memory_order_acquire);
}

bool SingletonHome::Adopt(const std::string& objectName,
                          std::unique_ptr<engine::Component>& component) {
    engine::SceneManager* home = Get();
    // Both early returns come before the move, so on false the caller still owns the component.
    if (home == nullptr || !component) {
        return false;
    }
    engine::SceneObject* holder = home->PersistentScene().CreateObject(objectName);
    if (holder == nullptr) {
        return false;
    }
    // A new object takes any component that belongs to no object yet.
    holder->AttachComponent(std::move(component));
    return true;
}

void SingletonHome::Release(engine::Component& component) {
    // The holder was created for this component alone, so the whole object goes with it.
    if (engine::SceneObject* holder = component.Owner()) {
        holder->Destroy();
    } else {
        component.Destroy();
    }
}
