#include "engine/DiscSheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {

using engine::DiscSheet;

std::uint32_t Alpha(std::uint32_t texel) {
    return texel >> 24;
}

TEST(DiscSheet, EachDiscIsOpaqueInsideFadesAcrossItsRadiusAndIsClearWhereItsQuadsReach) {
    const DiscSheet sheet;
    const std::vector<std::uint32_t> pixels = sheet.Pixels();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(sheet.Width()) * sheet.Height());
    for (std::uint32_t texel : pixels) {
        // White everywhere, so that filtering a clear texel in never darkens a colour.
        ASSERT_EQ(texel & 0x00FFFFFFu, 0x00FFFFFFu);
    }
    ASSERT_EQ(sheet.Discs().size(), DiscSheet::kRadii.size());
    float right = 0.0f;
    for (const DiscSheet::Disc& disc : sheet.Discs()) {
        SCOPED_TRACE(disc.radius);
        // Side by side, never overlapping, inside the block.
        const float outward = disc.radius + DiscSheet::kMargin;
        EXPECT_GE(disc.centre.x - outward, right);
        right = disc.centre.x + outward;
        EXPECT_LE(right, static_cast<float>(sheet.Width()));
        EXPECT_LE(disc.centre.y + outward, static_cast<float>(sheet.Height()));
        // The cover along the row just below the centre: texel i's centre lies i + 0.5 out.
        const int row = static_cast<int>(disc.centre.y);
        auto alphaOut = [&](int i) {
            return Alpha(pixels[static_cast<std::size_t>(row) * sheet.Width() +
                                static_cast<std::size_t>(disc.centre.x) + i]);
        };
        const int radius = static_cast<int>(disc.radius);
        EXPECT_EQ(alphaOut(0), 255u);
        EXPECT_EQ(alphaOut(radius - 2), 255u);
        // The edge, half covered, falls between the texels either side of the radius: nearly
        // opaque the one in, clear the one out (a row half a texel off the centre row).
        EXPECT_NEAR(static_cast<double>(alphaOut(radius - 1)), 255.0, 25.0);
        EXPECT_EQ(alphaOut(radius), 0u);
        for (int i = radius + 1; i < radius + DiscSheet::kMargin; ++i) {
            EXPECT_EQ(alphaOut(i), 0u) << i;
        }
    }
    // The white square is opaque all over and lies clear of every disc's cell.
    const engine::ui::Vec2 white = sheet.WhiteCentre();
    const float half = DiscSheet::kWhiteSide * 0.5f;
    for (int y = static_cast<int>(white.y - half); y < static_cast<int>(white.y + half); ++y) {
        for (int x = static_cast<int>(white.x - half); x < static_cast<int>(white.x + half); ++x) {
            EXPECT_EQ(Alpha(pixels[static_cast<std::size_t>(y) * sheet.Width() + x]), 255u);
        }
    }
    for (const DiscSheet::Disc& disc : sheet.Discs()) {
        const float outward = disc.radius + DiscSheet::kMargin;
        const bool apart = white.x - half >= disc.centre.x + outward ||
                           white.x + half <= disc.centre.x - outward ||
                           white.y - half >= disc.centre.y + outward ||
                           white.y + half <= disc.centre.y - outward;
        EXPECT_TRUE(apart) << disc.radius;
    }
}

TEST(DiscSheet, ACurveIsDrawnFromTheSmallestDiscAtLeastAsBigOrStaysGeometry) {
    const DiscSheet sheet;
    struct Case {
        float radius;
        std::optional<float> disc;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0.0f, std::nullopt}, {0.9f, std::nullopt},  {1.0f, 2.0f},        {2.0f, 2.0f},
        {2.1f, 3.0f},         {11.5f, 16.0f},        {32.0f, 32.0f},      {63.9f, 64.0f},
        {64.0f, 64.0f},       {64.1f, std::nullopt}, {nan, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<DiscSheet::Disc> disc = sheet.For(c.radius);
        ASSERT_EQ(disc.has_value(), c.disc.has_value()) << c.radius;
        if (disc) {
            EXPECT_EQ(disc->radius, *c.disc) << c.radius;
        }
    }
}

}  // namespace
