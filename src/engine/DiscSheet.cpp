/*
 * Lays out the discs and a white square in one block of texels, paints them, and picks a disc for
 * a curve. The constructor fixes every position and Pixels paints from that layout. For relies on
 * the discs being stored in the rising order of kRadii.
 */
#include "engine/DiscSheet.h"

#include <algorithm>
#include <cmath>

namespace engine {

DiscSheet::DiscSheet() {
    // One row, each disc in a square cell of its own.
    int x = 0;
    for (int radius : kRadii) {
        const int side = 2 * (radius + kMargin);
        // The disc of radius 2 takes 8 texels, with its centre at (4, 4); the next, of radius 3,
        // starts at x = 8 and has its centre at (13, 5).
        _discs.push_back(
            {{static_cast<float>(x + radius + kMargin), static_cast<float>(radius + kMargin)},
             static_cast<float>(radius)});
        x += side;
        _height = std::max(_height, side);
    }
    _width = x;
    // Row 8 stays clear between the smallest disc's cell (rows 0 to 7) and the square (rows 9 to
    // 12).
    const int whiteTop = 2 * (kRadii.front() + kMargin) + 1;
    _white = {kWhiteSide * 0.5f, static_cast<float>(whiteTop) + kWhiteSide * 0.5f};
    _height = std::max(_height, whiteTop + kWhiteSide);
}

std::vector<std::uint32_t> DiscSheet::Pixels() const {
    // Clear texels stay white too, so that filtering at the edge never darkens the colour.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(_width) * _height, 0x00FFFFFFu);
    for (const Disc& disc : _discs) {
        const int left = static_cast<int>(disc.centre.x - disc.radius) - kMargin;
        const int side = static_cast<int>(2.0f * disc.radius) + 2 * kMargin;
        for (int y = 0; y < side; ++y) {
            for (int x = left; x < left + side; ++x) {
                // Measured from the texel's middle. For radius 4, a distance of 3.5 gives full
                // cover, 4 gives half and 4.5 none.
                const float dx = static_cast<float>(x) + 0.5f - disc.centre.x;
                const float dy = static_cast<float>(y) + 0.5f - disc.centre.y;
                const float cover =
                    std::clamp(disc.radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
                const auto alpha = static_cast<std::uint32_t>(std::lround(cover * 255.0f));
                pixels[static_cast<std::size_t>(y) * _width + x] = (alpha << 24) | 0x00FFFFFFu;
            }
        }
    }
    const int whiteTop = static_cast<int>(_white.y - kWhiteSide * 0.5f);
    for (int y = whiteTop; y < whiteTop + kWhiteSide; ++y) {
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * _width, kWhiteSide,
                    0xFFFFFFFFu);
    }
    return pixels;
}

std::optional<DiscSheet::Disc> DiscSheet::For(float radius) const {
    // Negated so that NaN gives none as well.
    if (!(radius >= _discs.front().radius * 0.5f)) {
        return std::nullopt;
    }
    for (const Disc& disc : _discs) {
        // The first fit is the smallest: a radius of 9 gets the disc of 11.
        if (disc.radius >= radius) {
            return disc;
        }
    }
    return std::nullopt;
}

}  // namespace engine
