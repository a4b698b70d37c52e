/*
 * Builds the grid's nodes, keeps them in step with the runtime state and passes input on. Attach
 * must come first: it lays out the containers, the templates and the drag view, and the first
 * Update that finds links in the controller then clones one view per slot. From there on each
 * Update refreshes and colours the slots, writes their screen centres back into the runtime slots
 * and moves the drag view last. Input runs the other way, from slot events to the controller and,
 * for drags, to the drag view as well.
 */
#include "mergegrid/MergeGridView.h"

#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Node.h"
#include "mergegrid/MergeGridController.h"

namespace VorlApp {

namespace {

using engine::Color;
using engine::ui::PointerEvent;
using SlotType = MergeGridSlot::Slot::Type;

// The template has no parent and is only cloned from. StyleSlot rewrites the fill and outline of
// each clone in every Update, so the colours given here last only until the first styling, while
// the corner radius stays.
std::unique_ptr<engine::ui::Node> MakeSlotPrefab(const char* name, engine::ui::Vec2 size,
                                                 Color color) {
    auto prefab = std::make_unique<engine::ui::Image>(name, color);
    prefab->sizeDelta = size;
    prefab->cornerRadius = 16;
    prefab->outlineThickness = 2;
    prefab->outlineColor = Color::FromHex(0x00000030);
    return prefab;
}

}  // namespace

MergeGridView::MergeGridView(MergeGridController& controller, GameData& gameData)
    : _controller(controller), _gameData(gameData) {}

MergeGridView::~MergeGridView() {
    // The nodes may outlive the views; none of their handlers may reach a view that is gone.
    for (const auto& slot : _slots) {
        // The card's nodes sit below this one, and their button handlers capture the card.
        if (engine::ui::Node* view = slot->View()) {
            view->Destroy();
        }
    }
    if (engine::ui::Node* drag = _dragItem.View()) {
        drag->Destroy();
    }
    // This node was handed in by the caller, so it stays and only loses the handlers that capture
    // this view.
    if (engine::ui::Node* area = _battleArea.Get()) {
        area->onPointerEnter = nullptr;
        area->onPointerExit = nullptr;
        area->onDrop = nullptr;
    }
    // Slot views unsubscribe from their cards, so they go first.
    _slots.clear();
    _cards.clear();
}

void MergeGridView::Attach(engine::ui::Node& grid, engine::ui::Node& dragLayer,
                           engine::ui::Node* battleArea, const engine::ui::Canvas* canvas,
                           const Layout& layout) {
    _layout = layout;
    _attached = true;

    auto* spawn = grid.CreateChild<engine::ui::Node>("SpawnSlotsContainer");
    spawn->anchorMin = {0.0f, 0.0f};
    spawn->anchorMax = {1.0f, 0.0f};
    spawn->pivot = {0.5f, 0.0f};
    // The anchors span the full width at one edge, so the width of 0 adds nothing to the parent's
    // width and the second value is the actual height.
    spawn->sizeDelta = {0.0f, layout.spawnCard.y};
    spawn->anchoredPosition = {0.0f, 0.0f};
    engine::ui::LayoutGroup row;
    row.kind = engine::ui::LayoutGroup::Kind::Horizontal;
    row.spacing = layout.spacing;
    row.childAlignment = engine::ui::Alignment::MiddleCenter;
    spawn->layout = row;
    _spawnContainer = engine::ui::NodeRef(spawn);

    auto* regular = grid.CreateChild<engine::ui::Node>("RegularSlotContainer");
    regular->anchorMin = {0.0f, 0.0f};
    regular->anchorMax = {1.0f, 1.0f};
    regular->pivot = {0.5f, 0.5f};
    // With the default layout top is 96 + 22 = 118. The container is then 118 shorter than the
    // grid, and shifting its centre by half of that, 59, leaves the whole gap on the side of the
    // spawn row while the far edge still meets the grid's edge.
    float top = layout.spawnCard.y + 22.0f;
    regular->sizeDelta = {0.0f, -top};
    regular->anchoredPosition = {0.0f, top * 0.5f};
    engine::ui::LayoutGroup cells;
    cells.kind = engine::ui::LayoutGroup::Kind::Grid;
    cells.cellSize = layout.regularCard;
    cells.columns = layout.regularColumns;
    cells.spacing = layout.spacing;
    cells.childAlignment = engine::ui::Alignment::UpperCenter;
    regular->layout = cells;
    _regularContainer = engine::ui::NodeRef(regular);

    _spawnSlotPrefab = MakeSlotPrefab("SpawnSlot", layout.spawnCard, Color::FromHex(0x5B4A8AFF));
    _regularSlotPrefab =
        MakeSlotPrefab("RegularSlot", layout.regularCard, Color::FromHex(0x4A3D70FF));

    _dragItem.Bind(&_gameData.state.mergeGrid,
                   _gameData.Balancing != nullptr ? _gameData.Balancing->MergeSequences : nullptr);
    _dragItem.UICamera = canvas;
    _dragItem.BuildView(dragLayer, layout.regularCard);

    if (battleArea != nullptr) {
        _battleArea = engine::ui::NodeRef(battleArea);
        battleArea->raycastTarget = true;
        battleArea->onPointerEnter = [this](const PointerEvent&) {
            _controller.SpawnAreaHoverStart();
        };
        battleArea->onPointerExit = [this](const PointerEvent&) {
            _controller.SpawnAreaHoverEnd();
        };
        battleArea->onDrop = [this](const PointerEvent&) { _controller.SpawnAreaItemDropped(); };
    }
}

void MergeGridView::BuildSlots() {
    const MergeSequencesBalancing* sequences =
        _gameData.Balancing != nullptr ? _gameData.Balancing->MergeSequences : nullptr;
    // The order of the links decides the order of the children, and with it the cell each slot
    // gets. Links without a runtime slot are skipped, so an index into _slots need not match an
    // index into the links; ViewOf therefore searches by address.
    for (const MergeGridController::SlotLink& link : _controller.Links()) {
        if (link.stateSlot == nullptr) {
            continue;
        }
        const bool isSpawn = link.stateSlot->type == SlotType::Spawn;
        engine::ui::Node* container = isSpawn ? _spawnContainer.Get() : _regularContainer.Get();
        const auto& prefab = isSpawn ? _spawnSlotPrefab : _regularSlotPrefab;
        if (container == nullptr || prefab == nullptr) {
            continue;
        }
        engine::ui::Node* view = container->AddChild(prefab->Clone());

        auto card = std::make_unique<UIMergeCard>();
        // The card keeps these pointers, so the game data has to outlive it.
        card->Bind(&_gameData.state.mergeGrid, sequences, &_gameData.player.currencies.gold);
        card->BuildView(*view);
        // The bar's node exists only after BuildView, so the factory cannot run earlier.
        if (_healthBarFactory && card->HealthBar != nullptr) {
            card->SetHealthBar(_healthBarFactory(*card->HealthBar));
        }

        auto slot = std::make_unique<MergeGridSlot>();
        // The slot only borrows the card. _cards owns it, and moving the unique_ptr into the
        // vector leaves the card's address unchanged.
        slot->UIMergeCard = card.get();
        slot->BindData(link.stateSlot);
        slot->BindView(view);
        Wire(*slot);
        slot->Start();
        _cards.push_back(std::move(card));
        _slots.push_back(std::move(slot));
    }
}

void MergeGridView::Wire(MergeGridSlot& slot) {
    using SlotPointer = MergeGridSlot::SlotPointerEvent::Action;
    using SlotOnly = MergeGridSlot::SlotEvent::Action;
    using Slot = MergeGridSlot::Slot;
    // The handlers capture these two addresses, which hold for the view's whole life: the
    // controller is a reference and the drag item a member of a view that cannot be copied. The
    // view's own address serves as the subscription token.
    MergeGridController* c = &_controller;
    MergeGridDragItem* drag = &_dragItem;
    slot.OnHoverStart.Add(SlotPointer::WithToken(
        this, [c](Slot* const& s, const PointerEvent&) { c->HoverStart(s); }));
    slot.OnHoverEnd.Add(
        SlotPointer::WithToken(this, [c](Slot* const& s, const PointerEvent&) { c->HoverEnd(s); }));
    slot.OnDragStart.Add(
        SlotPointer::WithToken(this, [c, drag](Slot* const& s, const PointerEvent& e) {
            // The controller hears of the start before the drag view does, and the end of a drag
            // keeps the same order.
            c->DragStart(s);
            drag->DragStart(s, e);
        }));
    // Movement goes to the drag view alone; the controller is told only of hovers, starts, ends
    // and drops.
    slot.OnDragUpdate.Add(SlotPointer::WithToken(
        this, [drag](Slot* const& s, const PointerEvent& e) { drag->DragUpdate(s, e); }));
    slot.OnDragEnd.Add(
        SlotPointer::WithToken(this, [c, drag](Slot* const& s, const PointerEvent& e) {
            c->DragEnd(s);
            drag->DragEnd(s, e);
        }));
    slot.OnDragDrop.Add(SlotPointer::WithToken(
        this, [c](Slot* const& s, const PointerEvent&) { c->OnDragDrop(s); }));
    slot.OnBuyButtonPressed.Add(
        SlotOnly::WithToken(this, [c](Slot* const& s) { c->OnBuyButtonPressed(s); }));
    slot.OnTimeRewardButtonPressed.Add(
        SlotOnly::WithToken(this, [c](Slot* const& s) { c->OnTimeRewardButtonPressed(s); }));
}

MergeGridSlot* MergeGridView::ViewOf(const MergeGridSlot::Slot* slot) const {
    for (const auto& view : _slots) {
        if (view->SlotData() == slot) {
            return view.get();
        }
    }
    return nullptr;
}

void MergeGridView::StyleSlot(const MergeGridSlot& slot) const {
    auto* image = dynamic_cast<engine::ui::Image*>(slot.View());
    const MergeGridSlot::Slot* s = slot.SlotData();
    if (image == nullptr || s == nullptr) {
        return;
    }
    const bool spawn = s->type == SlotType::Spawn;
    // This flag is one for the whole grid, so the slot's own isHovered is needed below to light up
    // just the slot under the pointer.
    const bool hoveringSpawn = _gameData.state.mergeGrid.dragItem.isHoveringSpawnSlot;
    Color color = spawn ? Color::FromHex(0x5B4A8AFF) : Color::FromHex(0x4A3D70FF);
    Color outline = Color::FromHex(0x00000030);
    // A locked slot is dimmed before anything else is considered, so a locked spawn slot never
    // lights up and keeps the thin, faint outline of a regular slot.
    if (!s->isUnlocked) {
        color = Color::FromHex(0x2E2648FF);
    } else if (spawn && hoveringSpawn && s->isHovered) {
        color = Color::FromHex(0x7C64C8FF);
        outline = Color::FromHex(0xFFE46BFF);
    } else if (spawn) {
        outline = Color::FromHex(0x9D8CE0A0);
    }
    image->color = color;
    image->outlineColor = outline;
    image->outlineThickness = spawn && s->isUnlocked ? 3.0f : 2.0f;
}

void MergeGridView::Update(const engine::FrameClock& clock) {
    if (!_attached) {
        return;
    }
    // Until the controller has links this is tried again in every Update. Once one slot view
    // exists, the slots are not built again.
    if (_slots.empty() && !_controller.Links().empty()) {
        BuildSlots();
    }
    for (const auto& slot : _slots) {
        slot->Update(clock);
        StyleSlot(*slot);
        // The grid's slot positions follow the laid-out views.
        if (MergeGridSlot::Slot* s = slot->SlotData()) {
            if (engine::ui::Node* view = slot->View()) {
                engine::ui::Vec2 c = view->WorldRect().Center();
                s->position = {c.x, c.y, 0.0f};
            }
        }
    }
    // The drag view comes last, after the slot positions of this frame have been written.
    _dragItem.Update(clock);
}

void MergeGridView::SetHealthBarFactory(HealthBarFactory factory) {
    // Slots built later use the stored factory too. An empty one leaves the bars already made in
    // place and gives new cards none.
    _healthBarFactory = std::move(factory);
    if (!_healthBarFactory) {
        return;
    }
    for (const auto& card : _cards) {
        // A card that already has a bar keeps it, so a second factory does not replace the first
        // one's bars.
        if (card->HealthBar != nullptr && card->HealthBarView() == nullptr) {
            card->SetHealthBar(_healthBarFactory(*card->HealthBar));
        }
    }
}

}  // namespace VorlApp
