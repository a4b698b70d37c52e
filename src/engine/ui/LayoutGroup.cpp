/*
 * Computes one rectangle per child from the parent's area and the children's sizes, in the order
 * given, without touching a node or keeping state. Padding comes off first, then the grid branch
 * returns on its own. Rows and columns share the remaining code, which works in "along" and
 * "across" axes and swaps back to x and y when it writes the result.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

Vec2 AlignmentFactors(Alignment alignment) {
    int index = static_cast<int>(alignment);
    // Relies on the enumerators being listed row by row, three to a row: LowerCenter is 7, so 7 %
    // 3 = 1 gives x 0.5 and 7 / 3 = 2 gives y 1.
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

std::vector<Rect> LayoutGroup::Arrange(const Rect& area,
                                       const std::vector<Vec2>& childSizes) const {
    std::vector<Rect> rects(childSizes.size());
    if (childSizes.empty()) {
        return rects;
    }
    Rect inner = Rect::FromEdges(area.Left() + padding.left, area.Top() + padding.top,
                                 area.Right() - padding.right, area.Bottom() - padding.bottom);
    Vec2 align = AlignmentFactors(childAlignment);
    int count = static_cast<int>(childSizes.size());

    if (kind == Kind::Grid) {
        int cols = columns;
        if (cols <= 0) {
            float step = cellSize.x + spacing.x;
            // n columns have only n - 1 gaps, so one gap is added to the width before dividing:
            // width 320, cells of 100 and gap 10 give 330 / 110 = 3 columns.
            cols = step > 0.0f ? static_cast<int>(std::floor((inner.width + spacing.x) / step)) : 1;
            cols = std::clamp(cols, 1, count);
        }
        int rows = (count + cols - 1) / cols;
        // With fewer children than columns only the filled columns count, so the alignment acts on
        // what is visible.
        int usedCols = std::min(cols, count);
        float blockW = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
        float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
        // When the block is larger than the area the free space is negative, so a centred block
        // overhangs both sides equally.
        float startX = inner.x + (inner.width - blockW) * align.x;
        float startY = inner.y + (inner.height - blockH) * align.y;
        for (int i = 0; i < count; ++i) {
            int col = i % cols, row = i / cols;
            rects[static_cast<size_t>(i)] = {startX + col * (cellSize.x + spacing.x),
                                             startY + row * (cellSize.y + spacing.y), cellSize.x,
                                             cellSize.y};
        }
        return rects;
    }

    bool row = kind == Kind::Horizontal;
    float gap = row ? spacing.x : spacing.y;
    float alongSpace = row ? inner.width : inner.height;
    float acrossSpace = row ? inner.height : inner.width;
    // Width 320 with three children and gap 10 leaves (320 - 20) / 3 = 100 for each.
    float shared = (alongSpace - gap * static_cast<float>(count - 1)) / static_cast<float>(count);
    float total = gap * static_cast<float>(count - 1);
    std::vector<Vec2> sizes(childSizes.size());  // x along, y across
    for (size_t i = 0; i < childSizes.size(); ++i) {
        // For a column, x and y are swapped here and swapped back when the rectangle is stored.
        Vec2 own = row ? childSizes[i] : Vec2{childSizes[i].y, childSizes[i].x};
        sizes[i] = {expandAlong ? std::max(shared, 0.0f) : own.x,
                    stretchAcross ? acrossSpace : own.y};
        total += sizes[i].x;
    }
    float alongAlign = row ? align.x : align.y;
    float acrossAlign = row ? align.y : align.x;
    float cursor = (row ? inner.x : inner.y) + (alongSpace - total) * alongAlign;
    float acrossStart = row ? inner.y : inner.x;
    for (size_t i = 0; i < sizes.size(); ++i) {
        float across = acrossStart + (acrossSpace - sizes[i].y) * acrossAlign;
        rects[i] = row ? Rect{cursor, across, sizes[i].x, sizes[i].y}
                       : Rect{across, cursor, sizes[i].y, sizes[i].x};
        cursor += sizes[i].x + gap;
    }
    return rects;
}

}  // namespace engine::ui
