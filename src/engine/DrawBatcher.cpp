#include "engine/DrawBatcher.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void DrawBatcher::SetSolidTexture(TextureId texture, ui::Vec2 uv) {
    _solidTexture = texture;
    _solidUv = uv;
}

void DrawBatcher::Clear() {
    _mesh.Clear();
    _batches.clear();
    _lastFill.reset();
}

ui::Rect DrawBatcher::ShapeBounds(const DrawCommand& c, float feather) {
    float margin = std::max(feather, 0.0f);
    ui::Rect box = c.rect;
    switch (c.kind) {
        case DrawKind::OutlineRect:
        case DrawKind::OutlineEllipse:
            margin += std::max(c.thickness, margin) * 0.5f;
            break;
        case DrawKind::Line:
        case DrawKind::Polygon: {
            if (c.points.empty()) {
                return {};
            }
            float left = std::numeric_limits<float>::max(), top = left;
            float right = std::numeric_limits<float>::lowest(), bottom = right;
            for (ui::Vec2 p : c.points) {
                left = std::min(left, p.x);
                top = std::min(top, p.y);
                right = std::max(right, p.x);
                bottom = std::max(bottom, p.y);
            }
            box = ui::Rect::FromEdges(left, top, right, bottom);
            if (c.kind == DrawKind::Line) {
                margin += std::max(c.thickness, 1.0f) * 0.5f + margin;
            }
            break;
        }
        default:
            break;
    }
    return {box.x - margin, box.y - margin, box.width + 2.0f * margin, box.height + 2.0f * margin};
}

namespace {

// A clip as the backends apply it, on whole pixels.
ui::Rect PixelClip(const ui::Rect& clip) {
    return ui::Rect::FromEdges(std::floor(clip.Left()), std::floor(clip.Top()),
                               std::ceil(clip.Right()), std::ceil(clip.Bottom()));
}

}  // namespace

bool DrawBatcher::ClipFor(const DrawCommand& c, const ui::Rect& bounds,
                          std::optional<ui::Rect>& clip) {
    clip.reset();
    if (!c.clipped) {
        return true;
    }
    const ui::Rect r = PixelClip(c.clip);
    if (bounds.Left() >= r.Left() && bounds.Top() >= r.Top() && bounds.Right() <= r.Right() &&
        bounds.Bottom() <= r.Bottom()) {
        return true;
    }
    if (bounds.Right() <= r.Left() || bounds.Left() >= r.Right() || bounds.Bottom() <= r.Top() ||
        bounds.Top() >= r.Bottom()) {
        return false;
    }
    clip = c.clip;
    return true;
}

bool DrawBatcher::LastBatchTakes(TextureId texture, const std::optional<ui::Rect>& clip) const {
    if (_batches.empty() || _batches.back().texture != texture) {
        return false;
    }
    // Cut to its clip, a command needs none in its batch.
    return _cutToClip && clip ? !_batches.back().clip.has_value() : _batches.back().clip == clip;
}

void DrawBatcher::Close(TextureId texture, std::optional<ui::Rect> clip, std::size_t firstIndex) {
    if (_cutToClip && clip) {
        _mesh.CutTo(firstIndex, PixelClip(*clip));
        clip.reset();
    }
    const int added = static_cast<int>(_mesh.indices.size() - firstIndex);
    if (added == 0) {
        return;
    }
    if (LastBatchTakes(texture, clip)) {
        _batches.back().indexCount += added;
        return;
    }
    _batches.push_back({texture, clip, static_cast<int>(firstIndex), added});
}

bool DrawBatcher::IsInvisible(const DrawCommand& c) {
    if (c.gradient) {
        const ColorGradient& g = *c.gradient;
        return g.topLeft.a == 0 && g.topRight.a == 0 && g.bottomLeft.a == 0 && g.bottomRight.a == 0;
    }
    return c.color.a == 0;
}

namespace {

// An opaque plain rectangle that leaves nothing of `area` showing through.
bool Covers(const DrawCommand& c, const ui::Rect& area) {
    if (area.IsEmpty() || c.kind != DrawKind::FillRect || c.cornerRadius >= 0.5f) {
        return false;
    }
    const bool opaque =
        c.gradient ? c.gradient->topLeft.a == 255 && c.gradient->topRight.a == 255 &&
                         c.gradient->bottomLeft.a == 255 && c.gradient->bottomRight.a == 255
                   : c.color.a == 255;
    auto inside = [&](const ui::Rect& r) {
        return r.Left() <= area.Left() && r.Top() <= area.Top() && r.Right() >= area.Right() &&
               r.Bottom() >= area.Bottom();
    };
    // Its soft edge lies outside the area, so the area itself is wholly solid.
    return opaque && inside(c.rect) && (!c.clipped || inside(c.clip));
}

bool Opaque(const DrawCommand& c) {
    return c.gradient ? c.gradient->topLeft.a == 255 && c.gradient->topRight.a == 255 &&
                            c.gradient->bottomLeft.a == 255 && c.gradient->bottomRight.a == 255
                      : c.color.a == 255;
}

}  // namespace

