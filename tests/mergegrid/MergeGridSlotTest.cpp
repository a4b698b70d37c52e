/*
 * Plays the grid through its views, with pointer events on a canvas, to check that a gesture
 * reaches the grid as the right request and that the cards then show the result. Table joins the
 * world, the canvas, the event system and the views. A pointer event goes to the view under it,
 * the view passes it to the grid, and Table::Frame applies it and then refreshes the views.
 * Positions are therefore taken from views that have been laid out, and results are read after a
 * frame.
 */
#include "mergegrid/MergeGridSlot.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Node.h"
#include "mergegrid/GridTestWorld.h"
#include "mergegrid/MergeGridView.h"
#include "mergegrid/UIMergeCard.h"

namespace VorlApp::GridTest {
namespace {

using engine::ui::Vec2;

// The grid with its views on a canvas of the reference size, played through the engine's
// pointer events exactly as a finger would.
struct Table {
    World world;
    engine::ui::Canvas canvas;
    engine::ui::EventSystem events;
    engine::ui::Node* battle = nullptr;
    std::unique_ptr<MergeGridView> view;

    Table() {
        world.StartQuiet();
        canvas.SetScreenSize({540, 960});
        battle = canvas.CreateChild<engine::ui::Node>("BattleArea");
        battle->anchorMin = {0, 0};
        battle->anchorMax = {1, 0};
        battle->pivot = {0.5f, 0};
        battle->sizeDelta = {0, 400};
        auto* grid = canvas.CreateChild<engine::ui::Node>("Grid");
        grid->SetStretch(14, 430, 14, 20);
        auto* drag = canvas.CreateChild<engine::ui::Node>("DragLayer");
        drag->SetStretch();
        view = std::make_unique<MergeGridView>(*world.grid, *world.data);
        view->Attach(*grid, *drag, battle, &canvas);
        events.AddCanvas(&canvas);
        events.SetDragThreshold(10);
        Frame();
    }
    // The view goes first, while the grid, the data and the canvas nodes it was attached to still
    // exist.
    ~Table() { view.reset(); }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            world.clock.BeginFrame();
            // The grid applies the input before the views are updated, so the cards show the state
            // of this same frame. Swapping the two would leave them one frame behind.
            world.grid->Update(world.clock);
            canvas.Layout();
            view->Update(world.clock);
        }
    }

    // The view's rectangle is in canvas units while pointer events take screen positions, hence
    // the scale.
    Vec2 At(Slot& slot) {
        return view->ViewOf(&slot)->View()->WorldRect().Center() * canvas.Scale();
    }
    UIMergeCard& Card(Slot& slot) { return *view->ViewOf(&slot)->UIMergeCard; }

    // Presses on `from`, moves past the drag threshold to `to`, lets go, and runs the frame
    // that applies what the grid was asked.
    void Drag(Vec2 from, Vec2 to) {
        events.PointerDown(0, from);
        // 12 units on each axis make about 17, past the threshold of 10, so the drag has begun and
        // has had a frame of its own before the pointer reaches the target.
        events.PointerMove(0, {from.x + 12, from.y + 12});
        Frame();
        events.PointerMove(0, to);
        Frame();
        events.PointerUp(0, to);
        Frame();
    }
};

TEST(MergeGridSlotView, MovesBelowTheDragThresholdStartNoDrag) {
    Table t;
    t.world.Put(t.world.R(0), Jelly(2));
    t.Frame();
    Vec2 p = t.At(t.world.R(0));
    t.events.PointerDown(0, p);
    // A move of (6, 5) is about 7.8 long, below the threshold of 10.
    t.events.PointerMove(0, {p.x + 6, p.y + 5});
    t.Frame();
    EXPECT_EQ(t.world.state().mergeGrid.dragItem.draggedSlot, nullptr);
    EXPECT_EQ(t.view->DragItem().UIMergeCard.CardAnimator().GetCurrentStateInfo().name, "Hidden");

    // This point is 14 from the press but only about 9.4 from the last position, so the threshold
    // has to be measured from where the pointer went down.
    t.events.PointerMove(0, {p.x + 14, p.y});
    t.Frame();
    EXPECT_EQ(t.world.state().mergeGrid.dragItem.draggedSlot, &t.world.R(0));
    EXPECT_TRUE(t.world.R(0).isDragged);
    t.Frame();
    EXPECT_EQ(t.view->DragItem().UIMergeCard.CardAnimator().GetCurrentStateInfo().name, "Dragged");
    EXPECT_EQ(t.Card(t.world.R(0)).CardAnimator().GetCurrentStateInfo().name, "Selected");
    t.events.PointerUp(0, {p.x + 14, p.y});
    t.Frame();
}

