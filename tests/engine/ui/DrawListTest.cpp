/*
 * Checks what a DrawList records as calls are made on it. Clip and layer are state of the list,
 * set before a shape is added and stored with its command, so the order of calls decides the
 * outcome. Text gets its final font size at the time it is added, with the help of a measurer
 * whose fixed advances make the expected sizes easy to work out. The last test samples points to
 * check a crescent assembled from circles.
 */
#include <gtest/gtest.h>

#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/ui/TextMeasurer.h"

namespace {

using engine::DrawKind;
using engine::DrawList;
using engine::FixedAdvanceTextMeasurer;
using engine::FontWeight;
using engine::ui::Rect;

TEST(DrawList, EachCommandCarriesTheClipInForceWhenItWasAdded) {
    DrawList list;
    list.FillRect({0, 0, 10, 10}, engine::Color::White());
    list.PushClip({0, 0, 100, 100});
    list.PushClip({50, 50, 100, 100});  // intersected with the outer clip
    list.FillEllipse({60, 60, 10, 10}, engine::Color::White());
    list.PopClip();
    list.Line({0, 0}, {10, 10}, engine::Color::White());
    list.PopClip();
    list.Sprite("icon", {0, 0, 5, 5});
    const auto& c = list.Commands();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_FALSE(c[0].clipped);
    EXPECT_TRUE(c[1].clipped);
    // 0 to 100 and 50 to 150 meet in 50 to 100, hence a width and height of 50. Popping the inner
    // clip brings the outer one back whole for the line that follows.
    EXPECT_EQ(c[1].clip, (Rect{50, 50, 50, 50}));
    EXPECT_EQ(c[2].clip, (Rect{0, 0, 100, 100}));
    EXPECT_FALSE(c[3].clipped);
    EXPECT_EQ(list.ClipDepth(), 0);
}

TEST(DrawList, CommandsInsideAnEmptyClipAreDropped) {
    DrawList list;
    list.PushClip({0, 0, 10, 10});
    list.PushClip({20, 20, 10, 10});
    // The two clips have no point in common, so even a rectangle that covers them both leaves no
    // command behind.
    list.FillRect({0, 0, 50, 50}, engine::Color::White());
    EXPECT_TRUE(list.Commands().empty());
}

TEST(DrawList, APopWithoutPushIsRefusedWithAWarning) {
    engine::LogCapture log;
    DrawList list;
    list.PushClip({0, 0, 10, 10});
    list.PopClip();
    // This pop has no push to match. It must leave the depth at 0, not take it below.
    list.PopClip();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "DrawList::PopClip > no clip rectangle to pop."));
    EXPECT_EQ(list.ClipDepth(), 0);
}

// Layers are drawn from low to high, negative ones included. "ui-a" and "ui-b" share layer 5 and
// must keep the order they were added in, although other layers were filled in between.
TEST(DrawList, SortedOrderIsByLayerThenByInsertion) {
    DrawList list;
    list.SetLayer(5);
    list.Sprite("ui-a", {});
    list.SetLayer(-10);
    list.Sprite("battle", {});
    list.SetLayer(5);
    list.Sprite("ui-b", {});
    list.SetLayer(0);
    list.Sprite("grid", {});
    std::vector<std::string> names;
    for (const engine::DrawCommand* c : list.Sorted()) {
        names.push_back(c->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"battle", "grid", "ui-a", "ui-b"}));
    list.Clear();
    EXPECT_TRUE(list.Commands().empty());
    EXPECT_EQ(list.Layer(), 0);
}

TEST(DrawList, PolygonsNeedThreePoints) {
    DrawList list;
    list.FillPolygon({{0, 0}, {10, 0}}, engine::Color::White());
    list.FillPolygon({{0, 0}, {10, 0}, {0, 10}}, engine::Color::White());
    ASSERT_EQ(list.Commands().size(), 1u);
    // The command's rectangle is the bounding box of the polygon's points. The two-point polygon
    // before it leaves no command.
    EXPECT_EQ(list.Commands()[0].rect, (Rect{0, 0, 10, 10}));
}

// The fixed-advance measurer: 0.5 of the size per code point (bold 0.625),
// 1.0 per line.
TEST(TextAutoSize, TheLargestWholeSizeThatFitsIsChosenWithinTheRange) {
    FixedAdvanceTextMeasurer measurer(0.5f, 1.0f, 1.25f);
    struct Case {
        const char* what;
        const char* text;
        Rect box;
        float minSize, maxSize;
        FontWeight weight;
        float expected;
    };
    // Four regular characters are 4 * 0.5 = 2 sizes wide, so a box 100 wide allows 50. Three are
    // 1.5 sizes wide: 100 / 1.5 is 66.7, cut to 66. Two lines in a height of 60 allow 30. Bold
    // takes 4 * 0.625 = 2.5 sizes, and 125 / 2.5 is 50. Eight characters in a width of 20 would
    // need size 5, so the minimum of 12 wins. The UTF-8 text has four bytes but two code points;
    // counting bytes would give 25.
    const Case cases[] = {
        {"fits at the maximum", "ABCD", {0, 0, 200, 100}, 10, 40, FontWeight::Regular, 40},
        {"width limits", "ABCD", {0, 0, 100, 100}, 10, 72, FontWeight::Regular, 50},
        {"height limits", "AB", {0, 0, 500, 30}, 10, 72, FontWeight::Regular, 30},
        {"a fraction rounds down", "ABC", {0, 0, 100, 100}, 10, 72, FontWeight::Regular, 66},
        {"two lines: widest line and both heights",
         "AB\nABCD",
         {0, 0, 400, 60},
         10,
         72,
         FontWeight::Regular,
         30},
        {"bold is wider", "ABCD", {0, 0, 125, 100}, 10, 72, FontWeight::Bold, 50},
        {"too small a box keeps the minimum",
         "ABCDEFGH",
         {0, 0, 20, 20},
         12,
         40,
         FontWeight::Regular,
         12},
        {"a reversed range is swapped", "ABCD", {0, 0, 100, 100}, 72, 10, FontWeight::Regular, 50},
        {"UTF-8 counts code points",
         "\xc3\xa9\xc3\xa9",
         {0, 0, 50, 100},
         10,
         72,
         FontWeight::Regular,
         50},
    };
    for (const Case& c : cases) {
        engine::TextStyle style;
        style.autoSize = true;
        style.minSize = c.minSize;
        style.maxSize = c.maxSize;
        style.weight = c.weight;
        DrawList list;
        // The measurer has to be set before Text, which picks the size while adding the command.
        // It is passed by address and declared outside the loop, so it outlives each list.
        list.SetTextMeasurer(&measurer);
        list.Text(c.text, c.box, style);
        ASSERT_EQ(list.Commands().size(), 1u);
        EXPECT_FLOAT_EQ(list.Commands()[0].fontSize, c.expected) << c.what;
    }
}

