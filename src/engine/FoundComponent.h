#pragma once

#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/SceneRef.h"

namespace engine {

// A component found by type and kept while it lives. The scene manager's FindObjectOfType walks
// every object of every loaded scene, far too slow to ask every frame; this asks once and then
// only again when the component found is destroyed, or (for a search of active objects) when its
// object is no longer active. For the types the scenes hold one of at a time (the ad manager,
// the advisor overlay, the battle manager of the current level...); with two at once it keeps
// answering with the first it found while that one lives.
template <typename T>
class FoundComponent {
public:
    T* Get(const SceneManager& scenes, bool includeInactive = false) {
        if (T* kept = _kept.Get(); kept != nullptr && Counts(*kept, includeInactive)) {
            return kept;
        }
        T* found = scenes.FindObjectOfType<T>(includeInactive);
        _kept = found;
        return found;
    }

private:
    // Where the search would still find it: in a loaded (or the persistent) scene, and active
    // unless inactive objects count.
    static bool Counts(const T& kept, bool includeInactive) {
        const SceneObject* owner = kept.Owner();
        const Scene* scene = owner != nullptr ? owner->GetScene() : nullptr;
        if (scene == nullptr || !(scene->IsLoaded() || scene->IsPersistent())) {
            return false;
        }
        return includeInactive || owner->ActiveInHierarchy();
    }

    SceneRef<T> _kept;
};

}  // namespace engine
