/*
 * Draws a node's string in its rectangle, leaving the stored style in canvas units and handing the
 * draw list a copy converted to pixels.
 */
#include "engine/ui/Text.h"

#include <utility>

namespace engine::ui {

Text::Text(std::string nodeName, std::string value)
    : Node(std::move(nodeName)), text(std::move(value)) {}

std::unique_ptr<Node> Text::CloneSelf() const {
    return std::unique_ptr<Node>(new Text(*this));
}

void Text::Draw(DrawContext& context) const {
    if (text.empty()) {
        return;
    }
    TextStyle pixels = style;
    // Font size 20 at a unit scale of 1.5 becomes 30 pixels; the auto-size limits must scale alike
    // to keep their proportion to it.
    pixels.fontSize *= context.unitScale;
    pixels.minSize *= context.unitScale;
    pixels.maxSize *= context.unitScale;
    pixels.color = style.color.Faded(context.alpha);
    context.list.Text(text, context.rect, pixels);
}

}  // namespace engine::ui
