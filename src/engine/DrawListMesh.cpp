#include "engine/DrawListMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

using ui::Vec2;

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

Vec2 Normalized(Vec2 v) {
    float len = v.Length();
    return len > 1e-6f ? v * (1.0f / len) : Vec2{0.0f, 0.0f};
}

// Colour of a vertex: the command's colour, or its gradient over its box.
struct Paint {
    const DrawCommand& command;

    Color At(Vec2 p) const {
        if (!command.gradient) {
            return command.color;
        }
        const ui::Rect& r = command.rect;
        float u = r.width > 0.0f ? (p.x - r.x) / r.width : 0.0f;
        float v = r.height > 0.0f ? (p.y - r.y) / r.height : 0.0f;
        return command.gradient->At(u, v);
    }
};

// The contour without points that repeat their predecessor: corners that
// meet (a pill's) would otherwise give zero-length edges, whose normals fold
// the soft edge back over the fill.
std::vector<Vec2> WithoutRepeats(const std::vector<Vec2>& contour) {
    std::vector<Vec2> out;
    out.reserve(contour.size());
    for (Vec2 p : contour) {
        if (out.empty() || (p - out.back()).Length() > 1e-3f) {
            out.push_back(p);
        }
    }
    while (out.size() > 1 && (out.front() - out.back()).Length() <= 1e-3f) {
        out.pop_back();
    }
    return out;
}

// Outward offset directions of a closed convex contour's vertices, scaled so
// that moving a vertex by d along it moves both adjacent edges by d.
std::vector<Vec2> Miters(const std::vector<Vec2>& contour) {
    size_t n = contour.size();
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        area += Cross(contour[i], contour[(i + 1) % n]);
    }
    // Positive area in y-down coordinates means clockwise on screen.
    float side = area >= 0.0f ? 1.0f : -1.0f;
    auto edgeNormal = [&](size_t from) {
        Vec2 d = Normalized(contour[(from + 1) % n] - contour[from]);
        return Vec2{d.y, -d.x} * side;
    };
    std::vector<Vec2> miters(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 before = edgeNormal((i + n - 1) % n);
        Vec2 after = edgeNormal(i);
        Vec2 m = Normalized(before + after);
        float cosine = m.x * after.x + m.y * after.y;
        // Very sharp corners would shoot far out; cap the miter.
        miters[i] = m * (1.0f / std::max(cosine, 0.25f));
    }
    return miters;
}

std::vector<Vec2> Offset(const std::vector<Vec2>& contour, const std::vector<Vec2>& miters,
                         float distance) {
    std::vector<Vec2> out(contour.size());
    for (size_t i = 0; i < contour.size(); ++i) {
        out[i] = contour[i] + miters[i] * distance;
    }
    return out;
}

class Builder {
public:
    explicit Builder(DrawListMesh& mesh) : _mesh(mesh) {}

