/*
 * Deactivates the owning object in Awake; a component without an owner does nothing.
 */
#include "ui/AutoHide.h"

#include "engine/SceneObject.h"

namespace VorlApp {

std::unique_ptr<engine::Component> AutoHide::Clone() const {
    return std::make_unique<AutoHide>(*this);
}

void AutoHide::Awake() {
    if (Owner() != nullptr) {
        Owner()->SetActive(false);
    }
}

}  // namespace VorlApp
