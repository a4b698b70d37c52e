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

    // Shared, like the events of the shared records: a listener's subscription keeps the
    // event alive when the area goes first.
    std::shared_ptr<Event> OnHoverStart = std::make_shared<Event>();
    std::shared_ptr<Event> OnHoverEnd = std::make_shared<Event>();
    std::shared_ptr<Event> ItemDropped = std::make_shared<Event>();
    std::shared_ptr<Event> OnPointerUpStart = std::make_shared<Event>();
    // The press position in screen pixels.
    std::shared_ptr<EventWithData<engine::Vector2>> OnPointerDownStart =
        std::make_shared<EventWithData<engine::Vector2>>();

    void OnPointerEnter();
    void OnPointerExit();
    void OnDrop();
    void OnPointerDown(engine::Vector2 screenPosition);
    void OnPointerUp();
};

}  // namespace VorlApp
