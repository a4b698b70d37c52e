/*
 * Checks colour arithmetic on 8-bit channels and the gradient built from four corner colours.
 * Colours are written in hexadecimal as red, green, blue and alpha and compared exactly, so the
 * tests also pin down rounding. Gradient positions run from 0 to 1 across and down.
 */
#include <gtest/gtest.h>

#include "engine/Color.h"
#include "engine/ColorGradient.h"

namespace {

using engine::Color;

TEST(Color, MultiplyingByWhiteKeepsAColourAndByTransparentClearsIt) {
    const Color samples[] = {Color::FromHex(0x12345678), Color::FromHex(0xFF0080FF), Color::Black(),
                             Color::Transparent()};
    for (Color c : samples) {
        EXPECT_EQ(engine::Multiply(c, Color::White()), c);
        EXPECT_EQ(engine::Multiply(c, Color::Transparent()), Color::Transparent());
    }
    // 128 * 128 / 255 is 64.25, which rounds to 0x40; full alpha times full alpha stays 255.
    EXPECT_EQ(engine::Multiply(Color::FromHex(0x808080FF), Color::FromHex(0x808080FF)),
              Color::FromHex(0x404040FF));
}

TEST(Color, FadingAndBlendingClampTheirFactors) {
    Color c = Color::FromHex(0x204060FF);
    // 255 * 0.5 is 127.5, which must round up.
    EXPECT_EQ(c.Faded(0.5f).a, 128);
    EXPECT_EQ(c.Faded(2.0f).a, 255);
    EXPECT_EQ(c.Faded(-1.0f).a, 0);
    EXPECT_EQ(engine::Lerp(Color::Black(), Color::White(), 0.5f), Color::FromHex(0x808080FF));
    EXPECT_EQ(engine::Lerp(Color::Black(), Color::White(), 7.0f), Color::White());
    EXPECT_EQ(Color::FromFloats(1.0f, 0.0f, 0.5f, 2.0f), Color::FromHex(0xFF0080FF));
}

TEST(ColorGradient, CornersAndCentreOfAFourCornerGradient) {
    engine::ColorGradient g{Color::FromHex(0xFF0000FF), Color::FromHex(0x00FF00FF),
                            Color::FromHex(0x0000FFFF), Color::FromHex(0x000000FF)};
    EXPECT_EQ(g.At(0, 0), g.topLeft);
    EXPECT_EQ(g.At(1, 0), g.topRight);
    EXPECT_EQ(g.At(0, 1), g.bottomLeft);
    EXPECT_EQ(g.At(1, 1), g.bottomRight);
    // Red, green and blue are each 255 in a single corner: 255 / 4 is 63.75, rounded to 0x40.
    EXPECT_EQ(g.At(0.5f, 0.5f), Color::FromHex(0x404040FF));
    auto vertical = engine::ColorGradient::Vertical(Color::White(), Color::Black());
    EXPECT_EQ(vertical.At(0.9f, 0.0f), Color::White());
    EXPECT_EQ(vertical.At(0.1f, 1.0f), Color::Black());
}

}  // namespace
