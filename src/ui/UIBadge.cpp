/*
 * Builds a round marker once, hidden, with a number text and a "!" text in the same place; Show
 * picks which of the two is active and Hide switches the whole badge off. Build has to come before
 * Show for anything to appear.
 */
#include "ui/UIBadge.h"

#include "engine/ui/Image.h"
#include "ui/FancyText.h"

namespace VorlApp {

using engine::Color;

void UIBadge::Build(engine::ui::Node& parent) {
    auto* badge = parent.CreateChild<engine::ui::Image>("Badge", Color::FromHex(0xF0453AFF));
    badge->SetFixed({1.0f, 0.0f}, {-6.0f, 4.0f}, {26.0f, 26.0f});
    badge->pivot = {1.0f, 0.0f};
    badge->shape = engine::ui::ImageShape::Ellipse;
    badge->outlineThickness = 2;
    badge->outlineColor = Color::FromHex(0xFFFFFFFF);
    badge->raycastTarget = false;
    badge->active = false;
    _root = badge;

    auto* text = badge->CreateChild<FancyText>("Number");
    text->SetStretch();
    text->style.fontSize = 14;
    text->style.weight = engine::FontWeight::Bold;
    text->outlineWidth = 0.0f;
    text->shadowOffset = 0.0f;
    _text = text;
    auto* action = badge->CreateChild<FancyText>("Action");
    action->SetStretch();
    // Copied once the number's style is complete, so both texts look alike; later changes to one
    // do not reach the other.
    action->style = text->style;
    action->outlineWidth = 0.0f;
    action->shadowOffset = 0.0f;
    action->SetText("!");
    _action = action;
}

// Before Build only the number is recorded. Zero is shown as a number; only an empty value gives
// the mark.
void UIBadge::Show(std::optional<int> number) {
    _number = number;
    if (_root == nullptr) {
        return;
    }
    if (number.has_value()) {
        _text->SetNumber(*number, NumberFormat::Number, Rounding::None, 0);
    }
    _text->active = number.has_value();
    _action->active = !number.has_value();
    _root->active = true;
}

void UIBadge::Hide() {
    _number.reset();
    if (_root != nullptr) {
        _root->active = false;
    }
}

bool UIBadge::IsVisible() const {
    return _root != nullptr && _root->active;
}

}  // namespace VorlApp