bool DrawBatcher::RimHidesSoftEdge(const DrawCommand& fill, const DrawCommand& rim, float feather) {
    const bool pair = (fill.kind == DrawKind::FillRect && rim.kind == DrawKind::OutlineRect) ||
                      (fill.kind == DrawKind::FillEllipse && rim.kind == DrawKind::OutlineEllipse);
    if (!pair || !Opaque(rim) || fill.clipped != rim.clipped ||
        (fill.clipped && !(fill.clip == rim.clip))) {
        return false;
    }
    const ui::Rect& f = fill.rect;
    const ui::Rect& r = rim.rect;
    // The rim follows the fill's outline, set in by the same distance on every side.
    const float inset = r.Left() - f.Left();
    constexpr float kSlack = 0.01f;
    if (std::abs(r.Top() - f.Top() - inset) > kSlack ||
        std::abs(f.Right() - r.Right() - inset) > kSlack ||
        std::abs(f.Bottom() - r.Bottom() - inset) > kSlack || inset < -kSlack) {
        return false;
    }
    if (fill.kind == DrawKind::FillRect) {
        auto clamped = [](const ui::Rect& box, float radius) {
            return std::clamp(radius, 0.0f, std::min(box.width, box.height) * 0.5f);
        };
        const float fillRadius = clamped(f, fill.cornerRadius);
        const float rimRadius = clamped(r, rim.cornerRadius);
        // Corners too small to be rounded are square in both.
        const bool squareBoth = fillRadius < 0.5f && rimRadius < 0.5f;
        if (!squareBoth && std::abs(rimRadius - std::max(fillRadius - inset, 0.0f)) > kSlack) {
            return false;
        }
    } else if (inset > 1.5f) {
        // An ellipse set in is not quite parallel to its outline; only a thin inset keeps to it.
        return false;
    }
    // The fill's soft edge is a band as wide as itself, centred on the fill's outline (`inset`
    // out from the rim's line). The rim, as the mesh strokes it, is solid to `solid` either side
    // of its line and then fades out over one soft edge's width. When the rim is solid where the
    // fill's band begins and reaches as far out as it, the rim's fade is the one soft edge the
    // pair needs (a rim thinner than the soft edge is faint all over: it needs the fill's).
    const float fillFeather = std::min(feather, std::max(std::min(f.width, f.height) * 0.5f, 0.0f));
    const float half = std::max(rim.thickness, feather) * 0.5f;
    const float solid = std::max(half - feather * 0.5f, 0.0f);
    const float bandStart = inset - fillFeather * 0.5f;
    return rim.thickness + kSlack >= feather && std::abs(bandStart) <= solid + kSlack &&
           half + feather * 0.5f + kSlack >= inset + fillFeather * 0.5f;
}

void DrawBatcher::AddShape(const DrawCommand& command, float feather) {
    if (IsInvisible(command)) {
        return;
    }
    std::optional<ui::Rect> clip;
    if (!ClipFor(command, ShapeBounds(command, feather), clip)) {
        return;
    }
    if (Covers(command, _cover)) {
        Clear();
    }
    // A rim over the fill just drawn: the fill's soft edge, the last of its triangles, goes.
    if (_lastFill && _lastFill->indexEnd == _mesh.indices.size() && !_batches.empty() &&
        RimHidesSoftEdge(_lastFill->command, command, feather)) {
        const std::size_t removed = _mesh.indices.size() - _lastFill->edgeIndex;
        _mesh.indices.resize(_lastFill->edgeIndex);
        _batches.back().indexCount -= static_cast<int>(removed);
        if (_batches.back().indexCount == 0) {
            _batches.pop_back();
        }
    }
    _lastFill.reset();
    // The discs have the one soft edge the screen's own shapes have.
    if (feather == 1.0f && AddFromDisc(command)) {
        return;
    }
    TextureId texture = _solidTexture;
    ui::Vec2 uv = _solidUv;
    // After a call of the atlas the shape joins it at the white square: a call fewer costs a
    // software driver more than filtering the shape's pixels (measured with --frame-report).
    if (texture == 0 && _discAtlas.texture != 0 && LastBatchTakes(_discAtlas.texture, clip)) {
        texture = _discAtlas.texture;
        const ui::Vec2 white = _discAtlas.sheetAt + _sheet.WhiteCentre();
        uv = {white.x / _discAtlas.size.x, white.y / _discAtlas.size.y};
    }
    const std::size_t firstVertex = _mesh.vertices.size();
    const std::size_t firstIndex = _mesh.indices.size();
    const std::size_t edgeIndex = _mesh.AppendShape(command, feather);
    if (texture != 0) {
        for (std::size_t i = firstVertex; i < _mesh.vertices.size(); ++i) {
            _mesh.vertices[i].uv = uv;
        }
    }
    // A fill cut to its clip has its triangles in another order: its soft edge stays.
    const bool cut = _cutToClip && clip;
    Close(texture, clip, firstIndex);
    if ((command.kind == DrawKind::FillRect || command.kind == DrawKind::FillEllipse) && !cut &&
        edgeIndex < _mesh.indices.size()) {
        _lastFill = LastFill{command, edgeIndex, _mesh.indices.size()};
    }
}

