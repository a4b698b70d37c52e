#pragma once

#include <string>

#include "app/Event.h"
#include "art/ArtImage.h"
#include "ui/UIBadge.h"

namespace engine::ui {
class Button;
class Node;
}  // namespace engine::ui

namespace VorlApp {

class FancyText;

// One button of the page bar: its press raises `OnClicked`; it carries the page's badge and
// shows whether its page is the one on screen ("isSelected").
class UIButtonBarButton {
public:
    // Makes the button under `bar`, over the share of its width from `from` to `to` (0..1).
    void Build(engine::ui::Node& bar, const std::string& name, const std::string& label,
               ArtImage::Kind icon, float from, float to);

    Event OnClicked;
    // A tap on the button while it is locked: the bar tells what unlocks the page.
    Event OnLockedTapped;

    void SetInteractable(bool interactable);
    bool IsInteractable() const;
    void SetSelected(bool selected);
    bool IsSelected() const { return _isSelected; }

    engine::ui::Button* Button() const { return _button; }
    UIBadge& Badge() { return _badge; }
    const UIBadge& Badge() const { return _badge; }

private:
    void ApplyLook();

    engine::ui::Button* _button = nullptr;
    // Over the button while it is locked, to hear the taps the locked button ignores.
    engine::ui::Node* _lockedTap = nullptr;
    ArtImage* _icon = nullptr;
    ArtImage::Kind _kind = ArtImage::Kind::None;
    FancyText* _label = nullptr;
    UIBadge _badge;
    bool _isSelected = false;
};

}  // namespace VorlApp
