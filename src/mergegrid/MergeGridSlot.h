#pragma once

#include "app/EventWithData.h"
#include "app/MonoController.h"
#include "core/State.h"
#include "engine/FrameClock.h"
#include "engine/ui/NodeRef.h"
#include "engine/ui/PointerEvent.h"

namespace engine::ui {
class Node;
}

namespace VorlApp {

class UIMergeCard;

// The view of one grid slot. It turns the engine's pointer callbacks on its UI node into grid
// events carrying the slot it shows, and keeps its card view up to date every frame. It never
// changes a slot: the merge grid controller, subscribed to these events, decides.
class MergeGridSlot : public MonoController {
public:
    using Slot = VorlApp::State::MergeGrid::Slot;
    using PointerEvent = engine::ui::PointerEvent;
    using SlotPointerEvent = EventWithData<Slot*, PointerEvent>;
    using SlotEvent = EventWithData<Slot*>;

    MergeGridSlot() = default;
    ~MergeGridSlot() override;

    SlotPointerEvent OnHoverStart;
    SlotPointerEvent OnHoverEnd;
    SlotPointerEvent OnDragStart;
    SlotPointerEvent OnDragUpdate;
    SlotPointerEvent OnDragEnd;
    SlotPointerEvent OnDragDrop;
    SlotEvent OnBuyButtonPressed;
    SlotEvent OnTimeRewardButtonPressed;

    // Its card view; may be none (then the slot only reports pointer events).
    ::VorlApp::UIMergeCard* UIMergeCard = nullptr;

    void BindData(Slot* data) { _slotData = data; }
    Slot* SlotData() const { return _slotData; }

    // Routes the pointer callbacks of `view` (the slot's node: it takes hover, drag and drop)
    // to this slot. The handlers are taken off again when the slot goes away first.
    void BindView(engine::ui::Node* view);
    engine::ui::Node* View() const;

    // Subscribes to the card view's buy and time reward buttons.
    void Start() override;
    // The card view shows the bound slot.
    void Update(const engine::FrameClock& clock) override;

    // The engine's pointer callbacks (the bound node calls them; tests may too).
    void PointerEnter(const PointerEvent& e) { OnHoverStart.Raise(_slotData, e); }
    void PointerExit(const PointerEvent& e) { OnHoverEnd.Raise(_slotData, e); }
    void BeginDrag(const PointerEvent& e) { OnDragStart.Raise(_slotData, e); }
    void Drag(const PointerEvent& e) { OnDragUpdate.Raise(_slotData, e); }
    void EndDrag(const PointerEvent& e) { OnDragEnd.Raise(_slotData, e); }
    void Drop(const PointerEvent& e) { OnDragDrop.Raise(_slotData, e); }

private:
    void CardBuy() { OnBuyButtonPressed.Raise(_slotData); }
    void CardTimeReward() { OnTimeRewardButtonPressed.Raise(_slotData); }

    Slot* _slotData = nullptr;
    engine::ui::NodeRef _view;
    bool _subscribedToCard = false;
};

}  // namespace VorlApp