// Every case drags the same Jelly(2) out of R(0) on a fresh table, so only the target makes the
// difference. Index 5 lies behind the four open regular slots and is locked; nothing may enter it,
// though it is empty.
TEST(MergeGridSlotView, DropOnEachKindOfTargetDoesWhatTheGridRulesSay) {
    struct Case {
        const char* name;
        Card target;
        bool targetIsSpawn;
        int targetIndex;
        Card expectFrom;
        Card expectTo;
    } cases[] = {
        {"same level merges", Jelly(2), false, 1, Empty(), Jelly(3)},
        {"other level swaps", Jelly(3), false, 1, Jelly(3), Jelly(2)},
        {"empty slot moves", Empty(), false, 1, Empty(), Jelly(2)},
        {"potion changes places with a reserve Jelly", Potion(), false, 1, Potion(), Jelly(2)},
        {"buy button stays", BuyButton(1), false, 1, Jelly(2), BuyButton(1)},
        {"free spawn slot sends into battle", Empty(), true, 0, Empty(), Jelly(2)},
        {"locked slot refuses", Empty(), false, 5, Jelly(2), Empty()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        Slot& from = t.world.R(0);
        Slot& to = c.targetIsSpawn ? t.world.S(c.targetIndex) : t.world.R(c.targetIndex);
        t.world.Put(from, Jelly(2));
        t.world.Put(to, c.target);
        t.Frame();
        t.Drag(t.At(from), t.At(to));
        EXPECT_EQ(World::Read(from), c.expectFrom);
        EXPECT_EQ(World::Read(to), c.expectTo);
        EXPECT_EQ(t.world.state().mergeGrid.dragItem.draggedSlot, nullptr);
    }
}

TEST(MergeGridSlotView, DropOnTheBattleAreaFillsTheLowestFreeSpawnSlot) {
    Table t;
    t.world.Put(t.world.R(2), Jelly(4));
    t.Frame();
    // The point is the middle of the battle area, half of its 540 by 400 units, and not over any
    // slot, so the grid has to choose one.
    t.Drag(t.At(t.world.R(2)), {270, 200});
    EXPECT_EQ(World::Read(t.world.S(0)), Jelly(4));
    EXPECT_EQ(World::Read(t.world.S(1)), Empty());
    EXPECT_EQ(World::Read(t.world.R(2)), Empty());
}

TEST(MergeGridSlotView, DropOutsideTheGridChangesNothingAndForgetsTheDraggedButton) {
    Table t;
    t.world.Put(t.world.R(0), Jelly(1));
    t.world.Put(t.world.R(1), BuyButton(1));
    // With no countdown left the button could be bought at once, so it is the drag rules alone
    // that keep the gold from being spent.
    t.world.R(1).saved->countdownDuration = 0.0f;
    t.Frame();
    BigInt gold = t.world.player().currencies.gold;

    // A buy button dragged off and let go on the panel's margin buys nothing...
    t.Drag(t.At(t.world.R(1)), {6, 950});
    EXPECT_EQ(World::Read(t.world.R(1)), BuyButton(1));
    EXPECT_EQ(t.world.player().currencies.gold, gold);
    // ...and a Jelly dropped on that button later does not buy it either.
    t.Drag(t.At(t.world.R(0)), t.At(t.world.R(1)));
    EXPECT_EQ(World::Read(t.world.R(1)), BuyButton(1));
    EXPECT_EQ(World::Read(t.world.R(0)), Jelly(1));
    EXPECT_EQ(t.world.player().currencies.gold, gold);
    EXPECT_EQ(t.world.player().mergeGrid.numCardsBought, 0);
}

TEST(MergeGridSlotView, ABuyButtonBuysOnAClickAndOnADragBackOntoItself) {
    for (bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "drag back onto itself" : "click");
        Table t;
        t.world.Put(t.world.R(1), BuyButton(1));
        t.world.R(1).saved->countdownDuration = 0.0f;
        t.Frame();
        ASSERT_EQ(t.Card(t.world.R(1)).CardAnimator().GetCurrentStateInfo().name, "BuyReady");
        // The price button sits at the bottom of the card.
        engine::ui::Rect card = t.view->ViewOf(&t.world.R(1))->View()->WorldRect();
        Vec2 button{card.Center().x, card.Bottom() - 18};
        if (drag) {
            // The helper first moves past the threshold and then comes back to 4 units from the
            // press, so this is a real drag that ends on the card it began on.
            t.Drag(button, {button.x, button.y - 4});
        } else {
            t.events.PointerDown(0, button);
            t.events.PointerUp(0, button);
            t.Frame();
        }
        // Only the button's disappearance is checked here, not which card took its place.
        EXPECT_NE(t.world.R(1).saved->content, ContentType::BuyButton);
        EXPECT_EQ(t.world.player().mergeGrid.numCardsBought, 1);
        EXPECT_EQ(t.Card(t.world.R(1)).CardAnimator().GetCurrentStateInfo().name, "Bought");
    }
}

