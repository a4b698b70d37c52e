/*
 * Draws small canvases into a DrawList and inspects the recorded commands, so no real rendering is
 * needed. The card tests check order, pixel conversion, clipping, alpha and layer; later tests
 * cover partly filled images, button tints and text sizes. Draw takes the current field values of
 * the nodes, and no test calls Layout first, so drawing has to bring the rectangles up to date
 * itself. A DrawList keeps its commands until it is cleared, which matters wherever a test draws
 * more than once.
 */
#include <gtest/gtest.h>

#include "engine/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::DrawCommand;
using engine::DrawKind;
using engine::DrawList;
using engine::ui::Button;
using engine::ui::Canvas;
using engine::ui::FilledImage;
using engine::ui::Image;
using engine::ui::Rect;

// The last byte is alpha, so all three colours are opaque. The alpha expectations below start from
// 255 for that reason.
const Color kRed = Color::FromHex(0xFF0000FF);
const Color kGreen = Color::FromHex(0x00FF00FF);
const Color kBlue = Color::FromHex(0x0000FFFF);

// A card with a frame, a clipped content area and a level label, drawn on a
// window twice the reference size (two pixels per canvas unit).
struct CardDrawing : ::testing::Test {
    Canvas canvas;
    DrawList list;
    Image* card = nullptr;
    Image* content = nullptr;
    Image* overflow = nullptr;
    engine::ui::Text* level = nullptr;

    void SetUp() override {
        canvas.SetScreenSize({1080, 1920});
        canvas.sortOrder = 7;
        card = canvas.CreateChild<Image>("Card", kRed);
        card->SetFixed({0, 0}, {10, 20}, {100, 150});
        card->cornerRadius = 12;
        card->outlineThickness = 2;
        content = card->CreateChild<Image>("Content", kGreen);
        content->SetStretch(5, 5, 5, 5);
        content->clipChildren = true;
        overflow = content->CreateChild<Image>("Overflow", kBlue);
        overflow->shape = engine::ui::ImageShape::Ellipse;
        // Starts 20 units above and to the left of the content area, so part of the ellipse lies
        // outside and there is something to clip.
        overflow->SetFixed({0, 0}, {-20, -20}, {60, 60});
        level = card->CreateChild<engine::ui::Text>("Level", "7");
        level->SetFixed({0.5f, 1.0f}, {0, 0}, {40, 30});
        level->style.fontSize = 20;
    }

    // Returns a reference into the shared list. Another call clears and refills it, so anything
    // needed from an earlier result has to be read before drawing again.
    const std::vector<DrawCommand>& Draw() {
        list.Clear();
        canvas.Draw(list);
        return list.Commands();
    }
};

TEST_F(CardDrawing, ParentsDrawBeforeChildrenInPixelsWithTheCanvasLayer) {
    const auto& c = Draw();
    // The five commands are the card's fill, its outline, the content, the overflow and the level
    // text. The assertion is fatal because the lines below index the list.
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].kind, DrawKind::FillRect);
    // Canvas units times two: (10, 20) 100 x 150 becomes (20, 40) 200 x 300, and the corner radius
    // 12 becomes 24.
    EXPECT_EQ(c[0].rect, (Rect{20, 40, 200, 300}));
    EXPECT_FLOAT_EQ(c[0].cornerRadius, 24);
    EXPECT_EQ(c[0].color, kRed);
    EXPECT_EQ(c[1].kind, DrawKind::OutlineRect);
    EXPECT_FLOAT_EQ(c[1].thickness, 4);
    // The 4 pixel stroke is centred on its rectangle, so that rectangle moves in by half the
    // thickness: 20 + 2 = 22 and 200 - 4 = 196. The radius shrinks by the same 2, from 24 to 22.
    EXPECT_EQ(c[1].rect, (Rect{22, 42, 196, 296})) << "the outline stays inside the card";
    EXPECT_FLOAT_EQ(c[1].cornerRadius, 22);
    EXPECT_EQ(c[2].kind, DrawKind::FillRect);
    // An inset of 5 units on each side leaves (15, 25) 90 x 140 units, doubled for pixels. The
    // overflow's clip below is this same rectangle.
    EXPECT_EQ(c[2].rect, (Rect{30, 50, 180, 280}));
    EXPECT_FALSE(c[2].clipped) << "a clipping node clips its children, not itself";
    EXPECT_EQ(c[3].kind, DrawKind::FillEllipse);
    EXPECT_TRUE(c[3].clipped);
    EXPECT_EQ(c[3].clip, (Rect{30, 50, 180, 280}));
    EXPECT_EQ(c[4].kind, DrawKind::Text);
    // The label comes after the clipped subtree and is no child of the content, so the clip must
    // have been removed again by then.
    EXPECT_FALSE(c[4].clipped);
    EXPECT_EQ(c[4].text, "7");
    EXPECT_FLOAT_EQ(c[4].fontSize, 40);
    for (const DrawCommand& command : c) {
        EXPECT_EQ(command.layer, 7);
    }
}

