#pragma once

#include <optional>
#include <string>

#include "engine/Color.h"
#include "engine/ColorGradient.h"
#include "engine/ui/Node.h"

namespace engine::ui {

enum class ImageShape { Rectangle, Ellipse };

// A coloured shape over the node's rectangle: a rectangle with rounded
// corners or an ellipse (blob), with an optional outline, or the sprite of
// that name when one is given. An image is a raycast target by default.
class Image : public Node {
public:
    explicit Image(std::string name = {}, Color color = Color::White());

    Color color = Color::White();
    // Multiplied with `color`; buttons set it from their state.
    Color tint = Color::White();
    // Multiplied with `color` over the rectangle, top to bottom.
    std::optional<ColorGradient> gradient;
    ImageShape shape = ImageShape::Rectangle;
    // Canvas units; clamped to half the shorter side when drawn.
    float cornerRadius = 0.0f;
    // Canvas units, drawn just inside the rectangle.
    float outlineThickness = 0.0f;
    Color outlineColor = Color::Black();
    // Drawn instead of the shape when not empty.
    std::string sprite;

    // The fill colour after tint and inherited alpha.
    Color FinalColor(float inheritedAlpha) const;

protected:
    Image(const Image&) = default;
    void Draw(DrawContext& context) const override;
    std::unique_ptr<Node> CloneSelf() const override;
    // Draws the shape (or sprite) and its outline over `rect` in pixels.
    void DrawShape(DrawContext& context, const Rect& rect) const;
};

}  // namespace engine::ui
