#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/RenderTarget.h"

namespace {

using engine::DrawList;
using engine::RenderTarget;
using engine::ui::Rect;

// A layer drawn into a render target carries the target, its scale and the area it is shown
// over on every command, clip and layer kept; what comes after is drawn straight on again.
TEST(DrawListRenderTarget, CommandsInsideASectionCarryTheTargetItsScaleAndArea) {
    DrawList list;
    list.SetLayer(3);
    list.FillRect({0, 0, 10, 10}, engine::Color::White());
    const RenderTarget low{"UnitRenderT_Low", 0.5f};
    list.PushClip({0, 0, 540, 420});
    list.PushRenderTarget(low, {0, 0, 540, 420});
    list.FillEllipse({60, 60, 10, 10}, engine::Color::White());
    list.Text("20", {10, 10, 40, 20}, {});
    list.PopRenderTarget();
    list.PopClip();
    list.Line({0, 0}, {10, 10}, engine::Color::White());
    const auto& c = list.Commands();
    ASSERT_EQ(c.size(), 4u);
    for (size_t i : {size_t{0}, size_t{3}}) {
        EXPECT_TRUE(c[i].renderTarget.empty()) << i;
        EXPECT_EQ(c[i].renderScale, 1.0f) << i;
    }
    for (size_t i : {size_t{1}, size_t{2}}) {
        EXPECT_EQ(c[i].renderTarget, "UnitRenderT_Low") << i;
        EXPECT_EQ(c[i].renderScale, 0.5f) << i;
        EXPECT_EQ(c[i].renderArea, (Rect{0, 0, 540, 420})) << i;
        EXPECT_EQ(c[i].layer, 3) << i;
        EXPECT_TRUE(c[i].clipped) << i;
    }
}

TEST(DrawListRenderTarget, ScalesNoDisplayCanUseAreBroughtIntoRange) {
    struct Case {
        float asked;
        float drawn;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case c : {Case{0.75f, 0.75f}, Case{1.0f, 1.0f}, Case{2.0f, 1.0f}, Case{0.0f, 0.05f},
                         Case{-1.0f, 0.05f}, Case{nan, 1.0f}, Case{inf, 1.0f}}) {
        DrawList list;
        list.PushRenderTarget({"T", c.asked}, {0, 0, 100, 100});
        list.FillRect({0, 0, 1, 1}, engine::Color::White());
        list.PopRenderTarget();
        ASSERT_EQ(list.Commands().size(), 1u);
        EXPECT_EQ(list.Commands()[0].renderScale, c.drawn) << c.asked;
    }
}

// Targets do not nest: an inner one is refused with a warning, its commands go to the outer
// target, and its pop closes only itself.
TEST(DrawListRenderTarget, AnInnerTargetIsRefusedAndAStrayPopWarns) {
    engine::LogCapture log;
    DrawList list;
    list.PushRenderTarget({"Outer", 0.5f}, {0, 0, 100, 100});
    list.PushRenderTarget({"Inner", 0.25f}, {10, 10, 20, 20});
    list.FillRect({0, 0, 1, 1}, engine::Color::White());
    list.PopRenderTarget();
    list.FillRect({0, 0, 1, 1}, engine::Color::White());
    list.PopRenderTarget();
    list.PopRenderTarget();
    list.FillRect({0, 0, 1, 1}, engine::Color::White());
    const auto& c = list.Commands();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].renderTarget, "Outer");
    EXPECT_EQ(c[1].renderTarget, "Outer");
    EXPECT_TRUE(c[2].renderTarget.empty());
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Warning,
        "DrawList::PushRenderTarget > render targets do not nest; 'Inner' is drawn into 'Outer'."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "DrawList::PopRenderTarget > no render target to pop."));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

// What both backends draw into a target's texture: the command moved to the target's corner
// and every length scaled, so a half-scale target gets the same shape at half the texels.
TEST(DrawListRenderTarget, ACommandInTargetSpaceIsMovedAndScaledWithItsStrokeAndText) {
    DrawList list;
    list.PushRenderTarget({"Battle", 0.5f}, {100, 40, 200, 100});
    list.OutlineRect({120, 60, 40, 20}, engine::Color::White(), 4.0f, 6.0f);
    list.Line({100, 40}, {300, 140}, engine::Color::White(), 2.0f);
    list.PopRenderTarget();
    list.FillRect({0, 0, 1, 1}, engine::Color::White());
    const auto& c = list.Commands();
    ASSERT_EQ(c.size(), 3u);
    const engine::DrawCommand t = engine::IntoTarget(c[0], {100, 40, 200, 100}, 0.5f);
    EXPECT_EQ(t.rect, (Rect{10, 10, 20, 10}));
    EXPECT_FLOAT_EQ(t.thickness, 2.0f);
    EXPECT_FLOAT_EQ(t.cornerRadius, 3.0f);
    const engine::DrawCommand line = engine::IntoTarget(c[1], {100, 40, 200, 100}, 0.5f);
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_FLOAT_EQ(line.points[0].x, 0.0f);
    EXPECT_FLOAT_EQ(line.points[1].x, 100.0f);
    EXPECT_FLOAT_EQ(line.points[1].y, 50.0f);
    EXPECT_TRUE(engine::SameTarget(c[0], c[1]));
    EXPECT_FALSE(engine::SameTarget(c[1], c[2]));
}

}  // namespace