TEST_F(CardDrawing, AlphaMultipliesDownTheTreeAndInactiveOrInvisibleNodesDrawNothing) {
    card->alpha = 0.5f;
    content->alpha = 0.5f;
    const auto& c = Draw();
    ASSERT_EQ(c.size(), 5u);
    // 0.5 * 255 = 127.5 is rounded up to 128. The content multiplies its own 0.5 on top, 0.25 *
    // 255 = 63.75, giving 64, and its child inherits that.
    EXPECT_EQ(c[0].color.a, 128);
    EXPECT_EQ(c[2].color.a, 64);
    EXPECT_EQ(c[3].color.a, 64);

    // Takes the overflow away with it, leaving the card's fill and outline and the text.
    content->active = false;
    EXPECT_EQ(Draw().size(), 3u);
    // Zero alpha on the card hides the level text too, although the text's own alpha was not
    // changed.
    card->alpha = 0.0f;
    EXPECT_TRUE(Draw().empty());
}

TEST_F(CardDrawing, SiblingOrderIsDrawingOrder) {
    // A node's own commands come before those of its children, so the card keeps indices 0 and 1
    // and the text moves to 2, ahead of the content.
    level->SetAsFirstSibling();
    const auto& c = Draw();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[2].kind, DrawKind::Text);
    EXPECT_EQ(c[3].color, kGreen);
}

TEST(FilledImageDrawing, LinearFillsClipTheShapeFromTheirOrigin) {
    struct Case {
        FilledImage::Method method;
        FilledImage::Origin origin;
        float amount;
        Rect clip;  // image at (0, 0) 200 x 100
    };
    using M = FilledImage::Method;
    using O = FilledImage::Origin;
    // A quarter of 200 is 50, placed at x = 0 from the start or at 200 - 50 = 150 from the end.
    // Vertically the start is the bottom edge, so a quarter of 100 sits at y = 100 - 25 = 75.
    const Case cases[] = {
        {M::Horizontal, O::Start, 0.25f, {0, 0, 50, 100}},
        {M::Horizontal, O::End, 0.25f, {150, 0, 50, 100}},
        {M::Vertical, O::Start, 0.25f, {0, 75, 200, 25}},  // bars fill upward
        {M::Vertical, O::End, 0.25f, {0, 0, 200, 25}},
        {M::Horizontal, O::Start, 1.7f, {}},  // clamped: full, no clip
    };
    for (const Case& c : cases) {
        Canvas canvas;
        auto* bar = canvas.CreateChild<FilledImage>("Bar");
        bar->SetFixed({0, 0}, {0, 0}, {200, 100});
        bar->cornerRadius = 10;
        bar->method = c.method;
        bar->origin = c.origin;
        bar->fillAmount = c.amount;
        DrawList list;
        canvas.Draw(list);
        ASSERT_EQ(list.Commands().size(), 1u);
        const DrawCommand& cmd = list.Commands()[0];
        // Shortening the rectangle itself would round the cut edge as well; with a clip the
        // corners stay those of the full bar.
        EXPECT_EQ(cmd.rect, (Rect{0, 0, 200, 100})) << "the whole rounded shape, cut by the clip";
        // An amount of 1 or more needs no clip at all, which is what the clamped 1.7 case checks.
        EXPECT_EQ(cmd.clipped, c.amount < 1.0f);
        if (cmd.clipped) {
            EXPECT_EQ(cmd.clip, c.clip) << static_cast<int>(c.method) << " " << c.amount;
        }
        // Each clip pushed while drawing has to be popped again, or later nodes would be cut by
        // it.
        EXPECT_EQ(list.ClipDepth(), 0);
    }
}

