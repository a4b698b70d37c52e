#pragma once

#include <functional>

#include "meta/TalentsController.h"
#include "art/ArtImage.h"

namespace engine::ui {
class Button;
class Image;
class Node;
}  // namespace engine::ui

namespace VorlApp {

class FancyText;

// One row of the talents page: the talent's icon, name and description, its level and value,
// and the upgrade button with the price in Bolts. A talent not yet unlocked shows the stage
// whose first victory unlocks it instead of the button.
class UITalent {
public:
    static constexpr float kHeight = 104.0f;

    // Makes the row under `parent`; a press on the upgrade button calls `onUpgrade`.
    void Build(engine::ui::Node& parent, std::function<void()> onUpgrade);
    // Shows `talent`; `bolts` decides whether the upgrade can be paid.
    void UpdateData(const TalentsController::Talent& talent, const VorlLib::BigInt& bolts);

    // The picture that stands for a talent, by what the talent changes.
    static ArtImage::Kind IconFor(const TalentAttributes& attributes);

    engine::ui::Image* Root() const { return _root; }
    engine::ui::Button* UpgradeButton() const { return _button; }
    const FancyText* ValueText() const { return _value; }
    const FancyText* LevelText() const { return _level; }
    const FancyText* UnlockText() const { return _unlock; }
    // Whether the upgrade button takes presses now.
    bool CanUpgrade() const;

private:
    engine::ui::Image* _root = nullptr;
    ArtImage* _icon = nullptr;
    FancyText* _name = nullptr;
    FancyText* _description = nullptr;
    FancyText* _value = nullptr;
    FancyText* _level = nullptr;
    FancyText* _unlock = nullptr;
    engine::ui::Button* _button = nullptr;
    FancyText* _price = nullptr;
    ArtImage* _priceIcon = nullptr;
};

}  // namespace VorlApp