    int Vertex(Vec2 p, Color c) {
        _mesh.vertices.push_back({p, c, {0.0f, 0.0f}});
        return static_cast<int>(_mesh.vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c) { _mesh.indices.insert(_mesh.indices.end(), {a, b, c}); }
    // Vertices of a closed loop, coloured by `paint` with alpha scaled.
    int Loop(const std::vector<Vec2>& loop, const Paint& paint, float alpha) {
        int first = static_cast<int>(_mesh.vertices.size());
        for (Vec2 p : loop) {
            Vertex(p, paint.At(p).Faded(alpha));
        }
        return first;
    }
    // Quads joining two loops of `count` vertices each.
    void Strip(int inner, int outer, int count) {
        for (int i = 0; i < count; ++i) {
            int j = (i + 1) % count;
            Triangle(inner + i, outer + i, outer + j);
            Triangle(inner + i, outer + j, inner + j);
        }
    }

private:
    DrawListMesh& _mesh;
};

// Returns where the soft edge's triangles begin in the mesh's indices.
std::size_t FillConvex(DrawListMesh& mesh, const std::vector<Vec2>& rawContour, const Paint& paint,
                       float feather, float alpha = 1.0f) {
    std::vector<Vec2> contour = WithoutRepeats(rawContour);
    if (contour.size() < 3) {
        return mesh.indices.size();
    }
    Builder b(mesh);
    std::vector<Vec2> miters = Miters(contour);
    int count = static_cast<int>(contour.size());
    Vec2 centre{0.0f, 0.0f};
    for (Vec2 p : contour) {
        centre = centre + p;
    }
    centre = centre * (1.0f / static_cast<float>(count));
    int middle = b.Vertex(centre, paint.At(centre).Faded(alpha));
    int inner = b.Loop(Offset(contour, miters, -feather * 0.5f), paint, alpha);
    for (int i = 0; i < count; ++i) {
        b.Triangle(middle, inner + i, inner + (i + 1) % count);
    }
    const std::size_t edge = mesh.indices.size();
    if (feather > 0.0f) {
        int outer = b.Loop(Offset(contour, miters, feather * 0.5f), paint, 0.0f);
        b.Strip(inner, outer, count);
    }
    return edge;
}

void StrokeConvex(DrawListMesh& mesh, const std::vector<Vec2>& rawContour, const Paint& paint,
                  float thickness, float feather) {
    std::vector<Vec2> contour = WithoutRepeats(rawContour);
    if (contour.size() < 3 || !(thickness > 0.0f)) {
        return;
    }
    Builder b(mesh);
    std::vector<Vec2> miters = Miters(contour);
    int count = static_cast<int>(contour.size());
    // A stroke thinner than the soft edge is drawn as a faint soft line.
    float alpha = feather > thickness ? thickness / feather : 1.0f;
    float half = std::max(thickness, feather) * 0.5f;
    float solid = std::max(half - feather * 0.5f, 0.0f);
    int outside = b.Loop(Offset(contour, miters, half + feather * 0.5f), paint, 0.0f);
    int outerSolid = b.Loop(Offset(contour, miters, solid), paint, alpha);
    int innerSolid = b.Loop(Offset(contour, miters, -solid), paint, alpha);
    int inside = b.Loop(Offset(contour, miters, -half - feather * 0.5f), paint, 0.0f);
    b.Strip(outerSolid, outside, count);
    b.Strip(innerSolid, outerSolid, count);
    b.Strip(inside, innerSolid, count);
}

// Curves are cut into chords that stray at most this far (in pixels) from the true curve:
// well under the soft edge's width, so the outline looks round, while every segment more is
// triangles a software rasteriser has to set up every frame.
constexpr float kChordTolerance = 0.15f;

// Chords for `angle` radians of a circle of `radius`, at most `kChordTolerance` off. The chords'
// corners are set out from the circle (see OutsetFor), so that the corners stray outside by as
// much as the chords' middles stray inside: each chord may cut twice the tolerance deep.
int ChordsFor(float radius, float angle) {
    const float depth = 2.0f * kChordTolerance;
    if (!(radius > depth)) {
        return 1;
    }
    const float step = 2.0f * std::acos(1.0f - depth / radius);
    return static_cast<int>(std::ceil(angle / step));
}

// The factor a circle's radius is scaled by for the corners of chords `step` radians long: the
// corners lie outside the circle and the chords' middles inside, each by the same distance, so
// that the outline keeps the curve's size and area instead of shrinking into it.
float OutsetFor(float step) {
    return 2.0f / (1.0f + std::cos(step * 0.5f));
}

int ArcSegments(float radius) {
    return std::clamp(ChordsFor(radius, std::numbers::pi_v<float> * 0.5f), 2, 24);
}

}  // namespace

