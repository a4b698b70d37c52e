#pragma once

#include <memory>

#include "app/Event.h"
#include "app/EventWithData.h"
#include "engine/Component.h"
#include "engine/Vector.h"

namespace VorlApp {

// Turns pointer input on an area into game events: the merge grid's spawn area and the Zap
// area listen to one. The pointer handlers are called by the view that owns the area.
class InteractableArea : public engine::Component {
public:
    InteractableArea();
    // A copy gets events of its own (nobody listens to them yet).
    InteractableArea(const InteractableArea& other);
    std::unique_ptr<engine::Component> Clone() const override;

    Event OnHoverStart;
    Event OnHoverEnd;
    Event ItemDropped;
    Event OnPointerUpStart;
    // The press position in screen pixels.
    EventWithData<engine::Vector2> OnPointerDownStart;

    void OnPointerEnter();
    void OnPointerExit();
    void OnDrop();
    void OnPointerDown(engine::Vector2 screenPosition);
    void OnPointerUp();
};

}  // namespace VorlApp
