#pragma once

#include <memory>
#include <optional>

#include "core/State.h"
#include "engine/FrameClock.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/NodeRef.h"
#include "engine/ui/PointerEvent.h"
#include "mergegrid/UIMergeCard.h"

namespace engine::ui {
class Canvas;
class Node;
}  // namespace engine::ui

namespace VorlApp {

// The card under the finger while a card is dragged. It shows the drag state every frame and
// follows the pointer of the drag that the grid took up.
class MergeGridDragItem {
public:
    using Slot = VorlApp::State::MergeGrid::Slot;

    static constexpr const char* kNoCameraWarning =
        "MergeGridDragItem::DragUpdate > UI camera is not set, the drag view is not moved.";

    MergeGridDragItem();

    // Its card view.
    ::VorlApp::UIMergeCard UIMergeCard;
    // The UI camera: turns the pointer's window position into the drag view's place (the
    // canvas the drag view is drawn on). Without one the view stays where it is.
    const engine::ui::Canvas* UICamera = nullptr;

    // Takes the drag state and the merge sequences the card reads.
    void Bind(VorlApp::State::MergeGrid* mergeGridState, const MergeSequencesBalancing* balancing);
    // Makes the drag view (a card-sized node that never takes the pointer) under `layer`.
    engine::ui::Node* BuildView(engine::ui::Node& layer, engine::ui::Vec2 cardSize);
    engine::ui::Node* View() const { return _view.Get(); }

    // The pointer of a drag that began or moved on a slot view.
    void DragStart(Slot* slot, const engine::ui::PointerEvent& pointer);
    void DragUpdate(Slot* slot, const engine::ui::PointerEvent& pointer);
    void DragEnd(Slot* slot, const engine::ui::PointerEvent& pointer);

    // Shows the drag state and moves the view to the pointer while the grid drags that card.
    void Update(const engine::FrameClock& clock);

private:
    void Follow();

    VorlApp::State::MergeGrid::DragItem* _dragItem = nullptr;
    engine::ui::NodeRef _view;
    Slot* _pointerSlot = nullptr;
    std::optional<engine::ui::Vec2> _pointerScreen;
    bool _warnedNoCamera = false;
};

}  // namespace VorlApp
