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

bool DrawBatcher::ClipFor(const DrawCommand& c, const ui::Rect& bounds,
                          std::optional<ui::Rect>& clip) {
    clip.reset();
    if (!c.clipped) {
        return true;
    }
    // The clip as the backends apply it, on whole pixels.
    const ui::Rect r = ui::Rect::FromEdges(std::floor(c.clip.Left()), std::floor(c.clip.Top()),
                                           std::ceil(c.clip.Right()), std::ceil(c.clip.Bottom()));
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

void DrawBatcher::Close(TextureId texture, const std::optional<ui::Rect>& clip,
                        std::size_t firstIndex) {
    const int added = static_cast<int>(_mesh.indices.size() - firstIndex);
    if (added == 0) {
        return;
    }
    if (!_batches.empty() && _batches.back().texture == texture && _batches.back().clip == clip) {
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

}  // namespace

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
    const std::size_t firstVertex = _mesh.vertices.size();
    const std::size_t firstIndex = _mesh.indices.size();
    _mesh.AppendShape(command, feather);
    if (_solidTexture != 0) {
        for (std::size_t i = firstVertex; i < _mesh.vertices.size(); ++i) {
            _mesh.vertices[i].uv = _solidUv;
        }
    }
    Close(_solidTexture, clip, firstIndex);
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
