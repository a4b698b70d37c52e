#pragma once

#include <string>

#include "engine/Color.h"

namespace engine::ui {
class Image;
class Node;
}  // namespace engine::ui

namespace VorlApp {

class ArtImage;
class FancyText;
class UIBurst;
struct AdBoostDefinition;

// One boost of the boosts page: its icon, name, description and strength, bright while its
// timer segment is active and greyed out otherwise. A boost that starts to run while the page
// shows it bursts over its icon.
class UIAdBoost {
public:
    static constexpr engine::Color kInactiveBackgroundColor = engine::Color::FromHex(0x3A3160FF);
    static constexpr float kInactiveIconAlpha = 0.45f;

    // A row of `height` canvas units, `y` below the top of `parent`.
    void Build(engine::ui::Node& parent, const std::string& name, float y, float height);
    // Icon, name, description, and the value with one decimal: per second for the automatic
    // Zaps, a multiplier for the others.
    void SetData(const AdBoostDefinition& definition);
    void SetActive(bool active);
    // One frame of the burst, in real time.
    void Update(float unscaledDeltaSeconds);
    void StartUnlockVfx();

    engine::ui::Image* Background() const { return _background; }
    const FancyText* Name() const { return _name; }
    const FancyText* Description() const { return _description; }
    const FancyText* Value() const { return _value; }
    bool IsActive() const { return _active; }
    const UIBurst* UnlockBurst() const { return _unlockBurst; }

private:
    void ShowActive(bool active);

    engine::ui::Image* _background = nullptr;
    ArtImage* _icon = nullptr;
    FancyText* _name = nullptr;
    FancyText* _description = nullptr;
    FancyText* _value = nullptr;
    UIBurst* _unlockBurst = nullptr;
    bool _active = false;
    // Whether the page has set the boost's state yet: the first one it sets only shows.
    bool _shown = false;
};

}  // namespace VorlApp
