/*
 * Pins down how node rectangles are computed: anchors, pivot and offsets inside a parent, scale,
 * the fit of a canvas to its window, and the layout groups that place children themselves. The
 * tests set plain fields on nodes, call Canvas::Layout, and only then read WorldRect, so that
 * order matters in new tests too. Expected rectangles are in canvas units with y growing downward.
 * For the layout groups, a helper builds a throwaway canvas per case and hands back the resulting
 * rectangles by value.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"

namespace {

using engine::ui::Canvas;
using engine::ui::LayoutGroup;
using engine::ui::Node;
using engine::ui::Rect;
using engine::ui::Vec2;

// Compares field by field with float tolerance and without aborting, so one wrong layout reports
// every field that differs, each tagged with the case name.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

// A canvas at its reference size, so canvas units are pixels.
struct LayoutFixture : ::testing::Test {
    // The second argument is the reference size. No test of this fixture sets a screen size, so
    // the scale stays at 1.
    Canvas canvas{"Root", {540.0f, 960.0f}};
    Node* panel = nullptr;

    void SetUp() override {
        panel = canvas.CreateChild<Node>("Panel");
        panel->SetFixed({0.0f, 0.0f}, {20.0f, 40.0f}, {400.0f, 300.0f});
    }
};

TEST_F(LayoutFixture, AnchorsPivotAndOffsetsPlaceANodeInItsParent) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;  // in canvas units, panel at (20, 40) 400 x 300
    };
    // In each axis the size is (anchorMax - anchorMin) * parent size + sizeDelta, and the near
    // edge is the anchor point + position - pivot * size. For the centred case, x = 20 + 0.5 * 400
    // - 0.5 * 100 = 170 and y = 40 + 0.5 * 300 - 0.5 * 50 = 165. With stretched anchors sizeDelta
    // is added to the parent's size, so -20 gives 400 - 20 = 380.
    const Case cases[] = {
        {"centred fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {170, 165, 100, 50}},
        {"upper-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {100, 50}, {30, 45, 100, 50}},
        {"lower-right corner, pivot there",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -5},
         {100, 50},
         {310, 285, 100, 50}},
        {"stretched, inset by negative size",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {30, 60, 380, 260}},
        {"stretched across the top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 60}, {20, 40, 400, 60}},
        {"pivot at the bottom moves the node up",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 1.0f},
         {0, 0},
         {100, 50},
         {170, 140, 100, 50}},
    };
    for (const Case& c : cases) {
        Node* child = panel->CreateChild<Node>(c.what);
        child->anchorMin = c.anchorMin;
        child->anchorMax = c.anchorMax;
        child->pivot = c.pivot;
        child->anchoredPosition = c.position;
        child->sizeDelta = c.size;
        // The child was created and changed after any earlier layout, so its rectangle has to be
        // computed again before it is read.
        canvas.Layout();
        ExpectRect(child->WorldRect(), c.expected, c.what);
        // Removes the child at once, so the panel holds a single child in each round.
        child->Destroy();
    }
}

TEST_F(LayoutFixture, SetStretchInsetsFromEachEdge) {
    Node* child = panel->CreateChild<Node>("Inset");
    // The insets come in the order left, top, right, bottom: x = 20 + 10, y = 40 + 20, width = 400
    // - 10 - 30 and height = 300 - 20 - 40. Four different values expose any mix-up of the sides.
    child->SetStretch(10.0f, 20.0f, 30.0f, 40.0f);
    canvas.Layout();
    ExpectRect(child->WorldRect(), {30, 60, 360, 240}, "inset");
}

TEST_F(LayoutFixture, ScaleShrinksANodeAndItsChildrenAroundThePivot) {
    panel->scale = {0.5f, 0.5f};  // pivot (0, 0): the upper-left corner stays
    Node* child = panel->CreateChild<Node>("Child");
    // The expected rectangle ends at (220, 190), exactly the scaled panel's lower-right corner.
    // That holds only if the child's pivot is (1, 1) like its anchor, so SetFixed uses its first
    // argument for both. The panel's scale also halves the child from 100 to 50.
    child->SetFixed({1.0f, 1.0f}, {0.0f, 0.0f}, {100.0f, 100.0f});
    canvas.Layout();
    ExpectRect(panel->WorldRect(), {20, 40, 200, 150}, "panel");
    ExpectRect(child->WorldRect(), {170, 140, 50, 50}, "child in the lower-right corner");
}

TEST(CanvasScale, TheReferenceRectangleAlwaysFitsTheWindow) {
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 size;
    };
    // The scale is the smaller of width / 540 and height / 960, and the canvas size is the screen
    // divided by it. For 1920 x 1080 the ratios are about 3.56 and 1.125, so 1.125 wins and the
    // width grows to about 1706.7 units while the height stays 960.
    const Case cases[] = {
        {{540, 960}, 1.0f, {540, 960}},
        {{1080, 1920}, 2.0f, {540, 960}},
        {{540, 1200}, 1.0f, {540, 1200}},                 // taller: the canvas grows downward
        {{1920, 1080}, 1.125f, {1920.0f / 1.125f, 960}},  // landscape: wider canvas
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.SetScreenSize(c.screen);
        EXPECT_FLOAT_EQ(canvas.Scale(), c.scale) << c.screen.x << "x" << c.screen.y;
        EXPECT_FLOAT_EQ(canvas.Size().x, c.size.x);
        EXPECT_FLOAT_EQ(canvas.Size().y, c.size.y);
        // Converting to pixels and back must return the starting point at each scale, which ties
        // the two conversions together.
        Vec2 back = canvas.ScreenToCanvas(canvas.CanvasToScreen({100.0f, 200.0f}));
        EXPECT_FLOAT_EQ(back.x, 100.0f);
        EXPECT_FLOAT_EQ(back.y, 200.0f);
    }
}

TEST(CanvasScale, AScreenSizeThatIsNotPositiveIsRefused) {
    // Has to exist before the call that warns, or the message would not be captured.
    engine::LogCapture log;
    Canvas canvas;
    // A valid size other than the default comes first. Scale 2 afterwards then shows that the last
    // size was kept, whereas a reset to the default would give 1.
    canvas.SetScreenSize({1080, 1920});
    canvas.SetScreenSize({0, 0});
    EXPECT_FLOAT_EQ(canvas.Scale(), 2.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Canvas::SetScreenSize > the screen size must be positive; keeping "
                             "the last one."));
}

// Children of the panel sized `sizes`, arranged by `group`; returns their rects.
std::vector<Rect> Arrange(const LayoutGroup& group, const std::vector<Vec2>& sizes,
                          Vec2 area = {400.0f, 300.0f}) {
    // The canvas lives only for this call, and the panel sits at its origin, so the returned
    // rectangles can be read as positions inside the panel.
    Canvas canvas;
    Node* panel = canvas.CreateChild<Node>("Panel");
    panel->SetFixed({0, 0}, {0, 0}, area);
    panel->layout = group;
    std::vector<Node*> children;
    for (Vec2 s : sizes) {
        Node* child = panel->CreateChild<Node>();
        child->sizeDelta = s;
        // A value far outside the area makes any use of the position show up in the result.
        child->anchoredPosition = {999.0f, 999.0f};  // a layout group ignores it
        children.push_back(child);
    }
    canvas.Layout();
    // Rectangles are copied out because the nodes are destroyed together with the canvas on
    // return.
    std::vector<Rect> rects;
    for (Node* child : children) {
        rects.push_back(child->WorldRect());
    }
    return rects;
}

TEST(LayoutGroups, RowsColumnsAndGridsPlaceChildrenInSiblingOrder) {
    using K = LayoutGroup::Kind;
    using A = engine::ui::Alignment;
    struct Case {
        const char* what;
        LayoutGroup group;
        std::vector<Vec2> sizes;
        std::vector<Rect> expected;
    };
    // Padding is left, top, right, bottom. The first child starts at (10, 20) and the second at x
    // = 10 + 50 + 5 = 65.
    LayoutGroup row{.kind = K::Horizontal, .padding = {10, 20, 0, 0}, .spacing = {5, 0}};
    LayoutGroup centredRow = row;
    // The row's content is 50 + 5 + 60 = 115 wide and is centred as a block, starting at 10 + (390
    // - 115) / 2 = 147.5. Vertically each child is centred by itself: 20 + (280 - 30) / 2 = 145
    // and 20 + (280 - 40) / 2 = 140.
    centredRow.childAlignment = A::MiddleCenter;  // inner area 390 x 280 at (10, 20)
    // Expanding along the row shares what the spacing leaves, (400 - 10) / 2 = 195 each, so the
    // children's own widths drop out. Stretching across replaces their heights with the panel's
    // 300.
    LayoutGroup expandedRow{.kind = K::Horizontal,
                            .padding = {},
                            .spacing = {10, 0},
                            .stretchAcross = true,
                            .expandAlong = true};
    // Right alignment works per child: 400 - 50 = 350 and 400 - 60 = 340. The second child's y is
    // 30 + 4 = 34.
    LayoutGroup column{
        .kind = K::Vertical, .padding = {}, .spacing = {0, 4}, .childAlignment = A::UpperRight};
    // A grid takes sizes from cellSize and ignores the children's own 1 x 1. With no column count
    // set it fits three, since 3 * 100 + 2 * 10 = 320 <= 380 while a fourth would need 430. The
    // fourth child wraps to y = 10 + 50 + 10 = 70.
    LayoutGroup grid{
        .kind = K::Grid, .padding = {10, 10, 10, 10}, .spacing = {10, 10}, .cellSize = {100, 50}};
    // Two columns are 210 wide, so the block starts at 10 + (380 - 210) / 2 = 95. The lone third
    // cell stays in the first column at 95; its row is not centred separately.
    LayoutGroup twoColumns = grid;
    twoColumns.columns = 2;
    twoColumns.childAlignment = A::UpperCenter;
    const Case cases[] = {
        {"row from the upper left",
         row,
         {{50, 30}, {60, 40}},
         {{10, 20, 50, 30}, {65, 20, 60, 40}}},
        {"row centred in the padded area",
         centredRow,
         {{50, 30}, {60, 40}},
         {{10 + (390 - 115) * 0.5f, 20 + 125, 50, 30},
          {10 + (390 - 115) * 0.5f + 55, 140, 60, 40}}},
        {"row sharing the width, stretched to the height",
         expandedRow,
         {{50, 30}, {60, 40}},
         {{0, 0, 195, 300}, {205, 0, 195, 300}}},
        {"column against the right edge",
         column,
         {{50, 30}, {60, 40}},
         {{350, 0, 50, 30}, {340, 34, 60, 40}}},
        // 380 wide inside the padding: three 100-wide cells with 10 gaps fit.
        {"grid fits as many columns as the width allows",
         grid,
         {{1, 1}, {1, 1}, {1, 1}, {1, 1}},
         {{10, 10, 100, 50}, {120, 10, 100, 50}, {230, 10, 100, 50}, {10, 70, 100, 50}}},
        {"grid with two columns, centred",
         twoColumns,
         {{1, 1}, {1, 1}, {1, 1}},
         {{10 + 85, 10, 100, 50}, {205, 10, 100, 50}, {95, 70, 100, 50}}},
    };
    for (const Case& c : cases) {
        std::vector<Rect> rects = Arrange(c.group, c.sizes);
        // Must abort on a mismatch, because the loop below indexes both vectors with the same
        // counter.
        ASSERT_EQ(rects.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < rects.size(); ++i) {
            ExpectRect(rects[i], c.expected[i], std::string(c.what) + " #" + std::to_string(i));
        }
    }
}

TEST(LayoutGroups, InactiveChildrenAndChildrenThatIgnoreLayoutTakeNoPlace) {
    Canvas canvas;
    Node* bar = canvas.CreateChild<Node>("Bar");
    bar->SetFixed({0, 0}, {0, 0}, {300, 50});
    bar->layout = LayoutGroup{};  // a row
    Node* first = bar->CreateChild<Node>("First");
    Node* hidden = bar->CreateChild<Node>("Hidden");
    Node* badge = bar->CreateChild<Node>("Badge");
    Node* last = bar->CreateChild<Node>("Last");
    for (Node* n : {first, hidden, badge, last}) {
        n->sizeDelta = {50, 50};
    }
    hidden->active = false;
    badge->ignoreLayout = true;
    // Replaces the 50 x 50 set in the loop. As a node outside the row it is placed by its anchor
    // at the bar's right edge: 300 - 20 = 280.
    badge->SetFixed({1, 0}, {0, 0}, {20, 20});
    badge->pivot = {1, 0};
    canvas.Layout();
    ExpectRect(first->WorldRect(), {0, 0, 50, 50}, "first");
    ExpectRect(last->WorldRect(), {50, 0, 50, 50}, "last follows first directly");
    ExpectRect(badge->WorldRect(), {280, 0, 20, 20}, "badge keeps its anchors");

    // Reactivation needs only another layout pass: first and hidden take 50 units each, which
    // pushes last to 100.
    hidden->active = true;
    canvas.Layout();
    ExpectRect(last->WorldRect(), {100, 0, 50, 50}, "an activated child takes its place again");
}

}  // namespace