// No measurer is set here: a fixed size needs no measuring, and the 10 x 10 box does not shrink
// it.
TEST(TextAutoSize, WithoutAutoSizeTheStyleSizeIsKeptEvenWhenItOverflows) {
    DrawList list;
    engine::TextStyle style;
    style.fontSize = 90;
    list.Text("Overflowing", {0, 0, 10, 10}, style);
    EXPECT_FLOAT_EQ(list.Commands()[0].fontSize, 90);
    EXPECT_EQ(list.Commands()[0].kind, DrawKind::Text);
}

TEST(TextMeasurer, EmptyTextIsOneLineHighAndHasNoWidth) {
    FixedAdvanceTextMeasurer measurer(0.5f, 1.25f);
    engine::ui::Vec2 size = measurer.Measure("", 20, FontWeight::Regular);
    EXPECT_FLOAT_EQ(size.x, 0);
    // The height of the single line is 20 * 1.25.
    EXPECT_FLOAT_EQ(size.y, 25);
}

}  // namespace

namespace {

using engine::ui::Vec2;

// Whether any circle of the list covers `p` by more than `margin` pixels.
bool CircleCovers(const DrawList& list, Vec2 p, float margin) {
    for (const engine::DrawCommand& c : list.Commands()) {
        const Vec2 centre = c.rect.Center();
        // Half the width serves as the radius, so the ellipses must be circles. A positive margin
        // shrinks each circle before the test.
        if ((p - centre).Length() < c.rect.width * 0.5f - margin) {
            return true;
        }
    }
    return false;
}

TEST(DrawList, ACrescentCoversTheLitPartOfItsDiscAndNothingOfItsBite) {
    struct Case {
        const char* what;
        float radius;
        Vec2 bite;
        float biteRadius;
    };
    // The first two bites reach past the disc's edge and leave it open on one side. The third
    // stays inside, as 12 + 14 = 26 is less than 30, so a band 4 pixels wide remains beyond it and
    // must be covered too.
    const Case cases[] = {
        {"the night moon", 24.0f, {8.4f, -4.8f}, 19.2f},
        {"a thin sliver", 40.0f, {10.0f, 0.0f}, 36.0f},
        {"a fat one", 30.0f, {0.0f, 12.0f}, 14.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        list.FillCrescent({0.0f, 0.0f}, c.radius, c.bite, c.biteRadius, engine::Color::White());
        ASSERT_FALSE(list.Commands().empty());
        EXPECT_LE(list.Commands().size(), 97u);
        // CircleCovers reads each command as a circle, so another kind of shape would make the
        // point checks below meaningless.
        for (const engine::DrawCommand& command : list.Commands()) {
            EXPECT_EQ(command.kind, DrawKind::FillEllipse);
        }
        // Every point more than a pixel inside the crescent is covered, none more than a
        // pixel into the bite or outside the disc is.
        for (float y = -c.radius; y <= c.radius; y += 0.5f) {
            for (float x = -c.radius; x <= c.radius; x += 0.5f) {
                const Vec2 p{x, y};
                // Signed distances to the two edges: inDisc is positive inside the disc, outOfBite
                // positive outside the bite. For the night moon, (-20, 0) gives 4 and about 9.6,
                // so it must be covered; (10, 0) gives 14 and about -14.1, so it must not.
                const float inDisc = c.radius - p.Length();
                const float outOfBite = (p - c.bite).Length() - c.biteRadius;
                // Points within a pixel of an edge that fit neither branch are not judged, since a
                // row of circles only approximates the outline.
                if (inDisc > 1.0f && outOfBite > 1.0f) {
                    EXPECT_TRUE(CircleCovers(list, p, 0.0f)) << x << "," << y;
                } else if (inDisc < -1.0f || outOfBite < -1.0f) {
                    EXPECT_FALSE(CircleCovers(list, p, 0.0f)) << x << "," << y;
                }
            }
        }
    }
    // A bite that does not hold the centre, or covers the whole disc, draws nothing.
    DrawList list;
    list.FillCrescent({0.0f, 0.0f}, 10.0f, {30.0f, 0.0f}, 5.0f, engine::Color::White());
    list.FillCrescent({0.0f, 0.0f}, 10.0f, {1.0f, 0.0f}, 20.0f, engine::Color::White());
    // A bite centred on the disc would leave an even ring with no thicker side, and it draws
    // nothing either.
    list.FillCrescent({0.0f, 0.0f}, 10.0f, {0.0f, 0.0f}, 5.0f, engine::Color::White());
    EXPECT_TRUE(list.Commands().empty());
}

}  // namespace
