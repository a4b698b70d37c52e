#pragma once

#include <vector>

#include "engine/ui/Geometry.h"

namespace engine::ui {

// Where a block of children sits inside the free space of its parent.
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Fractions (0, 0.5 or 1) of the free space left of and above the block.
Vec2 AlignmentFactors(Alignment alignment);

struct Padding {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// Places the active children of a node in a row, a column or a grid, in
// sibling order. Rows run left to right, columns top to bottom, grids fill
// rows first from the upper left.
struct LayoutGroup {
    enum class Kind { Horizontal, Vertical, Grid };

    Kind kind = Kind::Horizontal;
    Padding padding;
    // Gap between neighbours: x between columns, y between rows (a row uses
    // x only, a column y only).
    Vec2 spacing;
    Alignment childAlignment = Alignment::UpperLeft;
    // Row and column: children keep their own size unless these say
    // otherwise. Stretching across fills the padded height of a row (width
    // of a column); expanding along shares the row's width (column's height)
    // equally, gaps deducted.
    bool stretchAcross = false;
    bool expandAlong = false;
    // Grid: every child gets this size; `columns` fixes the column count, 0
    // fits as many columns as the width allows (at least one).
    Vec2 cellSize{100.0f, 100.0f};
    int columns = 0;

    // The rectangle of each child, given the parent's rectangle and each
    // child's own size, in the same coordinates as `area`.
    std::vector<Rect> Arrange(const Rect& area, const std::vector<Vec2>& childSizes) const;
};

}  // namespace engine::ui
