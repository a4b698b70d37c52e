#include "engine/ShelfPacker.h"

#include <algorithm>

namespace engine {

ShelfPacker::ShelfPacker(int width, int height, int gap)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _gap(std::max(gap, 0)) {}

void ShelfPacker::Reset() {
    _shelves.clear();
    _nextShelfY = 0;
}

std::optional<ShelfPacker::Spot> ShelfPacker::Place(int width, int height) {
    if (width <= 0 || height <= 0 || width > _width || height > _height) {
        return std::nullopt;
    }
    const int w = width + _gap;
    const int h = height + _gap;
    // The lowest shelf that takes it without wasting more than half its height.
    Shelf* best = nullptr;
    for (Shelf& shelf : _shelves) {
        if (shelf.height >= h && shelf.height <= h * 2 && shelf.usedWidth + w <= _width + _gap &&
            (best == nullptr || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (best == nullptr) {
        // The last texel row needs no gap below it.
        if (_nextShelfY + h > _height + _gap) {
            return std::nullopt;
        }
        _shelves.push_back({_nextShelfY, h, 0});
        _nextShelfY += h;
        best = &_shelves.back();
    }
    Spot spot{best->usedWidth, best->y};
    best->usedWidth += w;
    return spot;
}

}  // namespace engine