std::vector<ui::Vec2> DrawListMesh::RoundedRectContour(const ui::Rect& rect, float radius) {
    float r = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    if (!(r >= 0.5f)) {
        return {{rect.Left(), rect.Top()},
                {rect.Right(), rect.Top()},
                {rect.Right(), rect.Bottom()},
                {rect.Left(), rect.Bottom()}};
    }
    constexpr float kPi = std::numbers::pi_v<float>;
    const Vec2 centres[4] = {{rect.Left() + r, rect.Top() + r},
                             {rect.Right() - r, rect.Top() + r},
                             {rect.Right() - r, rect.Bottom() - r},
                             {rect.Left() + r, rect.Bottom() - r}};
    int segments = ArcSegments(r);
    // The arc's ends stay where they meet the straight sides and the corners between are set
    // out, so the arc's first and last chords stray up to one and a half times the tolerance.
    const float outset = r * OutsetFor(kPi * 0.5f / static_cast<float>(segments));
    std::vector<Vec2> out;
    out.reserve(static_cast<size_t>(4 * (segments + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        // y grows downward, so growing angles turn clockwise on screen,
        // starting from the left side of the top-left corner.
        float start = kPi + corner * kPi * 0.5f;
        for (int s = 0; s <= segments; ++s) {
            float a = start + kPi * 0.5f * static_cast<float>(s) / static_cast<float>(segments);
            const float radiusHere = s == 0 || s == segments ? r : outset;
            out.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * radiusHere);
        }
    }
    return WithoutRepeats(out);
}

std::vector<ui::Vec2> DrawListMesh::EllipseContour(const ui::Rect& rect) {
    constexpr float kPi = std::numbers::pi_v<float>;
    float rx = rect.width * 0.5f, ry = rect.height * 0.5f;
    int segments = std::clamp(ChordsFor(std::max(rx, ry), 2.0f * kPi), 8, 160);
    const float outset = OutsetFor(2.0f * kPi / static_cast<float>(segments));
    rx *= outset;
    ry *= outset;
    Vec2 c = rect.Center();
    std::vector<Vec2> out;
    out.reserve(static_cast<size_t>(segments));
    for (int s = 0; s < segments; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        out.push_back({c.x + std::cos(a) * rx, c.y + std::sin(a) * ry});
    }
    return out;
}

std::size_t DrawListMesh::AppendShape(const DrawCommand& command, float feather) {
    Paint paint{command};
    const ui::Rect& r = command.rect;
    // The soft edge never eats more than half of a small shape.
    float shapeFeather = std::min(feather, std::max(std::min(r.width, r.height) * 0.5f, 0.0f));
    switch (command.kind) {
        case DrawKind::FillRect:
            if (!r.IsEmpty()) {
                return FillConvex(*this, RoundedRectContour(r, command.cornerRadius), paint,
                                  shapeFeather);
            }
            break;
        case DrawKind::FillEllipse:
            if (!r.IsEmpty()) {
                return FillConvex(*this, EllipseContour(r), paint, shapeFeather);
            }
            break;
        case DrawKind::OutlineRect:
            if (!r.IsEmpty()) {
                StrokeConvex(*this, RoundedRectContour(r, command.cornerRadius), paint,
                             command.thickness, feather);
            }
            break;
        case DrawKind::OutlineEllipse:
            if (!r.IsEmpty()) {
                StrokeConvex(*this, EllipseContour(r), paint, command.thickness, feather);
            }
            break;
        case DrawKind::Line: {
            if (command.points.size() < 2 || !(command.thickness > 0.0f)) {
                break;
            }
            Vec2 a = command.points[0], b = command.points[1];
            Vec2 d = Normalized(b - a);
            if (d == Vec2{0.0f, 0.0f}) {
                break;
            }
            // Hairlines keep one pixel of width and fade instead.
            float width = std::max(command.thickness, 1.0f);
            float alpha = command.thickness < 1.0f ? command.thickness : 1.0f;
            Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f + feather * 0.5f);
            Vec2 along = d * (feather * 0.5f);
            std::vector<Vec2> quad = {a - along + n, b + along + n, b + along - n, a - along - n};
            FillConvex(*this, quad, paint, feather, alpha);
            break;
        }
        case DrawKind::Polygon: {
            if (command.points.size() < 3) {
                break;
            }
            Builder b(*this);
            int first = static_cast<int>(vertices.size());
            for (Vec2 p : command.points) {
                b.Vertex(p, paint.At(p));
            }
            for (int i = 1; i + 1 < static_cast<int>(command.points.size()); ++i) {
                b.Triangle(first, first + i, first + i + 1);
            }
            break;
        }
        case DrawKind::Sprite:
        case DrawKind::Text:
            break;
    }
    return indices.size();
}

