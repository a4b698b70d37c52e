/*
 * Keeps a card view under the finger during a drag. The pointer callbacks store the slot where the
 * drag began and the latest window position, while Update moves the view only if the shared drag
 * state names that same slot. Bind and BuildView must run first, because Update does nothing
 * without a drag state and Follow does nothing without a view.
 */
#include "mergegrid/MergeGridDragItem.h"

#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"

namespace VorlApp {

MergeGridDragItem::MergeGridDragItem() = default;

void MergeGridDragItem::Bind(VorlApp::State::MergeGrid* mergeGridState,
                             const MergeSequencesBalancing* balancing) {
    // This points into the grid state, so that state must outlive its use here.
    _dragItem = mergeGridState != nullptr ? &mergeGridState->dragItem : nullptr;
    UIMergeCard.Bind(mergeGridState, balancing);
}

engine::ui::Node* MergeGridDragItem::BuildView(engine::ui::Node& layer, engine::ui::Vec2 cardSize) {
    auto* view = layer.CreateChild<engine::ui::Node>("DragItem");
    view->SetFixed({0.0f, 0.0f}, {0.0f, 0.0f}, cardSize);
    view->pivot = {0.5f, 0.5f};
    // The slots under the finger must see the pointer through the card that follows it.
    view->blocksRaycasts = false;
    view->ignoreLayout = true;
    _view = engine::ui::NodeRef(view);
    UIMergeCard.BuildView(*view);
    UIMergeCard.UpdateFromDragItem({});
    return view;
}

void MergeGridDragItem::DragStart(Slot* slot, const engine::ui::PointerEvent& pointer) {
    _pointerSlot = slot;
    _pointerScreen = pointer.screenPosition;
    _warnedNoCamera = false;
}

void MergeGridDragItem::DragUpdate(Slot* slot, const engine::ui::PointerEvent& pointer) {
    // Moves reported for another slot are dropped, so the stored position stays that of the latest
    // drag begun.
    if (slot == nullptr || slot != _pointerSlot) {
        return;
    }
    _pointerScreen = pointer.screenPosition;
    if (_dragItem != nullptr && _dragItem->draggedSlot == slot) {
        Follow();
    }
}

void MergeGridDragItem::DragEnd(Slot* slot, const engine::ui::PointerEvent& pointer) {
    (void)pointer;
    // A late end from an earlier drag must not erase the pointer of a newer one.
    if (slot == _pointerSlot) {
        _pointerSlot = nullptr;
        _pointerScreen.reset();
    }
}

void MergeGridDragItem::Follow() {
    engine::ui::Node* view = _view.Get();
    if (view == nullptr || !_pointerScreen) {
        return;
    }
    if (UICamera == nullptr) {
        if (!_warnedNoCamera) {
            engine::LogWarning(kNoCameraWarning);
            _warnedNoCamera = true;
        }
        return;
    }
    engine::ui::Vec2 at = UICamera->ScreenToCanvas(*_pointerScreen);
    // The view sits on a layer that fills the canvas, so canvas units place it directly.
    const engine::ui::Rect& layer =
        view->Parent() != nullptr ? view->Parent()->WorldRect() : engine::ui::Rect{};
    // Subtracting the layer's origin makes the position local: a pointer at (340, 250) over a
    // layer at (100, 50) gives (240, 200).
    view->anchoredPosition = {at.x - layer.x, at.y - layer.y};
}

void MergeGridDragItem::Update(const engine::FrameClock& clock) {
    if (_dragItem == nullptr) {
        return;
    }
    // Without the null test, two empty slots would compare equal while nothing is dragged.
    if (_dragItem->draggedSlot != nullptr && _dragItem->draggedSlot == _pointerSlot) {
        Follow();
    }
    UIMergeCard.UpdateFromDragItem(*_dragItem);
    UIMergeCard.Animate(clock.UnscaledDeltaTime());
}

}  // namespace VorlApp
