/*
 * Checks which node a screen point lands on, first inside one canvas through HitTestScreen and
 * then across several canvases through EventSystem::HitTest. The single-canvas tests share one
 * small scene and compare the name of the node that is hit, so each expectation reads as a point
 * and a name. The scene is changed through plain public fields, and the next query has to reflect
 * the change without an explicit layout call. The multi-canvas tests build their own canvases,
 * because there the order between canvases and their lifetime matter.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::ui::Canvas;
using engine::ui::EventSystem;
using engine::ui::Image;
using engine::ui::Node;
using engine::ui::Vec2;

// Two overlapping cards on a panel, the second drawn over the first:
//   Panel   (0, 0) 300 x 300
//   CardA   (50, 50) 100 x 100
//   CardB   (100, 100) 100 x 100, with a label Text over its centre
struct Cards {
    Canvas canvas;
    Image* panel = nullptr;
    Image* cardA = nullptr;
    Image* cardB = nullptr;
    engine::ui::Text* label = nullptr;

    Cards() {
        panel = canvas.CreateChild<Image>("Panel");
        panel->SetFixed({0, 0}, {0, 0}, {300, 300});
        cardA = panel->CreateChild<Image>("CardA");
        cardA->SetFixed({0, 0}, {50, 50}, {100, 100});
        cardB = panel->CreateChild<Image>("CardB");
        cardB->SetFixed({0, 0}, {100, 100}, {100, 100});
        label = cardB->CreateChild<engine::ui::Text>("Label", "12");
        label->SetStretch();
    }

    // Turns a miss into the text "none", so hits and misses can be compared the same way without
    // dereferencing a null node.
    std::string HitName(Vec2 p) {
        Node* hit = canvas.HitTestScreen(p);
        return hit != nullptr ? hit->name : "none";
    }
};

// The scene is a base class and not part of the fixture itself, so a test can also build further
// Cards of its own, as the table of skipped nodes does.
struct HitTest : ::testing::Test, Cards {};

TEST_F(HitTest, TheLastDrawnRaycastTargetUnderThePointerIsHit) {
    EXPECT_EQ(HitName({120, 120}), "CardB");  // overlap: B is the later sibling
    EXPECT_EQ(HitName({60, 60}), "CardA");
    // x = 250 is right of both cards, which end at 150 and 200, but still inside the 300 wide
    // panel.
    EXPECT_EQ(HitName({250, 20}), "Panel");
    EXPECT_EQ(HitName({400, 400}), "none");  // the canvas itself is no target
    // The label covers this point and is drawn after CardB, so the card is found only because the
    // text is passed over.
    EXPECT_EQ(HitName({150, 150}), "CardB") << "a text is not a target by default";

    // Hit order follows sibling order: once CardB is drawn first, CardA lies on top in the overlap
    // from 100 to 150.
    cardB->SetAsFirstSibling();
    EXPECT_EQ(HitName({120, 120}), "CardA");
}

TEST_F(HitTest, RightAndBottomEdgesBelongToTheNeighbour) {
    // A rectangle owns its left and top edge but not its right and bottom one. CardA covers 50 <=
    // x < 150, so two nodes that touch never both claim the shared edge.
    EXPECT_EQ(HitName({50, 50}), "CardA");
    EXPECT_EQ(HitName({150, 60}), "Panel");  // x = 150 is just outside CardA
}

TEST_F(HitTest, InactiveTransparentToRaysAndNonBlockingNodesAreSkipped) {
    // The lambdas capture nothing, which lets them convert to plain function pointers; the scene
    // to change is handed in as a parameter.
    struct Case {
        const char* what;
        void (*change)(Cards&);
        const char* expected;
    };
    const Case cases[] = {
        {"inactive card", [](Cards& f) { f.cardB->active = false; }, "CardA"},
        {"card that is no raycast target", [](Cards& f) { f.cardB->raycastTarget = false; },
         "CardA"},
        {"label that is a raycast target", [](Cards& f) { f.label->raycastTarget = true; },
         "Label"},
        {"card that blocks no rays hides its label too",
         [](Cards& f) {
             // With this flag alone the label would be hit, as the case before shows. Getting
             // CardA therefore proves that blocksRaycasts on the parent takes its whole subtree
             // out, not just the card.
             f.label->raycastTarget = true;
             f.cardB->blocksRaycasts = false;
         },
         "CardA"},
        {"inactive panel hides everything", [](Cards& f) { f.panel->active = false; }, "none"},
        {"transparent panel is still hit", [](Cards& f) { f.panel->alpha = 0.0f; }, "CardB"},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case keeps one change from leaking into the next; the fixture's
        // own scene stays untouched.
        Cards f;
        c.change(f);
        EXPECT_EQ(f.HitName({120, 120}), c.expected) << c.what;
    }
}

TEST_F(HitTest, AClippingNodeHidesTheHitsOfChildrenOutsideIt) {
    Image* overflow = cardA->CreateChild<Image>("Overflow");
    overflow->SetFixed({0, 0}, {0, 0}, {250, 20});  // sticks out to the right of CardA
    // Overflow spans x 50 to 300 and y 50 to 70, so (200, 55) is on the child but beyond CardA's
    // right edge at 150. CardB starts at y = 100 and does not interfere.
    EXPECT_EQ(HitName({200, 55}), "Overflow");
    cardA->clipChildren = true;
    // The clipped part lets the pointer through to what lies behind it, here the panel.
    EXPECT_EQ(HitName({200, 55}), "Panel");
    EXPECT_EQ(HitName({60, 55}), "Overflow");
}

TEST(HitTestCanvases, HigherSortOrderWinsAndEqualOrdersFavourTheLaterCanvas) {
    Canvas hud("Hud"), popup("Popup"), overlay("Overlay");
    for (Canvas* c : {&hud, &popup, &overlay}) {
        Image* cover = c->CreateChild<Image>(c->name + "Cover");
        cover->SetStretch();
    }
    EventSystem events;
    // Popup is registered before the HUD, so its win below can come only from its sort order of 10
    // and not from being added later.
    events.AddCanvas(&popup);
    events.AddCanvas(&hud);
    popup.sortOrder = 10;
    // Fatal on purpose, since the next line dereferences the result.
    ASSERT_NE(events.HitTest({10, 10}), nullptr);
    EXPECT_EQ(events.HitTest({10, 10})->name, "PopupCover");
    popup.active = false;
    EXPECT_EQ(events.HitTest({10, 10})->name, "HudCover");
    events.AddCanvas(&overlay);  // same order as the HUD, added later
    EXPECT_EQ(events.HitTest({10, 10})->name, "OverlayCover");
}

TEST(HitTestCanvases, ACanvasDestroyedWhileRegisteredIsForgotten) {
    EventSystem events;
    {
        // The canvas dies at the end of this block while the event system still has it registered.
        // The query after the block must neither find its cover nor touch the dead canvas.
        Canvas temporary;
        temporary.CreateChild<Image>("Cover")->SetStretch();
        events.AddCanvas(&temporary);
        EXPECT_NE(events.HitTest({10, 10}), nullptr);
    }
    EXPECT_EQ(events.HitTest({10, 10}), nullptr);
}

TEST(HitTestCanvases, ScreenPixelsAreTurnedIntoCanvasUnits) {
    Canvas canvas;
    canvas.SetScreenSize({1080, 1920});  // two pixels per unit
    Image* corner = canvas.CreateChild<Image>("Corner");
    corner->SetFixed({0, 0}, {0, 0}, {100, 100});
    // 199 pixels are 99.5 units, just inside the 100 unit image; 201 pixels are 100.5 units, just
    // outside.
    EXPECT_EQ(canvas.HitTestScreen({199, 199}), corner);
    EXPECT_EQ(canvas.HitTestScreen({201, 150}), nullptr);
}

}  // namespace
