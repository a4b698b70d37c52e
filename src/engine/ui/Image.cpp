#include "engine/ui/Image.h"

#include <utility>

namespace engine::ui {

Image::Image(std::string imageName, Color imageColor)
    : Node(std::move(imageName)), color(imageColor) {
    raycastTarget = true;
}

std::unique_ptr<Node> Image::CloneSelf() const {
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
        float thickness = outlineThickness * context.unitScale;
        if (shape == ImageShape::Ellipse) {
            context.list.OutlineEllipse(rect, line, thickness);
        } else {
            context.list.OutlineRect(rect, line, thickness, radius);
        }
    }
}

}  // namespace engine::ui
