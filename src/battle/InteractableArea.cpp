/*
 * Passes each pointer handler straight on to its event, without state or filtering; only the press
 * carries data.
 */
#include "battle/InteractableArea.h"

namespace VorlApp {

InteractableArea::InteractableArea() = default;

// Naming only the base lets the default member initializers build new events instead of sharing
// the original's pointers.
InteractableArea::InteractableArea(const InteractableArea& other) : engine::Component(other) {}

std::unique_ptr<engine::Component> InteractableArea::Clone() const {
    return std::make_unique<InteractableArea>(*this);
}

void InteractableArea::OnPointerEnter() {
    OnHoverStart->Raise();
}

void InteractableArea::OnPointerExit() {
    OnHoverEnd->Raise();
}

void InteractableArea::OnDrop() {
    ItemDropped->Raise();
}

void InteractableArea::OnPointerDown(engine::Vector2 screenPosition) {
    OnPointerDownStart->Raise(screenPosition);
}

void InteractableArea::OnPointerUp() {
    OnPointerUpStart->Raise();
}

}  // namespace VorlApp