void DrawListMesh::AppendQuad(const ui::Rect& rect, const ui::Rect& uv,
                              const ColorGradient& colors) {
    int first = static_cast<int>(vertices.size());
    vertices.push_back({{rect.Left(), rect.Top()}, colors.topLeft, {uv.Left(), uv.Top()}});
    vertices.push_back({{rect.Right(), rect.Top()}, colors.topRight, {uv.Right(), uv.Top()}});
    vertices.push_back(
        {{rect.Right(), rect.Bottom()}, colors.bottomRight, {uv.Right(), uv.Bottom()}});
    vertices.push_back({{rect.Left(), rect.Bottom()}, colors.bottomLeft, {uv.Left(), uv.Bottom()}});
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void DrawListMesh::AppendNineSlice(const GridLines& xs, const GridLines& ys, const GridLines& us,
                                   const GridLines& vs, const DrawCommand& command) {
    const Paint paint{command};
    const int first = static_cast<int>(vertices.size());
    for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t column = 0; column < 4; ++column) {
            const Vec2 p{xs[column], ys[row]};
            vertices.push_back({p, paint.At(p), {us[column], vs[row]}});
        }
    }
    for (int row = 0; row < 3; ++row) {
        if (!(ys[row + 1] > ys[row])) {
            continue;
        }
        for (int column = 0; column < 3; ++column) {
            if (!(xs[column + 1] > xs[column])) {
                continue;
            }
            const int topLeft = first + row * 4 + column;
            const int bottomLeft = topLeft + 4;
            indices.insert(indices.end(), {topLeft, topLeft + 1, bottomLeft + 1, topLeft,
                                           bottomLeft + 1, bottomLeft});
        }
    }
}

void DrawListMesh::CutTo(std::size_t firstIndex, const ui::Rect& rect) {
    auto inside = [&](Vec2 p) {
        return p.x >= rect.Left() && p.x <= rect.Right() && p.y >= rect.Top() &&
               p.y <= rect.Bottom();
    };
    auto between = [](const Vertex& a, const Vertex& b, float t) {
        return Vertex{a.position + (b.position - a.position) * t, Lerp(a.color, b.color, t),
                      a.uv + (b.uv - a.uv) * t};
    };
    // How far inside each of the four edges a point lies (negative: outside).
    const std::array<Vec2, 4> normals = {Vec2{1.0f, 0.0f}, Vec2{-1.0f, 0.0f}, Vec2{0.0f, 1.0f},
                                         Vec2{0.0f, -1.0f}};
    const std::array<float, 4> offsets = {-rect.Left(), rect.Right(), -rect.Top(), rect.Bottom()};
    std::vector<int> kept;
    kept.reserve(indices.size() - std::min(firstIndex, indices.size()));
    std::vector<Vertex> polygon, cut;
    for (std::size_t i = firstIndex; i + 2 < indices.size(); i += 3) {
        const int corners[3] = {indices[i], indices[i + 1], indices[i + 2]};
        bool allInside = true;
        for (int corner : corners) {
            allInside = allInside && inside(vertices[static_cast<std::size_t>(corner)].position);
        }
        if (allInside) {
            kept.insert(kept.end(), std::begin(corners), std::end(corners));
            continue;
        }
        polygon.clear();
        for (int corner : corners) {
            polygon.push_back(vertices[static_cast<std::size_t>(corner)]);
        }
        // One edge at a time, the polygon keeps what lies on the inner side.
        for (std::size_t edge = 0; edge < 4 && polygon.size() >= 3; ++edge) {
            auto depth = [&](const Vertex& v) {
                return v.position.x * normals[edge].x + v.position.y * normals[edge].y +
                       offsets[edge];
            };
            cut.clear();
            for (std::size_t k = 0; k < polygon.size(); ++k) {
                const Vertex& from = polygon[k];
                const Vertex& to = polygon[(k + 1) % polygon.size()];
                const float a = depth(from), b = depth(to);
                if (a >= 0.0f) {
                    cut.push_back(from);
                }
                if ((a >= 0.0f) != (b >= 0.0f)) {
                    cut.push_back(between(from, to, a / (a - b)));
                }
            }
            polygon.swap(cut);
        }
        if (polygon.size() < 3) {
            continue;
        }
        const int first = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), polygon.begin(), polygon.end());
        for (int k = 1; k + 1 < static_cast<int>(polygon.size()); ++k) {
            kept.insert(kept.end(), {first, first + k, first + k + 1});
        }
    }
    indices.resize(std::min(firstIndex, indices.size()));
    indices.insert(indices.end(), kept.begin(), kept.end());
}

}  // namespace engine
