/*
 * Draws a filled shape or a sprite over a node's rectangle, with an optional outline on top. The
 * tree walk calls Draw with a rectangle already in pixels and the accumulated alpha, and Draw
 * hands both to DrawShape, which can also be given another rectangle. Lengths stored in canvas
 * units are multiplied by the context's unit scale on the way.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <utility>

namespace engine::ui {

Image::Image(std::string imageName, Color imageColor)
    : Node(std::move(imageName)), color(imageColor) {
    raycastTarget = true;
}

std::unique_ptr<Node> Image::CloneSelf() const {
    // Plain `new`, because the copy constructor is protected and `std::make_unique` could not
    // reach it.
    return std::unique_ptr<Node>(new Image(*this));
}

Color Image::FinalColor(float inheritedAlpha) const {
    return Multiply(color, tint).Faded(inheritedAlpha);
}

void Image::Draw(DrawContext& context) const {
    DrawShape(context, context.rect);
}

void Image::DrawShape(DrawContext& context, const Rect& rect) const {
    Color fill = FinalColor(context.alpha);
    float radius = cornerRadius * context.unitScale;
    // The first match wins: a sprite hides shape and gradient, and an ellipse ignores the
    // gradient. The outline below is drawn in every case.
    if (!sprite.empty()) {
        context.list.Sprite(sprite, rect, fill);
    } else if (shape == ImageShape::Ellipse) {
        context.list.FillEllipse(rect, fill);
    } else if (gradient) {
        ColorGradient g = gradient->Tinted(fill);
        context.list.FillRect(rect, g, radius);
    } else {
        context.list.FillRect(rect, fill, radius);
    }
    if (outlineThickness > 0.0f) {
        Color line = outlineColor.Faded(context.alpha);
        // Inside the rectangle, so an outline never overlaps the neighbours.
        float thickness = std::min(outlineThickness * context.unitScale,
                                   std::min(rect.width, rect.height) * 0.5f);
        // The inset rectangle is the middle of the line: thickness 4 on a width of 100 gives x + 2
        // and width 96, and the corner radius shrinks by the same 2.
        float half = thickness * 0.5f;
        Rect inner{rect.x + half, rect.y + half, rect.width - thickness, rect.height - thickness};
        if (shape == ImageShape::Ellipse) {
            context.list.OutlineEllipse(inner, line, thickness);
        } else {
            context.list.OutlineRect(inner, line, thickness, std::max(radius - half, 0.0f));
        }
    }
}

}  // namespace engine::ui
