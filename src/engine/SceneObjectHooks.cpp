/*
 * Stores the enabled flag before calling the matching hook, so IsEnabled already reads the new
 * value inside it.
 */
#include "engine/SceneObjectHooks.h"

namespace engine {

void SceneObjectHooks::SetEnabled(bool enabled) {
    if (enabled == _enabled) {
        return;
    }
    _enabled = enabled;
    if (enabled) {
        OnEnable();
    } else {
        OnDisable();
    }
}

}  // namespace engine
