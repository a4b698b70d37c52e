/*
 * Records one frame's drawing calls as plain command records and hands them out ordered by layer.
 * The shape, sprite and text methods fill in a command and pass it to Add, which stamps on the
 * state in force at that moment: layer, clip and render target. That state lives in a layer number
 * and two stacks, so a push, pop or layer change affects later commands and leaves recorded ones
 * alone. A backend then reads the result through Sorted and can move commands into a target's own
 * texture with IntoTarget, using SameTarget to tell where one target's run ends.
 */
#include "engine/DrawList.h"

#include <cmath>

#include <algorithm>
#include <utility>

#include "engine/Log.h"

namespace engine {

DrawList::DrawList() = default;

// The text measurer stays set, so it need not be given again each frame. Pointers obtained from
// Sorted dangle after this.
void DrawList::Clear() {
    _commands.clear();
    _clips.clear();
    _targets.clear();
    _layer = 0;
}

void DrawList::PushRenderTarget(const RenderTarget& target, const ui::Rect& area) {
    for (const auto& outer : _targets) {
        if (outer.has_value()) {
            LogWarning("DrawList::PushRenderTarget > render targets do not nest; '" + target.name +
                       "' is drawn into '" + outer->target.name + "'.");
            // The refused push still takes a stack entry, an empty one, so that its matching pop
            // removes this entry and not the outer target.
            _targets.push_back(std::nullopt);
            return;
        }
    }
    TargetSection section{target, area};
    // Coarser than a twentieth shows nothing recognisable; finer than the screen gains nothing.
    constexpr float kCoarsest = 0.05f;
    // A scale of 0.01 becomes 0.05 and 3 becomes 1. NaN and infinity are caught first, since
    // std::clamp would let NaN through.
    section.target.renderScale =
        std::isfinite(target.renderScale) ? std::clamp(target.renderScale, kCoarsest, 1.0f) : 1.0f;
    _targets.push_back(std::move(section));
}

void DrawList::PopRenderTarget() {
    if (_targets.empty()) {
        LogWarning("DrawList::PopRenderTarget > no render target to pop.");
        return;
    }
    _targets.pop_back();
}

void DrawList::PushClip(const ui::Rect& rect) {
    // Each entry is already cut by those below it, so the top one alone is the full clip, and
    // popping restores the previous clip with no recomputation.
    _clips.push_back(_clips.empty() ? rect : _clips.back().Intersect(rect));
}

void DrawList::PopClip() {
    if (_clips.empty()) {
        LogWarning("DrawList::PopClip > no clip rectangle to pop.");
        return;
    }
    _clips.pop_back();
}

const TextMeasurer& DrawList::Measurer() const {
    return _measurer != nullptr ? *_measurer : _fallbackMeasurer;
}

void DrawList::Add(DrawCommand command) {
    command.layer = _layer;
    if (!_clips.empty()) {
        // An empty intersection means nothing could show, so the command is not recorded at all.
        if (_clips.back().IsEmpty()) {
            return;
        }
        command.clipped = true;
        command.clip = _clips.back();
    }
    // An entry with a value can only be the bottom one, because any push above it stores an empty
    // entry. Looking at the front therefore finds the target in force at any depth.
    if (!_targets.empty() && _targets.front().has_value()) {
        const TargetSection& section = *_targets.front();
        command.renderTarget = section.target.name;
        command.renderScale = section.target.renderScale;
        command.renderArea = section.area;
    }
    _commands.push_back(std::move(command));
}

void DrawList::FillRect(const ui::Rect& rect, Color color, float cornerRadius) {
    DrawCommand c;
    c.kind = DrawKind::FillRect;
    c.rect = rect;
    c.color = color;
    c.cornerRadius = cornerRadius;
    Add(std::move(c));
}

void DrawList::FillRect(const ui::Rect& rect, const ColorGradient& gradient, float cornerRadius) {
    DrawCommand c;
    c.kind = DrawKind::FillRect;
    c.rect = rect;
    c.gradient = gradient;
    c.cornerRadius = cornerRadius;
    Add(std::move(c));
}

void DrawList::OutlineRect(const ui::Rect& rect, Color color, float thickness, float cornerRadius) {
    DrawCommand c;
    c.kind = DrawKind::OutlineRect;
    c.rect = rect;
    c.color = color;
    c.thickness = thickness;
    c.cornerRadius = cornerRadius;
    Add(std::move(c));
}

void DrawList::FillEllipse(const ui::Rect& rect, Color color) {
    DrawCommand c;
    c.kind = DrawKind::FillEllipse;
    c.rect = rect;
    c.color = color;
    Add(std::move(c));
}

void DrawList::FillCircle(ui::Vec2 center, float radius, Color color) {
    FillEllipse({center.x - radius, center.y - radius, radius * 2.0f, radius * 2.0f}, color);
}

void DrawList::FillCrescent(ui::Vec2 center, float radius, ui::Vec2 bite, float biteRadius,
                            Color color) {
    using ui::Vec2;
    const Vec2 apart = center - bite;
    const float distance = apart.Length();
    // Written as negated comparisons so that a NaN distance is turned away too. Passing them also
    // makes a larger than focus, which keeps the square root below real.
    if (!(distance > 0.0f) || !(distance < biteRadius) || !(distance + radius > biteRadius)) {
        return;
    }
    // The circles' centres lie on the ellipse whose foci are the two centres: a circle of radius
    // r touching both outlines lies radius - r from `center` and biteRadius + r from `bite`.
    const float focus = distance * 0.5f;
    // The two distances add up to radius + biteRadius whatever r is, and that sum is the ellipse's
    // long axis. With radius 10, biteRadius 12 and centres 6 apart, a is 11, focus 3 and b about
    // 10.58.
    const float a = (radius + biteRadius) * 0.5f;
    const float b = std::sqrt(a * a - focus * focus);
    const Vec2 along = apart * (1.0f / distance);
    const Vec2 across{-along.y, along.x};
    const Vec2 middle = (center + bite) * 0.5f;
    // t = 0 is the point farthest from the bite, where the crescent is thickest. In the example it
    // lies 8 from `center`, so a circle of radius 2 fits there, half of the 4 pixel thickness.
    auto at = [&](float t) {
        return middle + along * (a * std::cos(t)) + across * (b * std::sin(t));
    };
    auto fitting = [&](Vec2 p) { return radius - (p - center).Length(); };
    // From the thickest part out to each horn, a circle every half radius (so the outline shows
    // no scallops), until they grow thinner than half a pixel; bounded whatever the sizes.
    constexpr int kMaxCirclesEachWay = 48;
    const float thickest = fitting(at(0.0f));
    FillCircle(at(0.0f), thickest, color);
    for (float side : {1.0f, -1.0f}) {
        float t = 0.0f;
        float r = thickest;
        for (int i = 0; i < kMaxCirclesEachWay; ++i) {
            // The ellipse's speed at t: how far a step of t moves along it.
            const float speed = std::hypot(a * std::sin(t), b * std::cos(t));
            // Dividing by the speed turns a distance in pixels into a step of t. The floor of 0.25
            // keeps the walk moving as circles shrink, and the one on the speed avoids dividing by
            // zero.
            t += side * std::max(r * 0.5f, 0.25f) / std::max(speed, 1e-3f);
            const Vec2 p = at(t);
            r = fitting(p);
            if (r < 0.5f) {
                break;
            }
            FillCircle(p, r, color);
        }
    }
}

void DrawList::OutlineEllipse(const ui::Rect& rect, Color color, float thickness) {
    DrawCommand c;
    c.kind = DrawKind::OutlineEllipse;
    c.rect = rect;
    c.color = color;
    c.thickness = thickness;
    Add(std::move(c));
}

void DrawList::Line(ui::Vec2 from, ui::Vec2 to, Color color, float thickness) {
    DrawCommand c;
    c.kind = DrawKind::Line;
    c.points = {from, to};
    c.color = color;
    c.thickness = thickness;
    // Spans the two end points without the thickness, so a horizontal line has a rect of zero
    // height.
    c.rect = ui::Rect::FromEdges(std::min(from.x, to.x), std::min(from.y, to.y),
                                 std::max(from.x, to.x), std::max(from.y, to.y));
    Add(std::move(c));
}

void DrawList::FillPolygon(std::vector<ui::Vec2> points, Color color) {
    if (points.size() < 3) {
        return;  // nothing with an area to draw
    }
    DrawCommand c;
    c.kind = DrawKind::Polygon;
    float l = points[0].x, t = points[0].y, r = l, b = t;
    for (ui::Vec2 p : points) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    c.rect = ui::Rect::FromEdges(l, t, r, b);
    // Moved only after the loop above has read the points for the bounding box.
    c.points = std::move(points);
    c.color = color;
    Add(std::move(c));
}

void DrawList::Sprite(std::string name, const ui::Rect& rect, Color tint) {
    DrawCommand c;
    c.kind = DrawKind::Sprite;
    c.name = std::move(name);
    c.rect = rect;
    c.color = tint;
    Add(std::move(c));
}

void DrawList::Text(std::string text, const ui::Rect& box, const TextStyle& style) {
    DrawCommand c;
    c.kind = DrawKind::Text;
    c.rect = box;
    c.color = style.color;
    c.gradient = style.gradient;
    c.weight = style.weight;
    c.align = style.align;
    c.verticalAlign = style.verticalAlign;
    // Fitted at once with the measurer set now, so a measurer set later does not change texts
    // already added. The text must still be intact here, hence its move comes afterwards.
    c.fontSize = style.autoSize ? FitFontSize(Measurer(), text, box.Size(), style.minSize,
                                              style.maxSize, style.weight)
                                : style.fontSize;
    c.text = std::move(text);
    Add(std::move(c));
}

std::vector<const DrawCommand*> DrawList::Sorted() const {
    std::vector<const DrawCommand*> sorted;
    sorted.reserve(_commands.size());
    for (const DrawCommand& c : _commands) {
        sorted.push_back(&c);
    }
    // The sort must be stable: commands of equal layer keep the order they were added in, which
    // decides what covers what. The pointers lead into the command list and hold until it next
    // changes.
    std::stable_sort(sorted.begin(), sorted.end(), [](const DrawCommand* a, const DrawCommand* b) {
        return a->layer < b->layer;
    });
    return sorted;
}

// With an area at (100, 50) and scale 0.5, a point at (140, 70) lands on (20, 10). Sizes are
// scaled but not shifted.
DrawCommand IntoTarget(const DrawCommand& c, const ui::Rect& area, float scale) {
    DrawCommand t = c;
    auto rect = [&](const ui::Rect& r) {
        return ui::Rect{(r.x - area.x) * scale, (r.y - area.y) * scale, r.width * scale,
                        r.height * scale};
    };
    t.rect = rect(c.rect);
    t.clip = rect(c.clip);
    for (ui::Vec2& p : t.points) {
        p = {(p.x - area.x) * scale, (p.y - area.y) * scale};
    }
    t.cornerRadius *= scale;
    t.thickness *= scale;
    t.fontSize *= scale;
    return t;
}

// Scale and area count as well as the name, so one name pushed with two areas gives two targets.
// Exact float comparison works because commands of one section carry copies of the same values.
bool SameTarget(const DrawCommand& a, const DrawCommand& b) {
    return a.renderTarget == b.renderTarget && a.renderScale == b.renderScale &&
           a.renderArea == b.renderArea;
}

}  // namespace engine
