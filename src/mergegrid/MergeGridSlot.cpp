/*
 * Connects a UI node and a card view to one grid slot. Pointer callbacks and card buttons are
 * passed on as events carrying the bound slot, and Update pushes that slot's data into the card
 * each frame.
 */
#include "mergegrid/MergeGridSlot.h"

#include "engine/ui/Node.h"
#include "mergegrid/UIMergeCard.h"

namespace VorlApp {

MergeGridSlot::~MergeGridSlot() {
    // The node may outlive the slot view; its handlers must not call into a dead slot.
    if (engine::ui::Node* view = _view.Get()) {
        view->onPointerEnter = nullptr;
        view->onPointerExit = nullptr;
        view->onBeginDrag = nullptr;
        view->onDrag = nullptr;
        view->onEndDrag = nullptr;
        view->onDrop = nullptr;
    }
}

void MergeGridSlot::BindView(engine::ui::Node* view) {
    _view = engine::ui::NodeRef(view);
    if (view == nullptr) {
        return;
    }
    view->raycastTarget = true;
    // The handlers capture this slot by raw pointer, which is why the destructor has to clear
    // them.
    view->onPointerEnter = [this](const PointerEvent& e) { PointerEnter(e); };
    view->onPointerExit = [this](const PointerEvent& e) { PointerExit(e); };
    view->onBeginDrag = [this](const PointerEvent& e) { BeginDrag(e); };
    view->onDrag = [this](const PointerEvent& e) { Drag(e); };
    view->onEndDrag = [this](const PointerEvent& e) { EndDrag(e); };
    view->onDrop = [this](const PointerEvent& e) { Drop(e); };
}

engine::ui::Node* MergeGridSlot::View() const {
    return _view.Get();
}

void MergeGridSlot::Start() {
    // The flag keeps a repeated Start from subscribing twice, which would report one press as two.
    // With no card the flag stays false, so a later Start can still subscribe.
    if (UIMergeCard == nullptr || _subscribedToCard) {
        return;
    }
    _subscribedToCard = true;
    SubscribeTo(UIMergeCard->OnCardBuy, Event::Action::Of<&MergeGridSlot::CardBuy>(this));
    SubscribeTo(UIMergeCard->OnTimeReward, Event::Action::Of<&MergeGridSlot::CardTimeReward>(this));
}

void MergeGridSlot::Update(const engine::FrameClock& clock) {
    if (UIMergeCard != nullptr) {
        UIMergeCard->UpdateFromSlot(_slotData);
        UIMergeCard->Animate(clock.UnscaledDeltaTime());
    }
}

}  // namespace VorlApp
