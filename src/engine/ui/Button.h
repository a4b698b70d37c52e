#pragma once

#include <functional>
#include <string>

#include "engine/ui/Image.h"

namespace engine::ui {

// A pressable image. A click is a press and a release on the button without a
// drag in between. The tint of `target` (the button itself by default)
// follows the state: disabled when not interactable (here or above),
// pressed while held with the pointer over it, hovered, or normal.
class Button : public Image {
public:
    enum class State { Normal, Hovered, Pressed, Disabled };

    explicit Button(std::string name = {}, Color color = Color::White());

    std::function<void()> onClick;

    Color normalTint = Color::White();
    Color hoverTint = Color::FromHex(0xF0F0F0FF);
    Color pressedTint = Color::FromHex(0xC8C8C8FF);
    Color disabledTint = Color::FromHex(0xC8C8C880);
    // The image whose tint follows the state; null (or a destroyed image)
    // means this button.
    void SetTarget(Image* image) { _target = NodeRef(image); }
    Image* Target() const;

    State CurrentState() const;
    Color CurrentTint() const;

    bool HandlesPress() const override { return true; }
    void PointerEnter(const PointerEvent& e) override;
    void PointerExit(const PointerEvent& e) override;
    void PointerDown(const PointerEvent& e) override;
    void PointerUp(const PointerEvent& e) override;
    void PointerClick(const PointerEvent& e) override;

protected:
    Button(const Button&) = default;
    void Draw(DrawContext& context) const override;
    std::unique_ptr<Node> CloneSelf() const override;
    void RemapAfterClone(const CloneMap& map) override;

private:
    void ApplyTint() const;

    NodeRef _target;
    int _hovering = 0;  // pointers over the button
    bool _pressed = false;
};

}  // namespace engine::ui