bool DrawBatcher::AddFromDisc(const DrawCommand& c) {
    const ui::Rect& r = c.rect;
    if (_discAtlas.texture == 0 || r.IsEmpty()) {
        return false;
    }
    // The curve's radii along x and y, and the size its disc is chosen by.
    ui::Vec2 corner;
    float size = 0.0f;
    if (c.kind == DrawKind::FillEllipse) {
        corner = {r.width * 0.5f, r.height * 0.5f};
        // A flat ellipse would be squeezed too far from its disc along its short axis.
        if (std::min(corner.x, corner.y) < 0.5f * std::max(corner.x, corner.y)) {
            return false;
        }
        size = std::sqrt(corner.x * corner.y);
    } else if (c.kind == DrawKind::FillRect) {
        size = std::clamp(c.cornerRadius, 0.0f, std::min(r.width, r.height) * 0.5f);
        corner = {size, size};
    } else {
        return false;
    }
    const std::optional<DiscSheet::Disc> disc = _sheet.For(size);
    if (!disc) {
        return false;
    }
    // The disc's quarters go in the corners and its middle row and column stretch along the
    // straight sides; the quads reach past the outline by the disc's fade. Along one axis: the
    // grid's lines from the shape's edges (`curve` the corner's radius along it), and the
    // texture's round the disc's centre (`extent` the atlas's texels along it).
    const float reach = DiscSheet::kReach;
    auto lines = [&](float from, float to, float curve) -> DrawListMesh::GridLines {
        const float out = reach * curve / disc->radius;
        return {from - out, from + curve, to - curve, to + out};
    };
    auto texels = [&](float centre, float extent) -> DrawListMesh::GridLines {
        const float outward = disc->radius + reach;
        return {(centre - outward) / extent, centre / extent, centre / extent,
                (centre + outward) / extent};
    };
    const ui::Vec2 centre = _discAtlas.sheetAt + disc->centre;
    const DrawListMesh::GridLines xs = lines(r.Left(), r.Right(), corner.x);
    const DrawListMesh::GridLines ys = lines(r.Top(), r.Bottom(), corner.y);
    const DrawListMesh::GridLines us = texels(centre.x, _discAtlas.size.x);
    const DrawListMesh::GridLines vs = texels(centre.y, _discAtlas.size.y);
    std::optional<ui::Rect> clip;
    if (ClipFor(c, ui::Rect::FromEdges(xs[0], ys[0], xs[3], ys[3]), clip)) {
        const std::size_t firstIndex = _mesh.indices.size();
        _mesh.AppendNineSlice(xs, ys, us, vs, c);
        Close(_discAtlas.texture, clip, firstIndex);
    }
    return true;
}

void DrawBatcher::AddImage(const DrawCommand& command, TextureId texture, const ui::Rect& quad,
                           const ui::Rect& uv, const ColorGradient& colors) {
    if (colors.topLeft.a == 0 && colors.topRight.a == 0 && colors.bottomLeft.a == 0 &&
        colors.bottomRight.a == 0) {
        return;
    }
    std::optional<ui::Rect> clip;
    if (quad.IsEmpty() || !ClipFor(command, quad, clip)) {
        return;
    }
    _lastFill.reset();
    const std::size_t firstIndex = _mesh.indices.size();
    _mesh.AppendQuad(quad, uv, colors);
    Close(texture, clip, firstIndex);
}

ui::Rect DrawBatcher::TextQuad(const DrawCommand& c, float w, float h) {
    const ui::Rect& box = c.rect;
    float x = c.align == TextAlign::Left    ? box.Left()
              : c.align == TextAlign::Right ? box.Right() - w
                                            : box.x + (box.width - w) * 0.5f;
    float y = c.verticalAlign == TextVerticalAlign::Top      ? box.Top()
              : c.verticalAlign == TextVerticalAlign::Bottom ? box.Bottom() - h
                                                             : box.y + (box.height - h) * 0.5f;
    return {std::round(x), std::round(y), w, h};
}

}  // namespace engine
