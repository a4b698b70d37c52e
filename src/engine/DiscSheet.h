#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/ui/Geometry.h"

namespace engine {

// Discs with a soft edge at a few radii, side by side in one block of texels that a renderer
// puts into its atlas. An ellipse or a rounded corner drawn from the disc nearest its size is a
// handful of textured quads, where drawn as geometry it is a fan of chords with a strip of soft
// edge round it: a busy screen then hands a software driver a fraction of the triangles.
//
// Every texel is white; its alpha is the disc's cover, fading from opaque to clear over the one
// texel across the radius (the soft edge the geometry draws is as wide), so a disc shown at its
// own size looks like the shape drawn as geometry and one shown smaller keeps a sharp edge.
class DiscSheet {
public:
    // The radii, in texels, each about 1.4 times the one before.
    static constexpr std::array<int, 11> kRadii = {2, 3, 4, 6, 8, 11, 16, 23, 32, 45, 64};
    // Clear texels each disc keeps round its edge, so that filtered sampling at its quads' outer
    // ends reads nothing but clear texels of its own.
    static constexpr int kMargin = 2;
    // How far out from the radius (in texels) a disc's quads reach: the whole fade, and one
    // clear texel for the filter.
    static constexpr float kReach = 1.5f;

    struct Disc {
        // The centre, on a texel corner, and the radius, in texels of the block.
        ui::Vec2 centre;
        float radius = 0.0f;
    };

    DiscSheet();

    // The block also holds a white square, under the smallest disc: untextured shapes drawn in
    // the same call as the discs use its middle.
    static constexpr int kWhiteSide = 4;
    ui::Vec2 WhiteCentre() const { return _white; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<Disc>& Discs() const { return _discs; }

    // The block's texels row by row, as 0xAARRGGBB (white with the cover as alpha).
    std::vector<std::uint32_t> Pixels() const;

    // The disc to draw a curve of `radius` pixels from: the smallest at least as big, so shown
    // at no more than its own size (and at no less than 0.7 of it but for the smallest disc);
    // none for a curve smaller than half the smallest disc or bigger than the biggest (those
    // stay geometry).
    std::optional<Disc> For(float radius) const;

private:
    std::vector<Disc> _discs;
    ui::Vec2 _white;
    int _width = 0;
    int _height = 0;
};

}  // namespace engine