TEST(MergeGridSlotView, HoveringAMergeTargetHighlightsItAndGrowsTheDragView) {
    Table t;
    t.world.Put(t.world.R(0), Jelly(2));
    t.world.Put(t.world.R(1), Jelly(2));
    t.world.Put(t.world.R(2), Jelly(3));
    t.Frame();
    Vec2 from = t.At(t.world.R(0));
    t.events.PointerDown(0, from);
    // The steps are sent one by one instead of through Drag, because the checks need the moment
    // when the pointer rests on the target and has not been released.
    t.events.PointerMove(0, {from.x + 20, from.y});
    t.Frame();
    t.events.PointerMove(0, t.At(t.world.R(1)));
    t.Frame(2);

    UIMergeCard& target = t.Card(t.world.R(1));
    EXPECT_TRUE(target.Current().isMergeableWithDragged);
    EXPECT_TRUE(target.Current().isHovered);
    EXPECT_EQ(target.CardAnimator().GetCurrentStateInfo().name, "MergeTarget");
    EXPECT_GT(target.Pose().glow, 0.0f);
    EXPECT_FLOAT_EQ(target.Pose().scale, 1.1f);
    UIMergeCard& other = t.Card(t.world.R(2));
    EXPECT_FALSE(other.Current().isMergeableWithDragged);
    EXPECT_EQ(other.CardAnimator().GetCurrentStateInfo().name, "Idle");
    // Both references stay valid after the release, so the same two cards are checked again once
    // the merge is done.
    const UIMergeCard& dragged = t.view->DragItem().UIMergeCard;
    EXPECT_TRUE(dragged.Current().isHoveringMergeableSlot);
    EXPECT_FLOAT_EQ(dragged.Pose().scale, 1.22f);
    // The drag view follows the finger.
    Vec2 centre = t.view->DragItem().View()->WorldRect().Center();
    EXPECT_NEAR(centre.x, t.At(t.world.R(1)).x, 1.0f);
    EXPECT_NEAR(centre.y, t.At(t.world.R(1)).y, 1.0f);

    t.events.PointerUp(0, t.At(t.world.R(1)));
    t.Frame();
    EXPECT_EQ(World::Read(t.world.R(1)), Jelly(3));
    EXPECT_EQ(target.CardAnimator().GetCurrentStateInfo().name, "Merged");
    EXPECT_GT(target.Pose().burst, 0.0f);
    EXPECT_EQ(dragged.CardAnimator().GetCurrentStateInfo().name, "Hidden");
}

// The second press arrives while the first request is still waiting, and must not add another.
TEST(MergeGridSlotView, TimeRewardCardPressRequestsItsPopupOnce) {
    Table t;
    t.world.Put(t.world.R(3), TimeReward());
    t.Frame();
    ASSERT_EQ(t.Card(t.world.R(3)).CardAnimator().GetCurrentStateInfo().name, "TimeReward");
    Vec2 p = t.At(t.world.R(3));
    for (int i = 0; i < 2; ++i) {
        t.events.PointerDown(0, p);
        t.events.PointerUp(0, p);
        t.Frame();
    }
    ASSERT_EQ(t.world.state().popupRequests.size(), 1u);
    EXPECT_EQ(t.world.state().popupRequests.front()->id, UI::PopupID::InstantTimeReward);
    // The card cannot be dragged away.
    t.Drag(p, t.At(t.world.R(0)));
    EXPECT_EQ(World::Read(t.world.R(3)), TimeReward());
}

}  // namespace
}  // namespace VorlApp::GridTest
