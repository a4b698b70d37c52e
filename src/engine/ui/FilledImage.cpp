/*
 * Draws an image in proportion to fillAmount: nothing at zero, the plain shape at one, and a part
 * of it in between. The linear methods draw the whole shape under a clip from FilledRect. The
 * radial method builds its own polygon from a sorted list of angles and ignores `origin`.
 */
#include "engine/ui/FilledImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace engine::ui {

namespace {
float Clamp01(float v) {
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;  // NaN counts as empty
}
}  // namespace

FilledImage::FilledImage(std::string imageName, Color imageColor)
    : Image(std::move(imageName), imageColor) {}

std::unique_ptr<Node> FilledImage::CloneSelf() const {
    return std::unique_ptr<Node>(new FilledImage(*this));
}

Rect FilledImage::FilledRect(const Rect& rect) const {
    float f = Clamp01(fillAmount);
    if (method == Method::Horizontal) {
        // For x = 10, width 200 and a fill of 0.25, w is 50: Start covers 10 to 60, End covers 160
        // to 210.
        float w = rect.width * f;
        return origin == Origin::Start ? Rect{rect.x, rect.y, w, rect.height}
                                       : Rect{rect.Right() - w, rect.y, w, rect.height};
    }
    float h = rect.height * f;
    return origin == Origin::Start ? Rect{rect.x, rect.Bottom() - h, rect.width, h}
                                   : Rect{rect.x, rect.y, rect.width, h};
}

void FilledImage::Draw(DrawContext& context) const {
    float f = Clamp01(fillAmount);
    if (!(f > 0.0f)) {
        return;
    }
    if (f >= 1.0f) {
        DrawShape(context, context.rect);
        return;
    }
    if (method != Method::Radial) {
        // The whole shape cut by a clip keeps rounded ends where they belong.
        context.list.PushClip(FilledRect(context.rect));
        DrawShape(context, context.rect);
        context.list.PopClip();
        return;
    }
    // A pie from the centre, following the rectangle's edges or the ellipse.
    constexpr float kPi = std::numbers::pi_v<float>;
    const Rect& r = context.rect;
    Vec2 c = r.Center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    float sweep = 2.0f * kPi * f;
    auto pointAt = [&](float angle) {
        // Angle 0 points up; positive angles turn clockwise on screen.
        float a = clockwise ? angle : -angle;
        Vec2 dir{std::sin(a), -std::cos(a)};
        if (shape == ImageShape::Ellipse) {
            return Vec2{c.x + dir.x * hw, c.y + dir.y * hh};
        }
        // Distance along the ray to the vertical edges; a nearly vertical ray gets a huge value so
        // the horizontal edge wins the min below.
        float tx = std::abs(dir.x) > 1e-6f ? hw / std::abs(dir.x) : 1e30f;
        float ty = std::abs(dir.y) > 1e-6f ? hh / std::abs(dir.y) : 1e30f;
        return c + dir * std::min(tx, ty);
    };
    std::vector<float> angles;
    // Steps span at most 4 degrees: a quarter fill sweeps 90 degrees, and 22.5 rounds up to 23
    // steps.
    int steps = std::max(2, static_cast<int>(std::ceil(sweep / (kPi / 45.0f))));
    for (int i = 0; i <= steps; ++i) {
        angles.push_back(sweep * static_cast<float>(i) / static_cast<float>(steps));
    }
    if (shape == ImageShape::Rectangle && hw > 0.0f && hh > 0.0f) {
        // The corners, so the pie's outline bends exactly there.
        float corner = std::atan2(hw, hh);
        for (float a : {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner}) {
            if (a < sweep) {
                angles.push_back(a);
            }
        }
        // The corners were appended at the end; unsorted, the outline would cross itself.
        std::sort(angles.begin(), angles.end());
    }
    std::vector<Vec2> points{c};
    for (float a : angles) {
        points.push_back(pointAt(a));
    }
    context.list.FillPolygon(std::move(points), FinalColor(context.alpha));
}

}  // namespace engine::ui
