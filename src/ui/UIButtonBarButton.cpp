/*
 * Builds one page button with its icon, label, badge and a node that catches taps while it is
 * locked. Two states drive the look, the button node's `interactable` and `_isSelected`; the
 * setters change one of them and `ApplyLook` then redraws everything from both. Before `Build` the
 * lock setter has no effect.
 */
#include "ui/UIButtonBarButton.h"

#include "engine/ui/Button.h"
#include "ui/FancyText.h"

namespace VorlApp {

using engine::Color;

void UIButtonBarButton::Build(engine::ui::Node& bar, const std::string& name,
                              const std::string& label, ArtImage::Kind icon, float from, float to) {
    auto* button = bar.CreateChild<engine::ui::Button>(name, Color::FromHex(0x4B3B7EFF));
    button->anchorMin = {from, 0.0f};
    button->anchorMax = {to, 1.0f};
    button->pivot = {0.5f, 0.5f};
    // Negative deltas shrink the button within its share: 3 units free on the left and right, 6
    // above and below.
    button->sizeDelta = {-6.0f, -12.0f};
    button->anchoredPosition = {0.0f, 0.0f};
    button->cornerRadius = 14;
    button->outlineThickness = 2;
    button->outlineColor = Color::FromHex(0x6F5BB0FF);
    // This handler and the one for locked taps capture `this`, so the object must not move after
    // `Build`.
    button->onClick = [this] { OnClicked.Raise(); };
    _button = button;

    _kind = icon;
    _icon = button->CreateChild<ArtImage>("Icon", icon);
    _icon->SetFixed({0.5f, 0.0f}, {0.0f, 6.0f}, {30.0f, 30.0f});
    _icon->pivot = {0.5f, 0.0f};

    auto* text = button->CreateChild<FancyText>("Label");
    text->anchorMin = {0.0f, 1.0f};
    text->anchorMax = {1.0f, 1.0f};
    text->pivot = {0.5f, 1.0f};
    text->sizeDelta = {-4.0f, 20.0f};
    text->anchoredPosition = {0.0f, -4.0f};
    text->SetTextSize(FancyText::Size::S);
    text->style.weight = engine::FontWeight::Bold;
    text->outlineWidth = 1.0f;
    text->SetText(label);
    _label = text;

    _badge.Build(*button);

    auto* lockedTap = button->CreateChild<engine::ui::Node>("LockedTap");
    lockedTap->SetStretch();
    lockedTap->raycastTarget = true;
    lockedTap->onPointerClick = [this](const engine::ui::PointerEvent&) { OnLockedTapped.Raise(); };
    _lockedTap = lockedTap;
    // The setters skip unchanged values, so without this call a new button would keep its tap
    // catcher active until its first change.
    ApplyLook();
}

void UIButtonBarButton::SetInteractable(bool interactable) {
    if (_button == nullptr || _button->interactable == interactable) {
        return;
    }
    _button->interactable = interactable;
    ApplyLook();
}

bool UIButtonBarButton::IsInteractable() const {
    return _button != nullptr && _button->interactable;
}

void UIButtonBarButton::SetSelected(bool selected) {
    if (_isSelected == selected) {
        return;
    }
    _isSelected = selected;
    ApplyLook();
}

void UIButtonBarButton::ApplyLook() {
    if (_button == nullptr) {
        return;
    }
    // The page on screen stands out; a locked page's button is faded with a padlock.
    _button->color = _isSelected ? Color::FromHex(0x8B6FE0FF) : Color::FromHex(0x4B3B7EFF);
    _button->outlineColor = _isSelected ? Color::FromHex(0xFFE27AFF) : Color::FromHex(0x6F5BB0FF);
    // Grows in height only, so the selected button does not widen towards its neighbours.
    _button->scale = _isSelected ? engine::ui::Vec2{1.0f, 1.06f} : engine::ui::Vec2{1.0f, 1.0f};
    if (_label != nullptr) {
        _label->SetGrayedOut(!_button->interactable);
    }
    if (_lockedTap != nullptr) {
        // On only while locked, so taps reach the button itself once it is unlocked.
        _lockedTap->active = !_button->interactable;
    }
    if (_icon != nullptr) {
        // `_kind` keeps the page's own icon, so unlocking can bring it back after the padlock.
        _icon->kind = _button->interactable ? _kind : ArtImage::Kind::Lock;
        _icon->alpha = _button->interactable ? 1.0f : 0.6f;
    }
}

}  // namespace VorlApp
