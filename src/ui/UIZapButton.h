#pragma once

#include <functional>

#include "engine/Vector.h"
#include "engine/ui/Geometry.h"

namespace engine {
class FrameClock;
}
namespace engine::ui {
class Button;
class FilledImage;
class Node;
}  // namespace engine::ui

namespace VorlApp {

class ArtImage;
struct UI;

// The Zap's own button: a round button beside the fight with a ring of the Zap energy. While it
// is held the Zap fires, again every `triggerRate` seconds of frame time; lifting the finger
// makes the next press fire at once. Each zap aims where `Aim` says (the battle screen aims at
// the Bot nearest the Jellies); without an aim it carries no point on the battle. While the Zap
// is still locked the whole button is off: not drawn and not hit.
class UIZapButton {
public:
    // The viewport point of a zap without an aim: outside the battle, so no Bot is under it.
    static constexpr engine::Vector2 kNoAim{-1.0f, -1.0f};

    // The battle's viewport point a zap of the button goes to, asked at each zap.
    std::function<engine::Vector2()> Aim;

    // Makes the button under `parent`, `size` large, `position` away from its anchor. `anchor`
    // is both the point of `parent` the button is placed from and the button's own
    // point placed there (0, 0 the upper left, 1, 1 the lower right).
    void Build(engine::ui::Node& parent, engine::ui::Vec2 anchor, engine::ui::Vec2 position,
               engine::ui::Vec2 size);
    // One frame: `locked` while the player has not unlocked the Zap.
    void Update(bool locked, UI& ui, const engine::FrameClock& clock);

    void PointerDown();
    void PointerUp();

    bool IsHeld() const { return _isHeld; }
    // Whether the button is on screen and takes presses.
    bool IsEnabled() const;
    // The energy ring's share, 0..1.
    float Progress() const;
    engine::ui::Button* Button() const { return _button; }

private:
    engine::ui::Button* _button = nullptr;
    engine::ui::FilledImage* _progress = nullptr;
    ArtImage* _icon = nullptr;
    bool _isHeld = false;
    float _holdTimer = 0.0f;
};

}  // namespace VorlApp
