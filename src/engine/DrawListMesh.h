#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/ColorGradient.h"
#include "engine/DrawList.h"
#include "engine/ui/Geometry.h"

namespace engine {

// Triangles for the shapes of a draw list, in the form GPU-backed renderers
// take them: coloured vertices (with texture coordinates for textured quads)
// and an index list. Shapes get a soft edge `feather` pixels wide whose
// outer vertices are transparent, which is the whole of our anti-aliasing.
struct DrawListMesh {
    struct Vertex {
        ui::Vec2 position;
        Color color;
        ui::Vec2 uv;
    };

    std::vector<Vertex> vertices;
    std::vector<int> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }

    // Appends the triangles of a shape command (every kind but Sprite and
    // Text, which are textured quads; those are ignored here). Returns where
    // in `indices` the triangles of a filled shape's outer soft edge begin
    // (they come last); the end of `indices` when it has none.
    std::size_t AppendShape(const DrawCommand& command, float feather = 1.0f);

    // Appends a quad over `rect` with texture coordinates from `uv` (x, y,
    // width, height in [0, 1]) and corner colours from `colors`.
    void AppendQuad(const ui::Rect& rect, const ui::Rect& uv, const ColorGradient& colors);

    // Appends a grid of up to nine textured quads, the columns between the `xs` and the rows
    // between the `ys` (each in increasing order) with texture coordinates from the `us` and
    // `vs`, each vertex coloured as `command` paints that spot (its colour or its gradient).
    // Columns and rows of no width are left out.
    using GridLines = std::array<float, 4>;
    void AppendNineSlice(const GridLines& xs, const GridLines& ys, const GridLines& us,
                         const GridLines& vs, const DrawCommand& command);

    // Cuts the triangles from `firstIndex` (a multiple of three) on to `rect`: the ones wholly
    // inside stay as they are, the parts outside go, and a triangle across an edge is split
    // along it, the colours and texture coordinates of the new corners taken from their edges.
    void CutTo(std::size_t firstIndex, const ui::Rect& rect);

    // The outline of a rounded rectangle (radius clamped to half the shorter
    // side) and of an ellipse, clockwise on screen, as the shapes use them.
    static std::vector<ui::Vec2> RoundedRectContour(const ui::Rect& rect, float radius);
    static std::vector<ui::Vec2> EllipseContour(const ui::Rect& rect);
};

}  // namespace engine
