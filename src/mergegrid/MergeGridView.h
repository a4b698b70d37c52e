#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/FrameClock.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/NodeRef.h"
#include "mergegrid/MergeGridDragItem.h"
#include "mergegrid/MergeGridSlot.h"
#include "mergegrid/UIMergeCard.h"

namespace engine::ui {
class Canvas;
class Node;
}  // namespace engine::ui

namespace VorlApp {

class GameData;
class MergeGridController;

// The merge grid's views: one slot view with its card per slot of the controller, copied from
// the spawn and regular slot templates into their containers, the drag view, and the battle
// area as the drop target that sends a Jelly into battle. Every pointer event of the views goes
// to the controller's handlers; the views themselves only show the runtime grid.
class MergeGridView {
public:
    struct Layout {
        engine::ui::Vec2 spawnCard{92.0f, 96.0f};
        engine::ui::Vec2 regularCard{112.0f, 114.0f};
        engine::ui::Vec2 spacing{8.0f, 12.0f};
        int regularColumns = 4;
    };

    MergeGridView(MergeGridController& controller, GameData& gameData);
    ~MergeGridView();
    MergeGridView(const MergeGridView&) = delete;
    MergeGridView& operator=(const MergeGridView&) = delete;

    // Where the views go: `grid` holds the two slot containers (stacked, spawn slots first),
    // `dragLayer` the drag view (a layer over everything that fills the canvas), `battleArea`
    // is the node over the battle that takes a dropped Jelly. `canvas` is the UI camera of the
    // drag view. The slot views themselves come once the controller has built its slots.
    void Attach(engine::ui::Node& grid, engine::ui::Node& dragLayer, engine::ui::Node* battleArea,
                const engine::ui::Canvas* canvas, const Layout& layout);
    void Attach(engine::ui::Node& grid, engine::ui::Node& dragLayer, engine::ui::Node* battleArea,
                const engine::ui::Canvas* canvas) {
        Attach(grid, dragLayer, battleArea, canvas, Layout{});
    }

    // Makes the health bar of a card inside its HealthBar node; set before the slots are built
    // (or given to the cards made so far). None: the cards' plain fill.
    using HealthBarFactory = std::function<std::unique_ptr<CardHealthBar>(engine::ui::Node&)>;
    void SetHealthBarFactory(HealthBarFactory factory);

    // Builds the slot views when the controller has its slots, then keeps every view up to date.
    void Update(const engine::FrameClock& clock);

    bool IsBuilt() const { return !_slots.empty(); }
    const std::vector<std::unique_ptr<MergeGridSlot>>& Slots() const { return _slots; }
    // The slot view showing a runtime slot, or null.
    MergeGridSlot* ViewOf(const MergeGridSlot::Slot* slot) const;
    MergeGridDragItem& DragItem() { return _dragItem; }
    engine::ui::Node* SpawnSlotsContainer() const { return _spawnContainer.Get(); }
    engine::ui::Node* RegularSlotContainer() const { return _regularContainer.Get(); }

private:
    void BuildSlots();
    void Wire(MergeGridSlot& slot);
    void StyleSlot(const MergeGridSlot& slot) const;

    MergeGridController& _controller;
    GameData& _gameData;
    Layout _layout;
    engine::ui::NodeRef _spawnContainer;
    engine::ui::NodeRef _regularContainer;
    engine::ui::NodeRef _battleArea;
    std::unique_ptr<engine::ui::Node> _spawnSlotPrefab;
    std::unique_ptr<engine::ui::Node> _regularSlotPrefab;
    std::vector<std::unique_ptr<MergeGridSlot>> _slots;
    std::vector<std::unique_ptr<UIMergeCard>> _cards;
    MergeGridDragItem _dragItem;
    bool _attached = false;
    HealthBarFactory _healthBarFactory;
};

}  // namespace VorlApp
