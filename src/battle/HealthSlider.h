#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace VorlApp {

class Unit;

// A slim health gauge that is part of a unit's own object, as a unit template may carry one:
// it goes, moves and fades with the unit. It only keeps what the gauge shows (a value in its
// range, a fill colour, whether it shows); the battle area draws it under the unit's feet as part
// of the unit's picture (BattleSnapshotReader reads it, BattleAreaView draws it). The shipped
// templates carry none: the HUD's health bar over each unit tells the same.
class HealthSlider : public engine::Component {
public:
    engine::Color EnemyColor = engine::Color::FromHex(0xE8434FFF);
    engine::Color FriendlyColor = engine::Color::FromHex(0x6BE36BFF);

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<HealthSlider>(*this);
    }

    // The range is 0 to 1 and the value 1 from the start.
    void Start() override;
    void Update(const engine::FrameClock& clock) override;
    // The frame step: value = health / max health of the unit's core attributes, the fill in the
    // colour of the unit's faction, shown only while health is above 0. Without a unit (or its
    // attributes) it is hidden.
    void Refresh();

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    float Value() const { return _value; }
    engine::Color FillColor() const { return _fillColor; }
    bool IsShown() const { return _shown; }

private:
    const Unit* FindUnit() const;

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 1.0f;
    engine::Color _fillColor = engine::Color::FromHex(0x6BE36BFF);
    bool _shown = true;
};

}  // namespace VorlApp
