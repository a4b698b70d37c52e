/*
 * Draws a text over eight shifted copies of itself in the outline colour, which together form its
 * rim and drop shadow.
 */
#include "art/OutlinedText.h"

namespace VorlApp {

OutlinedText::OutlinedText(std::string name, std::string text)
    : engine::ui::Text(std::move(name), std::move(text)) {
    style.weight = engine::FontWeight::Bold;
}

std::unique_ptr<engine::ui::Node> OutlinedText::CloneSelf() const {
    // Plain `new`, because the copy constructor is protected and `std::make_unique` could not
    // reach it.
    return std::unique_ptr<engine::ui::Node>(new OutlinedText(*this));
}

void OutlinedText::Draw(engine::ui::DrawContext& context) const {
    if (text.empty()) {
        return;
    }
    if (outlineWidth > 0.0f) {
        engine::TextStyle rim = style;
        rim.fontSize *= context.unitScale;
        rim.minSize *= context.unitScale;
        rim.maxSize *= context.unitScale;
        rim.color = outlineColor.Faded(context.alpha);
        // A gradient left in the copied style could colour the rim like the text.
        rim.gradient.reset();
        float w = outlineWidth * context.unitScale;
        float down = shadowOffset * context.unitScale;
        const engine::ui::Vec2 offsets[] = {{-w, 0},    {w, 0},    {0, -w},  {0, w + down},
                                            {-w, down}, {w, down}, {-w, -w}, {w, -w}};
        for (engine::ui::Vec2 o : offsets) {
            engine::ui::Rect r = context.rect;
            r.x += o.x;
            r.y += o.y;
            context.list.Text(text, r, rim);
        }
    }
    // Must come last, so the real text lies on top of its rim.
    engine::ui::Text::Draw(context);
}

}  // namespace VorlApp
