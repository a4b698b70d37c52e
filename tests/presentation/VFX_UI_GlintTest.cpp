/*
 * Drives a glint over a button image by hand-fed time steps, with no scene or clock. Starting
 * shows the image at one anchor, each step moves and tints it, and reaching the other anchor hides
 * it. The gradient lookup is static and is tested apart from the animation.
 */
#include "presentation/VFX_UI_Glint.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"

namespace VorlApp {
namespace {

TEST(VFX_UI_Glint, SweepsAcrossInItsTimeColouredAlongTheGradientThenHides) {
    engine::ui::Node button("Button");
    auto* shine = button.CreateChild<engine::ui::Image>("Glint");
    VFX_UI_Glint glint;
    glint.speed = 2.0f;  // half a second
    glint.anchorFrom = 0.0f;
    glint.anchorTo = 1.0f;
    glint.gradient = {{0.0f, engine::Color::Black()}, {1.0f, engine::Color::White()}};
    glint.SetGlint(shine);
    EXPECT_FALSE(shine->active);

    glint.GlintStart();
    EXPECT_TRUE(shine->active);
    EXPECT_EQ(shine->anchorMin.x, 0.0f);
    // 0.25 s at speed 2 is progress 0.5, which gives anchor 0 + 0.5 * (1 - 0) = 0.5 and the colour
    // halfway between the keys.
    glint.Step(0.25f);
    EXPECT_NEAR(shine->anchorMin.x, 0.5f, 1e-5f);
    EXPECT_EQ(shine->anchorMin.y, 0.5f);
    EXPECT_EQ(shine->anchorMax, shine->anchorMin);
    EXPECT_EQ(shine->color, engine::Lerp(engine::Color::Black(), engine::Color::White(), 0.5f));
    // A second start while it runs is ignored: it goes on from where it is.
    glint.GlintStart();
    EXPECT_NEAR(shine->anchorMin.x, 0.5f, 1e-5f);
    // Now 0.55 s have run, or progress 1.1. The anchor must be held at 1.0 and not overshoot to
    // 1.1.
    glint.Step(0.3f);
    EXPECT_FALSE(glint.IsRunning());
    EXPECT_FALSE(shine->active);
    EXPECT_NEAR(shine->anchorMin.x, 1.0f, 1e-5f);
    // Then it can glint again.
    glint.GlintStart();
    EXPECT_TRUE(glint.IsRunning());
}

TEST(VFX_UI_Glint, TheGradientIsReadBetweenItsKeysAndHeldBeyondThem) {
    const engine::Color red = engine::Color::FromHex(0xFF0000FF);
    const engine::Color blue = engine::Color::FromHex(0x0000FFFF);
    const std::vector<VFX_UI_Glint::GradientKey> keys = {{0.25f, red}, {0.75f, blue}};
    EXPECT_EQ(VFX_UI_Glint::Evaluate(keys, 0.0f), red);
    // Halfway between the keys, not along the whole range: (0.5 - 0.25) / (0.75 - 0.25) = 0.5.
    EXPECT_EQ(VFX_UI_Glint::Evaluate(keys, 0.5f), engine::Lerp(red, blue, 0.5f));
    EXPECT_EQ(VFX_UI_Glint::Evaluate(keys, 0.9f), blue);
    // Without keys there is nothing to interpolate, and the result is white.
    EXPECT_EQ(VFX_UI_Glint::Evaluate({}, 0.5f), engine::Color::White());
}

TEST(VFX_UI_Glint, NoImageOrNoSpeedMeansNoGlint) {
    VFX_UI_Glint none;
    none.GlintStart();
    EXPECT_FALSE(none.IsRunning());
    engine::ui::Node button("Button");
    VFX_UI_Glint still;
    // At speed 0 a sweep would not get anywhere, so the start is refused even though an image is
    // set.
    still.speed = 0.0f;
    still.SetGlint(button.CreateChild<engine::ui::Image>("Glint"));
    still.GlintStart();
    EXPECT_FALSE(still.IsRunning());
}

}  // namespace
}  // namespace VorlApp
