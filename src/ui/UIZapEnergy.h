#pragma once

#include <functional>

#include "engine/Vector.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {
class FilledImage;
class Image;
class Node;
class Text;
}  // namespace engine::ui

namespace VorlApp {

struct Player;
struct UI;

// The Zap energy meter over the battle and the battle area as the Zap's touch area. While the
// finger is down on the battle the Zap fires at the touch point, again every `triggerRate`
// seconds while held; lifting the finger makes the next press fire at once. Hidden, and deaf
// to touches, until the player has unlocked the Zap.
class UIZapEnergy {
public:
    // Turns a touch on the area (canvas units) into the battle's viewport point (0..1, y up).
    std::function<engine::Vector2(engine::ui::Vec2 canvasPoint)> ToViewport;

    // Makes the meter under `parent` and listens to presses on `zapArea`.
    void Build(engine::ui::Node& parent, engine::ui::Node& zapArea);
    // One frame: meter, held-down repeats, feedback.
    void Update(const Player& player, UI& ui, float deltaSeconds);

    void PointerDown(engine::ui::Vec2 canvasPoint);
    void PointerUp();

    bool IsHeld() const { return _buttonIsHeldDown; }
    bool IsVisible() const;
    float Progress() const;
    bool EnergyIsFull() const { return _energyIsFull; }
    // How many zaps were fired with enough energy, and how many found it lacking.
    int Triggers() const { return _triggers; }
    int Insufficient() const { return _insufficient; }
    engine::Vector2 TouchPosition() const { return _touchPosition; }

private:
    engine::ui::Node* _root = nullptr;
    engine::ui::FilledImage* _progress = nullptr;
    engine::ui::Image* _flash = nullptr;
    engine::ui::Text* _label = nullptr;
    bool _started = false;
    bool _buttonIsHeldDown = false;
    float _buttonHoldTimer = 0.0f;
    bool _energyIsFull = false;
    engine::Vector2 _touchPosition{};
    int _triggers = 0;
    int _insufficient = 0;
    // Feedback of the last zap: 1 right after it, falling to 0; red when energy was lacking.
    float _flashTime = 0.0f;
    bool _flashInsufficient = false;
};

}  // namespace VorlApp