TEST(FilledImageDrawing, EmptyFillsDrawNothingAndRadialFillsDrawAPie) {
    Canvas canvas;
    auto* meter = canvas.CreateChild<FilledImage>("Meter");
    meter->SetFixed({0, 0}, {0, 0}, {100, 100});
    meter->method = FilledImage::Method::Radial;
    // Zero must give no command at all, not an empty polygon. The list is not cleared afterwards,
    // so the single command counted below comes from the second draw alone.
    meter->fillAmount = 0.0f;
    DrawList list;
    canvas.Draw(list);
    EXPECT_TRUE(list.Commands().empty());

    meter->fillAmount = 0.25f;  // clockwise from the top: the upper-right quarter
    canvas.Draw(list);
    ASSERT_EQ(list.Commands().size(), 1u);
    const DrawCommand& pie = list.Commands()[0];
    EXPECT_EQ(pie.kind, DrawKind::Polygon);
    // The points start at the centre, go on to the top middle (50, 0) and end at the right middle
    // (100, 50), which is a quarter turn clockwise.
    EXPECT_EQ(pie.points.front(), (engine::ui::Vec2{50, 50}));
    EXPECT_NEAR(pie.points[1].x, 50, 1e-3);
    EXPECT_NEAR(pie.points[1].y, 0, 1e-3);
    EXPECT_NEAR(pie.points.back().x, 100, 1e-3);
    EXPECT_NEAR(pie.points.back().y, 50, 1e-3);
    bool reachesCorner = false;
    for (auto p : pie.points) {
        // Together these bounds keep each point in the upper-right quarter of the 100 x 100 image.
        EXPECT_GE(p.x, 50 - 1e-3);
        EXPECT_LE(p.y, 50 + 1e-3);
        // The outline follows the square and not a circle, so the corner (100, 0) has to be among
        // the points, within a small tolerance.
        reachesCorner = reachesCorner || (std::abs(p.x - 100) < 1e-3 && std::abs(p.y) < 1e-3);
    }
    EXPECT_TRUE(reachesCorner) << "a square meter's pie follows its corner";
}

TEST(ButtonDrawing, TheTintFollowsHoverPressAndInteractable) {
    Canvas canvas;
    engine::ui::EventSystem events;
    events.AddCanvas(&canvas);
    auto* button = canvas.CreateChild<Button>("Play", Color::FromHex(0x80FF80FF));
    button->SetFixed({0, 0}, {0, 0}, {100, 50});
    button->hoverTint = Color::FromHex(0xFFFFFF80);
    button->pressedTint = Color::FromHex(0x000000FF);
    button->disabledTint = Color::Transparent();
    // Uses a new list on each call, so index 0 is the button as it looks now. A button that draws
    // nothing counts as transparent, so the disabled check holds whether or not a command is
    // recorded.
    auto colour = [&] {
        DrawList list;
        canvas.Draw(list);
        return list.Commands().empty() ? Color::Transparent() : list.Commands()[0].color;
    };
    EXPECT_EQ(colour(), Color::FromHex(0x80FF80FF));
    events.PointerMove(0, {10, 10});
    // The tint is multiplied into the button's colour channel by channel: the white part leaves
    // 80FF80 as it is, and alpha FF becomes 80.
    EXPECT_EQ(colour(), Color::FromHex(0x80FF8080));
    events.PointerDown(0, {10, 10});
    EXPECT_EQ(colour(), Color::FromHex(0x000000FF));
    // A held button shows its normal tint while the pointer is elsewhere, neither the pressed nor
    // the hover one.
    events.PointerMove(0, {300, 300});  // held, but off the button
    EXPECT_EQ(colour(), Color::FromHex(0x80FF80FF));
    events.PointerUp(0, {300, 300});
    button->interactable = false;
    EXPECT_EQ(colour().a, 0);
}

