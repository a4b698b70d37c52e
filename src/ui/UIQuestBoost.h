#pragma once

#include <string>

#include "art/ArtImage.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {
class Image;
class Node;
}  // namespace engine::ui

namespace VorlApp {

class FancyText;

// One quest boost badge beside the battle: the boost's icon and its multiplier ("x 1.2"). A
// tap on the badges extends them for a while to show the boost's name too; a value above the
// last one shown flashes the badge. Starts hidden.
class UIQuestBoost {
public:
    // Seconds an extended badge shows the name, and an upgrade flash lasts.
    static constexpr float kExtendSeconds = 3.0f;
    static constexpr float kUpgradeSeconds = 0.6f;

    // Makes the badge under `parent`, `size` large at `position` from the parent's upper right
    // corner.
    void Build(engine::ui::Node& parent, engine::ui::Vec2 position, engine::ui::Vec2 size);

    // The icon and name; the value in the multiplier format with one decimal. A value above
    // the last one shown plays the upgrade flash.
    void SetQuestBoost(ArtImage::Kind icon, const std::string& name, float value);
    void SetVisible(bool visible);
    // Shows the name beside the value for kExtendSeconds.
    void Extend();
    void Update(float unscaledDeltaSeconds);

    bool IsVisible() const { return _visible; }
    bool IsExtended() const { return _extendTime > 0.0f; }
    bool IsUpgrading() const { return _upgradeTime > 0.0f; }
    // The last value shown; 1 before any.
    float Value() const { return _value; }
    const FancyText* ValueText() const { return _valueText; }
    const FancyText* NameText() const { return _nameText; }
    engine::ui::Image* Root() const { return _root; }

private:
    engine::ui::Image* _root = nullptr;
    ArtImage* _icon = nullptr;
    FancyText* _valueText = nullptr;
    FancyText* _nameText = nullptr;
    engine::ui::Vec2 _size;
    float _value = 1.0f;
    bool _visible = false;
    float _extendTime = 0.0f;
    float _upgradeTime = 0.0f;
};

}  // namespace VorlApp
