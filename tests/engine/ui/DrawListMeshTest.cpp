/*
 * Checks how draw commands become triangles. Shapes are recorded in a DrawList, its commands are
 * handed to a DrawListMesh, and the tests then read the mesh's vertices through its indices, three
 * to a triangle. Two helpers sum triangle areas, so coverage is compared with plain geometry
 * instead of a fixed vertex layout. The later tests look at pill shapes, whose rounded corners
 * meet, and at cutting finished triangles to a rectangle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "engine/DrawList.h"
#include "engine/DrawListMesh.h"

namespace {

using engine::Color;
using engine::DrawList;
using engine::DrawListMesh;
using engine::ui::Rect;
using engine::ui::Vec2;

// Total area of the triangles whose three vertices are all opaque.
float OpaqueArea(const DrawListMesh& mesh) {
    float area = 0.0f;
    // Testing i + 2 keeps the last read inside the list; subtracting from the unsigned size
    // instead would wrap round for an empty mesh.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto& a = mesh.vertices[static_cast<size_t>(mesh.indices[i])];
        const auto& b = mesh.vertices[static_cast<size_t>(mesh.indices[i + 1])];
        const auto& c = mesh.vertices[static_cast<size_t>(mesh.indices[i + 2])];
        // Triangles of the soft edge have at least one transparent corner, so this leaves them out
        // of the sum.
        if (a.color.a == 255 && b.color.a == 255 && c.color.a == 255) {
            Vec2 ab = b.position - a.position, ac = c.position - a.position;
            // Half the length of the cross product is the triangle's area; the absolute value
            // makes the winding order irrelevant. Overlapping triangles are each counted in full.
            area += std::abs(ab.x * ac.y - ab.y * ac.x) * 0.5f;
        }
    }
    return area;
}

// Only the first command is turned into triangles, so `add` should record one shape. With none
// recorded, at(0) throws instead of reading past the end. A plain function pointer is enough
// because the lambdas in the table capture nothing.
DrawListMesh MeshOf(void (*add)(DrawList&), float feather) {
    DrawList list;
    add(list);
    DrawListMesh mesh;
    mesh.AppendShape(list.Commands().at(0), feather);
    return mesh;
}

TEST(DrawListMesh, FilledShapesCoverTheirAreaAndTheSoftEdgeFadesOutHalfAPixelOutside) {
    constexpr float kPi = std::numbers::pi_v<float>;
    struct Case {
        const char* what;
        void (*add)(DrawList&);
        float feather;
        float opaqueArea;
        float tolerance;
    };
    // A feather of 1 takes half a pixel off each side, so 40 x 20 becomes 39 x 19, or 741.
    // Rounding four corners of radius r removes (4 - pi) * r * r, about 85.8 for a radius of 10.
    // The curved shapes get a wider tolerance because straight triangle edges only approximate an
    // arc.
    const Case cases[] = {
        {"square rect, hard edge",
         [](DrawList& l) {
             l.FillRect({10, 10, 40, 20}, Color::White());
         },
         0.0f, 800.0f, 0.01f},
        {"square rect, soft edge shrinks the opaque part by half a pixel a side",
         [](DrawList& l) {
             l.FillRect({10, 10, 40, 20}, Color::White());
         },
         1.0f, 39.0f * 19.0f, 0.01f},
        {"circle",
         [](DrawList& l) {
             l.FillCircle({50, 50}, 30, Color::White());
         },
         0.0f, kPi * 900.0f, kPi * 900.0f * 0.01f},
        {"rounded rect loses its corners",
         [](DrawList& l) {
             l.FillRect({0, 0, 100, 60}, Color::White(), 10);
         },
         0.0f, 6000.0f - (4.0f - kPi) * 100.0f, 6.0f},
    };
    for (const Case& c : cases) {
        DrawListMesh mesh = MeshOf(c.add, c.feather);
        EXPECT_NEAR(OpaqueArea(mesh), c.opaqueArea, c.tolerance) << c.what;
        for (int index : mesh.indices) {
            ASSERT_GE(index, 0);
            ASSERT_LT(index, static_cast<int>(mesh.vertices.size()));
        }
    }
}

TEST(DrawListMesh, TheTransparentRingOfARectLiesExactlyHalfTheFeatherOutside) {
    DrawList list;
    list.FillRect({10, 10, 40, 20}, Color::FromHex(0x336699FF));
    DrawListMesh mesh;
    mesh.AppendShape(list.Commands()[0], 2.0f);
    int transparent = 0;
    for (const auto& v : mesh.vertices) {
        if (v.color.a == 0) {
            ++transparent;
            // The rectangle spans 10 to 50 across and 10 to 30 down. Half the feather of 2 is 1,
            // which puts the ring at 9 and 51, and at 9 and 31.
            bool onOuterEdge =
                std::abs(v.position.x - 9) < 1e-4f || std::abs(v.position.x - 51) < 1e-4f ||
                std::abs(v.position.y - 9) < 1e-4f || std::abs(v.position.y - 31) < 1e-4f;
            EXPECT_TRUE(onOuterEdge) << v.position.x << ", " << v.position.y;
        } else {
            EXPECT_EQ(v.color, Color::FromHex(0x336699FF));
        }
    }
    // A square corner needs one outer vertex, so the whole ring has four.
    EXPECT_EQ(transparent, 4);
}

TEST(DrawListMesh, RoundedContoursStayInsideTheirRectangleAndTouchEachSide) {
    // 30 is exactly half the height, the largest radius that fits, and 500 is far beyond it. An
    // oversized radius must still give a contour that reaches all four sides.
    for (float radius : {0.0f, 5.0f, 30.0f, 500.0f}) {
        Rect r{0, 0, 100, 60};
        auto contour = DrawListMesh::RoundedRectContour(r, radius);
        // The limits start at the wrong extremes so that the first point replaces them all; an
        // empty contour would leave them there and fail the checks below.
        float l = 1e9f, t = 1e9f, rr = -1e9f, b = -1e9f;
        for (Vec2 p : contour) {
            l = std::min(l, p.x);
            t = std::min(t, p.y);
            rr = std::max(rr, p.x);
            b = std::max(b, p.y);
        }
        EXPECT_NEAR(l, 0, 1e-3) << radius;
        EXPECT_NEAR(t, 0, 1e-3) << radius;
        EXPECT_NEAR(rr, 100, 1e-3) << radius;
        EXPECT_NEAR(b, 60, 1e-3) << radius;
    }
}

TEST(DrawListMesh, GradientsColourVerticesByTheirPlaceInTheBox) {
    DrawList list;
    list.FillRect({0, 0, 10, 10}, engine::ColorGradient::Vertical(Color::White(), Color::Black()));
    DrawListMesh mesh;
    // Without a feather the outline stays on the box itself, which lets the loop pick out vertices
    // by exact comparison with 0 and 10.
    mesh.AppendShape(list.Commands()[0], 0.0f);
    for (const auto& v : mesh.vertices) {
        if (v.position.y == 0.0f) {
            EXPECT_EQ(v.color, Color::White());
        }
        if (v.position.y == 10.0f) {
            EXPECT_EQ(v.color, Color::Black());
        }
    }
}

// A rectangle without width, a line without length and an outline without thickness have no area.
// The test accepts either way of dropping them, in the list or in the mesh, as it looks only at
// the final indices.
TEST(DrawListMesh, DegenerateShapesMakeNoTriangles) {
    DrawList list;
    list.FillRect({0, 0, 0, 10}, Color::White());
    list.Line({5, 5}, {5, 5}, Color::White(), 3);
    list.OutlineRect({0, 0, 10, 10}, Color::White(), 0);
    DrawListMesh mesh;
    for (const auto& c : list.Commands()) {
        mesh.AppendShape(c);
    }
    EXPECT_TRUE(mesh.indices.empty());
}

}  // namespace

namespace {

// A pill (corner radius half the height) has corners that meet; the shared
// points must not fold the soft edge over the fill.
TEST(DrawListMesh, PillShapesHaveNoRepeatedPointsAndNoDoubleCover) {
    constexpr float kPi = std::numbers::pi_v<float>;
    // A wide pill, a tall one and a square, for which the pill is a full circle.
    for (Rect r : {Rect{0, 0, 200, 28}, Rect{0, 0, 28, 200}, Rect{0, 0, 40, 40}}) {
        float radius = std::min(r.width, r.height) * 0.5f;
        auto contour = DrawListMesh::RoundedRectContour(r, radius);
        for (size_t i = 0; i < contour.size(); ++i) {
            // The modulo pairs the last point with the first, so the seam where the contour closes
            // is checked as well.
            Vec2 d = contour[(i + 1) % contour.size()] - contour[i];
            EXPECT_GT(d.Length(), 1e-3f) << "point " << i << " of " << r.width << "x" << r.height;
        }
        DrawList list;
        list.FillRect(r, Color::White(), radius);
        DrawListMesh mesh;
        mesh.AppendShape(list.Commands()[0], 1.0f);
        // The opaque part is the pill inset by half a pixel.
        float w = r.width - 1.0f, h = r.height - 1.0f, ri = radius - 0.5f;
        // For 200 x 28 the inset box is 199 x 27 and its radius 13.5, giving 5373 - 156.4, about
        // 5216.6. A fold over the fill would be counted twice and push the sum above this.
        float expected = w * h - (4.0f - kPi) * ri * ri;
        EXPECT_NEAR(OpaqueArea(mesh), expected, expected * 0.01f) << r.width << "x" << r.height;
    }
}

}  // namespace

namespace {

// Sums triangles whatever their alpha. `from` is a position in the index list, not a triangle
// number, and should be a multiple of three.
float TriangleArea(const DrawListMesh& mesh, std::size_t from = 0) {
    float area = 0.0f;
    for (std::size_t i = from; i + 2 < mesh.indices.size(); i += 3) {
        const Vec2 a = mesh.vertices[static_cast<std::size_t>(mesh.indices[i])].position;
        const Vec2 b = mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 1])].position;
        const Vec2 c = mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 2])].position;
        const Vec2 ab = b - a, ac = c - a;
        area += std::abs(ab.x * ac.y - ab.y * ac.x) * 0.5f;
    }
    return area;
}

TEST(DrawListMesh, CuttingToARectangleKeepsWhatIsInsideWithItsColoursAndTextureCoordinates) {
    // A quad from red at its left to blue at its right, its texture laid straight over it.
    const Rect quad{10.0f, 10.0f, 40.0f, 20.0f};
    const Color left{255, 0, 0, 255}, right{0, 0, 255, 255};
    // Both left corners are red and both right ones blue, so the colour depends on x alone.
    const engine::ColorGradient gradient{left, right, left, right};
    struct Case {
        const char* what;
        Rect clip;
        float area;
    };
    // The areas are those of the overlap with the quad, which spans 10 to 50 and 10 to 30: cutting
    // at x 35 leaves 25 * 20 = 500, and the corner case 20 * 10 = 200.
    const Case cases[] = {
        {"wholly inside", {0.0f, 0.0f, 100.0f, 100.0f}, 800.0f},
        {"wholly outside", {60.0f, 0.0f, 20.0f, 100.0f}, 0.0f},
        {"across the right side", {0.0f, 0.0f, 35.0f, 100.0f}, 500.0f},
        {"across a corner", {30.0f, 20.0f, 50.0f, 50.0f}, 200.0f},
        {"inside the quad", {20.0f, 12.0f, 10.0f, 5.0f}, 50.0f},
        {"along an edge", {10.0f, 10.0f, 40.0f, 20.0f}, 800.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawListMesh mesh;
        // A triangle before the cut is never touched.
        mesh.AppendQuad({200.0f, 200.0f, 5.0f, 5.0f}, {0, 0, 1, 1}, gradient);
        // A quad is two triangles, six indices. This first one lies outside every clip in the
        // table, so a cut that started too early would remove it.
        const std::vector<int> before(mesh.indices.begin(), mesh.indices.begin() + 6);
        mesh.AppendQuad(quad, {0.0f, 0.0f, 1.0f, 1.0f}, gradient);
        mesh.CutTo(6, c.clip);
        EXPECT_EQ(std::vector<int>(mesh.indices.begin(), mesh.indices.begin() + 6), before);
        EXPECT_NEAR(TriangleArea(mesh, 6), c.area, 0.01f);
        // Going through the indices checks just the vertices that triangles still use. When the
        // quad is wholly outside, the loop has nothing to visit.
        for (std::size_t i = 6; i < mesh.indices.size(); ++i) {
            const DrawListMesh::Vertex& v =
                mesh.vertices[static_cast<std::size_t>(mesh.indices[i])];
            EXPECT_GE(v.position.x, c.clip.Left() - 1e-3f);
            EXPECT_LE(v.position.x, c.clip.Right() + 1e-3f);
            EXPECT_GE(v.position.y, c.clip.Top() - 1e-3f);
            EXPECT_LE(v.position.y, c.clip.Bottom() + 1e-3f);
            // The cut must interpolate, not stretch: a new vertex at x 30 is halfway across the
            // quad, so its u is 0.5 and its colour halfway from red to blue.
            const float u = (v.position.x - quad.x) / quad.width;
            EXPECT_NEAR(v.uv.x, u, 1e-4f);
            EXPECT_NEAR(v.uv.y, (v.position.y - quad.y) / quad.height, 1e-4f);
            const Color expected = engine::Lerp(left, right, u);
            // One level of slack allows for rounding to whole channel values.
            EXPECT_NEAR(v.color.r, expected.r, 1.0f);
            EXPECT_NEAR(v.color.b, expected.b, 1.0f);
        }
    }
}

}  // namespace
