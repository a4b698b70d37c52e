/*
 * Keeps a button's hover count and pressed flag up to date from pointer callbacks and turns them
 * into a tint. CurrentState derives the state afresh from those fields and interactability,
 * CurrentTint maps it to a colour, and ApplyTint writes that into the target image. The callbacks
 * update the fields first, then tint, then forward to Image.
 */
#include "engine/ui/Button.h"

#include <utility>

namespace engine::ui {

Button::Button(std::string buttonName, Color buttonColor)
    : Image(std::move(buttonName), buttonColor) {}

std::unique_ptr<Node> Button::CloneSelf() const {
    auto clone = std::unique_ptr<Button>(new Button(*this));
    // No pointer has entered the copy, so a copied count would have no matching exit and would
    // keep it looking hovered.
    clone->_hovering = 0;
    clone->_pressed = false;
    return clone;
}

void Button::RemapAfterClone(const CloneMap& map) {
    // A target missing from the map lies outside the cloned tree and stays shared with the
    // original.
    auto it = map.find(_target.Get());
    if (it != map.end()) {
        _target = NodeRef(it->second);
    }
}

Image* Button::Target() const {
    return dynamic_cast<Image*>(_target.Get());
}

Button::State Button::CurrentState() const {
    if (!InteractableInHierarchy()) {
        return State::Disabled;
    }
    // Sliding off while holding shows Normal, and sliding back shows Pressed again, because
    // _pressed survives the exit.
    if (_pressed && _hovering > 0) {
        return State::Pressed;
    }
    return _hovering > 0 ? State::Hovered : State::Normal;
}

Color Button::CurrentTint() const {
    switch (CurrentState()) {
        case State::Disabled:
            return disabledTint;
        case State::Pressed:
            return pressedTint;
        case State::Hovered:
            return hoverTint;
        case State::Normal:
            break;
    }
    return normalTint;
}

void Button::ApplyTint() const {
    Image* image = Target();
    if (image == nullptr) {
        image = const_cast<Button*>(this);
    }
    image->tint = CurrentTint();
}

void Button::PointerEnter(const PointerEvent& e) {
    ++_hovering;
    ApplyTint();
    Image::PointerEnter(e);
}

void Button::PointerExit(const PointerEvent& e) {
    if (_hovering > 0) {
        --_hovering;
    }
    ApplyTint();
    Image::PointerExit(e);
}

void Button::PointerDown(const PointerEvent& e) {
    _pressed = true;
    ApplyTint();
    Image::PointerDown(e);
}

void Button::PointerUp(const PointerEvent& e) {
    _pressed = false;
    ApplyTint();
    Image::PointerUp(e);
}

void Button::PointerClick(const PointerEvent& e) {
    if (!InteractableInHierarchy() || !ActiveInHierarchy()) {
        return;
    }
    Image::PointerClick(e);
    if (onClick) {
        auto copy = onClick;  // the handler may destroy this button
        copy();
    }
}

void Button::Draw(DrawContext& context) const {
    // Interactable can change without any pointer event.
    ApplyTint();
    Image::Draw(context);
}

}  // namespace engine::ui
