#pragma once

#include <optional>
#include <vector>

namespace engine {

// Places rectangles in a texture atlas row by row ("shelves"): each goes on the first shelf
// that is tall enough and has room, or on a new shelf below the others. Nothing is ever moved
// or freed one by one; a full atlas is emptied as a whole with Reset.
class ShelfPacker {
public:
    struct Spot {
        int x = 0;
        int y = 0;
    };

    // An atlas of `width` x `height` texels; `gap` empty texels are kept right of and below
    // every rectangle so that filtered sampling never reads a neighbour.
    ShelfPacker(int width, int height, int gap = 1);

    // Where a `width` x `height` rectangle goes; none when it no longer fits (or is empty).
    std::optional<Spot> Place(int width, int height);
    // Forgets every placed rectangle.
    void Reset();

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Texels below the last shelf that no shelf uses yet.
    int FreeHeight() const { return _height - _nextShelfY; }

private:
    struct Shelf {
        int y;
        int height;
        int usedWidth;
    };
    int _width;
    int _height;
    int _gap;
    int _nextShelfY = 0;
    std::vector<Shelf> _shelves;
};

}  // namespace engine
