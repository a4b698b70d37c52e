/*
 * Turns the health of the unit on or above its object into a gauge value, colour and visibility,
 * worked out again on each Update.
 */
#include "battle/HealthSlider.h"

#include <algorithm>
#include <cmath>

#include "battle/Unit.h"
#include "battle/UnitAttributes.h"
#include "engine/SceneObject.h"

namespace VorlApp {

void HealthSlider::Start() {
    _minValue = 0.0f;
    _maxValue = 1.0f;
    _value = 1.0f;
}

void HealthSlider::Update(const engine::FrameClock& clock) {
    (void)clock;
    Refresh();
}

const Unit* HealthSlider::FindUnit() const {
    return Owner() != nullptr ? Owner()->GetComponentInParent<Unit>() : nullptr;
}

void HealthSlider::Refresh() {
    const Unit* unit = FindUnit();
    const UnitAttributes* attributes = unit != nullptr ? unit->Attributes() : nullptr;
    if (attributes == nullptr) {
        // Value and colour keep their last state while the gauge is hidden.
        _shown = false;
        return;
    }
    const CoreAttributes& core = attributes->core;
    const VorlLib::BigInt zero(0);
    // A maximum of 0 or less is not divided by: any health then counts as full, none as empty.
    double ratio = core.maxHealth > zero
                       ? VorlLib::BigInt::Divide(core.health, core.maxHealth).ToDouble()
                       : (core.health > zero ? 1.0 : 0.0);
    // Clamp would let a NaN through, so it becomes 0; an infinite ratio becomes 1.
    if (!std::isfinite(ratio)) {
        ratio = std::isnan(ratio) ? 0.0 : 1.0;
    }
    _value = std::clamp(static_cast<float>(ratio), _minValue, _maxValue);
    _fillColor = core.faction == UnitFaction::Enemy ? EnemyColor : FriendlyColor;
    _shown = core.health > zero;
}

}  // namespace VorlApp
