/*
 * Drives an EventSystem with raw pointer calls and checks which handlers run, on which node and in
 * what order. The fixture's handlers append short lines to one shared log, so most tests compare
 * that log with a full expected sequence. A pointer goes through down, move and up; a long enough
 * move turns the press into a drag for the nearest node that handles drags, and the release then
 * yields either a click or a drop followed by the end of the drag. Further tests disturb this path
 * by deactivating or destroying nodes mid-gesture, losing the pointer, or using several pointers
 * at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace {

using engine::ui::Button;
using engine::ui::Canvas;
using engine::ui::EventSystem;
using engine::ui::Image;
using engine::ui::Node;
using engine::ui::PointerEvent;
using engine::ui::Vec2;
using Log = std::vector<std::string>;

// Two merge slots and a button, on a canvas at its reference size:
//   SlotA (0, 0) 100 x 100, its Icon filling it, and a Buy button inside
//         (10, 60) 80 x 30; SlotB (200, 0) 100 x 100; Ok (0, 300) 100 x 50.
// The slots take hover, drag and drop; the Icon has no handlers, so the
// slot under it gets the drag.
struct PointerInput : ::testing::Test {
    Canvas canvas;
    EventSystem events;
    Image* slotA = nullptr;
    Image* icon = nullptr;
    Button* buy = nullptr;
    Image* slotB = nullptr;
    Button* ok = nullptr;
    Log log;
    int okClicks = 0;
    int buyClicks = 0;

    void SetUp() override {
        events.AddCanvas(&canvas);
        slotA = canvas.CreateChild<Image>("SlotA");
        slotA->SetFixed({0, 0}, {0, 0}, {100, 100});
        icon = slotA->CreateChild<Image>("Icon");
        icon->SetStretch();
        // Created after the Icon, so it is drawn above it and receives presses within its own
        // area.
        buy = slotA->CreateChild<Button>("Buy");
        buy->SetFixed({0, 0}, {10, 60}, {80, 30});
        slotB = canvas.CreateChild<Image>("SlotB");
        slotB->SetFixed({0, 0}, {200, 0}, {100, 100});
        ok = canvas.CreateChild<Button>("Ok");
        ok->SetFixed({0, 0}, {0, 300}, {100, 50});
        // onClick is a separate callback from the onPointerClick set by WatchPress, so logging a
        // button does not replace its click counter.
        ok->onClick = [this] { ++okClicks; };
        buy->onClick = [this] { ++buyClicks; };
        WatchSlot(slotA);
        WatchSlot(slotB);
        WatchPress(ok);
        WatchPress(buy);
    }

    Node::Handler Note(std::string what) {
        return [this, what](const PointerEvent& e) {
            std::string line = what;
            // rfind with position 0 can match only at the start, so this tests for the prefix
            // "drop". Only drop lines name the dragged node; the other lines stay short even when
            // a drag is running.
            if (e.dragged != nullptr && what.rfind("drop", 0) == 0) {
                line += " dragged=" + e.dragged->name;
            }
            log.push_back(line);
        };
    }
    void WatchSlot(Node* n) {
        n->onPointerEnter = Note("enter " + n->name);
        n->onPointerExit = Note("exit " + n->name);
        n->onBeginDrag = Note("beginDrag " + n->name);
        n->onEndDrag = Note("endDrag " + n->name);
        n->onDrop = Note("drop " + n->name);
    }
    void WatchPress(Node* n) {
        n->onPointerDown = Note("down " + n->name);
        n->onPointerUp = Note("up " + n->name);
        n->onPointerClick = Note("click " + n->name);
    }
    // Drag updates are many; count them apart.
    int drags = 0;
    // Opt-in, because only some tests care about the number of updates. It sets onDrag alone and
    // leaves the logged handlers in place.
    void CountDrags(Node* n) {
        n->onDrag = [this](const PointerEvent&) { ++drags; };
    }
};

TEST_F(PointerInput, PressAndReleaseOnAButtonClicksIt) {
    events.PointerDown(0, {50, 320});
    // A small shift between press and release still counts as a click as long as both are on the
    // same button; up is reported before click.
    events.PointerUp(0, {52, 322});
    EXPECT_EQ(log, (Log{"down Ok", "up Ok", "click Ok"}));
    EXPECT_EQ(okClicks, 1);
}

TEST_F(PointerInput, ReleasingAwayFromThePressedButtonDoesNotClick) {
    events.PointerDown(0, {50, 320});
    // x = 250 is outside the 100 wide button. The pressed button still gets its up event, so it is
    // not left pressed, but no click.
    events.PointerMove(0, {250, 320});
    events.PointerUp(0, {250, 320});
    EXPECT_EQ(log, (Log{"down Ok", "up Ok"}));
    EXPECT_EQ(okClicks, 0);
}

TEST_F(PointerInput, AButtonThatIsNotInteractableHereOrAboveDoesNotClick) {
    ok->interactable = false;
    events.PointerDown(0, {50, 320});
    events.PointerUp(0, {50, 320});
    ok->interactable = true;
    // The button's own flag is on again here, so only the ancestor can block the second click.
    canvas.interactable = false;
    events.PointerDown(0, {50, 320});
    events.PointerUp(0, {50, 320});
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(ok->CurrentState(), Button::State::Disabled);
}

TEST_F(PointerInput, HoverEntersAndExitsEveryWatchedNodeAlongThePointer) {
    // The Icon is the node hit, but it has no hover handlers; the enter reaches SlotA because it
    // is an ancestor of the hit node.
    events.PointerMove(0, {50, 20});   // over the Icon inside SlotA
    events.PointerMove(0, {60, 30});   // still inside: nothing new
    // SlotA stays on the path from Buy up to the root, so moving between its children causes
    // neither an exit nor a new enter. Buy logs nothing, as it only watches presses.
    events.PointerMove(0, {50, 70});   // onto Buy, still inside SlotA
    events.PointerMove(0, {250, 50});  // SlotB
    events.PointerLeave(0);
    EXPECT_EQ(log, (Log{"enter SlotA", "exit SlotA", "enter SlotB", "exit SlotB"}));
    EXPECT_EQ(events.Hovered(0), nullptr);
}

TEST_F(PointerInput, ANodeDeactivatedWhileHoveredStillGetsItsExit) {
    events.PointerMove(0, {50, 20});
    // The exit is due on the next move even though the node is inactive by then, so a hover effect
    // can be undone.
    slotA->active = false;
    events.PointerMove(0, {51, 20});
    EXPECT_EQ(log, (Log{"enter SlotA", "exit SlotA"}));
}

TEST(PointerDragThreshold, ADragBeginsAtTheThresholdMeasuredInCanvasUnits) {
    struct Case {
        float screenWidth;  // 540 = 1 pixel per unit, 1080 = 2
        float threshold;
        float moved;  // pixels
        bool drags;
    };
    const Case cases[] = {
        {540, 8, 7.9f, false},   {540, 8, 8.0f, true},   {540, 8, 30.0f, true},
        {1080, 8, 15.9f, false}, {1080, 8, 16.0f, true}, {540, 0, 0.5f, true},
        {540, 0, 0.0f, false},  // no movement is never a drag
    };
    for (const Case& c : cases) {
        Canvas canvas;
        // Keeps the height in the 960 : 540 ratio, so the scale is simply screenWidth / 540.
        canvas.SetScreenSize({c.screenWidth, c.screenWidth * 960.0f / 540.0f});
        Image* card = canvas.CreateChild<Image>("Card");
        card->SetFixed({0, 0}, {0, 0}, {200, 200});
        int begun = 0;
        card->onBeginDrag = [&](const PointerEvent&) { ++begun; };
        EventSystem events;
        events.AddCanvas(&canvas);
        events.SetDragThreshold(c.threshold);
        events.PointerDown(3, {100, 100});
        // 0.6 and 0.8 make a vector whose length is exactly c.moved. With 16 pixels at scale 2 the
        // offsets are 4.8 and 6.4 units, both below the threshold of 8; only the straight-line
        // distance of 8 reaches it.
        events.PointerMove(3, {100 + c.moved * 0.6f, 100 + c.moved * 0.8f});
        std::string what = std::to_string(c.screenWidth) + " px, threshold " +
                           std::to_string(c.threshold) + ", moved " + std::to_string(c.moved);
        EXPECT_EQ(events.IsDragging(3), c.drags) << what;
        EXPECT_EQ(begun, c.drags ? 1 : 0) << what;
    }
}

TEST_F(PointerInput, DraggingOntoAnotherSlotDropsThereBeforeTheDragEnds) {
    CountDrags(slotA);
    events.PointerDown(0, {50, 20});
    // 5 units are too few for the default threshold and the next move's 20 are enough. The
    // threshold is measured from the press point, not from the previous move.
    events.PointerMove(0, {55, 20});  // below the threshold
    EXPECT_FALSE(events.IsDragging(0));
    events.PointerMove(0, {70, 20});
    EXPECT_TRUE(events.IsDragging(0));
    EXPECT_EQ(events.Dragged(0), slotA);
    // Hover changes during a drag as usual, so SlotA is left and SlotB entered. The drop then goes
    // to SlotB while the end goes to the drag's source.
    events.PointerMove(0, {250, 50});
    events.PointerUp(0, {250, 50});
    EXPECT_EQ(log, (Log{"enter SlotA", "beginDrag SlotA", "exit SlotA", "enter SlotB",
                        "drop SlotB dragged=SlotA", "endDrag SlotA"}));
    EXPECT_EQ(drags, 2) << "one with the begin, one for the move onto SlotB";
    EXPECT_FALSE(events.IsDragging(0));
}

TEST_F(PointerInput, DropOutsideAnyTargetOnlyEndsTheDrag) {
    events.PointerDown(0, {50, 20});
    // One large move both leaves SlotA and passes the threshold. With nothing under the release
    // point there is no drop line, yet the source still gets its end.
    events.PointerMove(0, {400, 600});
    events.PointerUp(0, {400, 600});
    // Hover follows the pointer before the drag reacts to the same move.
    EXPECT_EQ(log, (Log{"enter SlotA", "exit SlotA", "beginDrag SlotA", "endDrag SlotA"}));
}

TEST_F(PointerInput, ASlotCanTakeTheDropOfItsOwnDrag) {
    // 30 units begin a drag without leaving SlotA. A drop handler that must not act on its own
    // node therefore has to compare the dragged node with itself.
    events.PointerDown(0, {50, 20});
    events.PointerMove(0, {80, 20});
    events.PointerUp(0, {80, 20});
    EXPECT_EQ(log,
              (Log{"enter SlotA", "beginDrag SlotA", "drop SlotA dragged=SlotA", "endDrag SlotA"}));
}

TEST_F(PointerInput, DraggingFromAButtonInsideASlotReleasesTheButtonAndNeverClicksIt) {
    events.PointerDown(0, {50, 70});  // on Buy
    EXPECT_EQ(buy->CurrentState(), Button::State::Pressed);
    // y = 85 is still on Buy, which covers 60 to 90, so the button is released because the drag
    // begins and not because the pointer left it. Releasing over Buy again later must not bring
    // the click back.
    events.PointerMove(0, {50, 85});  // 15 units: the slot's drag begins
    EXPECT_NE(buy->CurrentState(), Button::State::Pressed);
    events.PointerUp(0, {50, 75});  // back over Buy
    EXPECT_EQ(log, (Log{"enter SlotA", "down Buy", "up Buy", "beginDrag SlotA",
                        "drop SlotA dragged=SlotA", "endDrag SlotA"}));
    EXPECT_EQ(buyClicks, 0);
}

TEST_F(PointerInput, ADraggedNodeDeactivatedMidDragGetsNoUpdatesButItsEnd) {
    CountDrags(slotA);
    events.PointerDown(0, {50, 20});
    events.PointerMove(0, {80, 20});
    // Counted so far is the one update that came with the begin. The following move adds none, but
    // the release still delivers the end, so the source can clean up.
    slotA->active = false;
    events.PointerMove(0, {250, 50});
    events.PointerUp(0, {250, 50});
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(log.back(), "endDrag SlotA");
}

TEST_F(PointerInput, ANodeDestroyedByItsOwnHandlerIsNeverCalledAgainNorDropped) {
    int dragsSeen = 0;
    slotA->onDrag = [&](const PointerEvent&) {
        ++dragsSeen;
        // Runs inside the handler stored in the node being destroyed. It works because Destroy
        // only detaches and the memory is freed later, so the running lambda stays alive until it
        // returns.
        slotA->Destroy();
    };
    events.PointerDown(0, {50, 20});
    events.PointerMove(0, {80, 20});
    events.PointerMove(0, {250, 50});
    events.PointerUp(0, {250, 50});
    EXPECT_EQ(dragsSeen, 1);
    // After the destroying update SlotA gets neither an exit nor an end; only the hover onto SlotB
    // is still reported.
    EXPECT_EQ(log, (Log{"enter SlotA", "beginDrag SlotA", "enter SlotB"}))
        << "no drop of a node that no longer exists";
    EXPECT_EQ(canvas.Find("SlotA"), nullptr);
}

TEST_F(PointerInput, AButtonMayDestroyItselfWhenClicked) {
    // Replaces the counting callback with one that removes its own button in the middle of the
    // click.
    ok->onClick = [this] { ok->Destroy(); };
    events.PointerDown(0, {50, 320});
    events.PointerUp(0, {50, 320});
    // A further move at the same spot makes the event system update its hover, where a stale
    // pointer to the button would be used.
    events.PointerMove(0, {50, 330});
    EXPECT_EQ(canvas.Find("Ok"), nullptr);
}

TEST_F(PointerInput, LosingThePointerMidDragEndsTheDragWithoutADrop) {
    events.PointerDown(0, {50, 20});
    events.PointerMove(0, {250, 50});
    // The pointer is over SlotB, a valid drop target, yet losing it counts as cancelling: the
    // source gets its end first, then the hovered slot its exit.
    events.PointerLeave(0);
    EXPECT_EQ(log, (Log{"enter SlotA", "exit SlotA", "enter SlotB", "beginDrag SlotA",
                        "endDrag SlotA", "exit SlotB"}));
    EXPECT_FALSE(events.IsPressed(0));
}

TEST_F(PointerInput, TwoFingersPressAndDragIndependently) {
    // The press itself updates the hover, so "enter SlotA" is logged without an earlier move.
    events.PointerDown(1, {50, 20});
    events.PointerDown(2, {50, 320});
    events.PointerMove(1, {250, 50});
    // Releasing finger 2 completes its click while finger 1 is still dragging; press, hover and
    // drag are kept per pointer id.
    events.PointerUp(2, {50, 320});
    events.PointerUp(1, {250, 50});
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(log, (Log{"enter SlotA", "down Ok", "exit SlotA", "enter SlotB", "beginDrag SlotA",
                        "up Ok", "click Ok", "drop SlotB dragged=SlotA", "endDrag SlotA"}));
}

TEST_F(PointerInput, EventPositionsAreInCanvasUnitsOfTheReceiver) {
    canvas.SetScreenSize({1080, 1920});
    PointerEvent dropped;
    // Takes the place of the logging handler and copies the event, because the reference is only
    // used during the call.
    slotB->onDrop = [&](const PointerEvent& e) { dropped = e; };
    events.PointerDown(0, {100, 40});
    events.PointerMove(0, {500, 100});
    events.PointerUp(0, {500, 100});
    EXPECT_EQ(dropped.screenPosition, (Vec2{500, 100}));
    // At two pixels per unit, 500 / 2 = 250 and 100 / 2 = 50. The press at (100, 40) becomes (50,
    // 20) in the same way, while screenPosition stays in pixels.
    EXPECT_EQ(dropped.position, (Vec2{250, 50}));
    EXPECT_EQ(dropped.pressPosition, (Vec2{50, 20}));
    EXPECT_EQ(dropped.dragged, slotA);
    EXPECT_EQ(dropped.target, slotB);
    EXPECT_TRUE(dropped.dragging);
}

}  // namespace

namespace {

TEST_F(PointerInput, CancellingAllPointersEndsPressesAndDragsWithoutClicks) {
    events.PointerDown(1, {50, 20});
    events.PointerMove(1, {250, 50});
    events.PointerDown(2, {50, 320});
    // Two states are cancelled together: pointer 1 is dragging over SlotB, and pointer 2 is
    // holding Ok.
    events.CancelAll();
    EXPECT_EQ(okClicks, 0);
    EXPECT_FALSE(events.IsPressed(1));
    EXPECT_FALSE(events.IsPressed(2));
    // Counts single lines instead of comparing the whole log, so the order in which the pointers
    // are cancelled is left open.
    EXPECT_EQ(std::count(log.begin(), log.end(), "endDrag SlotA"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "up Ok"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "drop SlotB dragged=SlotA"), 0);
    // Normal also means that the hover is gone, not merely the press.
    EXPECT_EQ(ok->CurrentState(), Button::State::Normal);
}

TEST_F(PointerInput, AReleaseWithoutAPressOnlyMovesThePointer) {
    events.PointerUp(0, {50, 320});
    EXPECT_EQ(okClicks, 0);
    // Hover tracks the node under the pointer even if that node has no hover handler to tell.
    EXPECT_EQ(events.Hovered(0), ok);
    EXPECT_TRUE(log.empty()) << "Ok has no hover handlers";
}

TEST_F(PointerInput, ASecondPressWithoutReleaseEndsTheFirstWithoutAClick) {
    events.PointerDown(0, {50, 320});
    // The second down first closes the open press with an up and no click, then starts a new one.
    // Downs and ups therefore stay paired, and only the real release clicks.
    events.PointerDown(0, {50, 320});
    events.PointerUp(0, {50, 320});
    EXPECT_EQ(log, (Log{"down Ok", "up Ok", "down Ok", "up Ok", "click Ok"}));
    EXPECT_EQ(okClicks, 1);
}

}  // namespace