TEST(ButtonDrawing, ATintTargetElsewhereTakesTheTintAndClonesTintTheirOwnCopy) {
    Canvas canvas;
    auto* slot = canvas.CreateChild<engine::ui::Node>("Slot");
    slot->SetFixed({0, 0}, {0, 0}, {100, 100});
    auto* button = slot->CreateChild<Button>("Hit", Color::Transparent());
    button->SetStretch();
    auto* face = slot->CreateChild<Image>("Face", Color::White());
    face->SetStretch();
    // The face is drawn above the button and covers it, so it must let the pointer through for the
    // button to be hit.
    face->raycastTarget = false;
    button->SetTarget(face);
    button->interactable = false;
    DrawList list;
    // The tint is checked after a draw, since drawing is what brings it up to date with the
    // button's state.
    canvas.Draw(list);
    EXPECT_EQ(face->tint, button->disabledTint);

    auto copy = slot->Clone();
    auto* copiedButton = static_cast<Button*>(copy->Find("Hit"));
    // The copied button points at the face inside its own copy. Keeping the old pointer would make
    // the clone tint the original's face.
    EXPECT_EQ(copiedButton->Target(), copy->Find("Face"));
    face->Destroy();
    // The button does not own its target, so it has to notice that the face is gone instead of
    // keeping a dangling pointer.
    EXPECT_EQ(button->Target(), nullptr);
    canvas.Draw(list);  // falls back to tinting itself
    EXPECT_EQ(button->tint, button->disabledTint);
}

}  // namespace

namespace {

TEST(TextDrawing, AutoSizeRangesAreCanvasUnitsFittedInPixels) {
    // Each character is half the font size wide and a line is as high as the font size, so fits
    // can be worked out by hand. It is declared outside the loop because each list holds a pointer
    // to it.
    engine::FixedAdvanceTextMeasurer measurer(0.5f, 1.0f);
    struct Case {
        float screenWidth;
        const char* text;
        float expected;  // pixels
    };
    // A 100 x 40 unit box; sizes 10 to 30 units.
    const Case cases[] = {
        {540, "AB", 30},        // fits at the maximum
        {1080, "AB", 60},       // the same, at two pixels per unit
        {540, "ABCDEFGH", 25},  // 8 * 0.5 * s <= 100
        {1080, "ABCDEFGH", 50},
        {540, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 10},  // overflows at the minimum
    };
    // Eight characters at size s are 4 * s wide, so a 100 pixel box allows 25. At scale 2 the box
    // is 200 pixels wide and the range 20 to 60, which gives 50. The 26 letters would need a size
    // of about 7.7, below the minimum, so they stay at 10 and overflow.
    for (const Case& c : cases) {
        engine::ui::Canvas canvas;
        canvas.SetScreenSize({c.screenWidth, c.screenWidth * 960.0f / 540.0f});
        auto* label = canvas.CreateChild<engine::ui::Text>("Label", c.text);
        label->SetFixed({0, 0}, {0, 0}, {100, 40});
        label->style.autoSize = true;
        label->style.minSize = 10;
        label->style.maxSize = 30;
        DrawList list;
        list.SetTextMeasurer(&measurer);
        canvas.Draw(list);
        ASSERT_EQ(list.Commands().size(), 1u);
        float scale = c.screenWidth / 540.0f;
        EXPECT_FLOAT_EQ(list.Commands()[0].fontSize, c.expected == 10 ? 10 * scale : c.expected)
            << c.text << " at " << c.screenWidth;
    }
}

TEST(TextDrawing, EmptyTextsDrawNothingAndAlphaFadesTheTextColour) {
    engine::ui::Canvas canvas;
    // Created without a text, which leaves it empty; it must record no command, so the count after
    // the second draw is exactly one.
    auto* label = canvas.CreateChild<engine::ui::Text>("Label");
    DrawList list;
    canvas.Draw(list);
    EXPECT_TRUE(list.Commands().empty());
    label->text = "Hi";
    // The alpha applies to the text's own colour as it does for images: 0.5 * 255 rounds to 128.
    label->alpha = 0.5f;
    canvas.Draw(list);
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_EQ(list.Commands()[0].color.a, 128);
}

}  // namespace
