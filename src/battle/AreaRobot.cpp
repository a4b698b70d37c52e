#include "battle/AreaRobot.h"

#include <algorithm>

namespace VorlApp {

AreaRobot::AreaRobot(const AreaRobot& other)
    : EnemyUnit(other), IdleMaterial(other.IdleMaterial), AttackMaterial(other.AttackMaterial) {}

std::unique_ptr<engine::Component> AreaRobot::Clone() const {
    return std::unique_ptr<engine::Component>(new AreaRobot(*this));
}

void AreaRobot::Init() {
    EnemyUnit::Init();
    // The attack material glows on its own: it takes no part in the hit flash.
    _hasSecondMaterial = false;
    _stateData.mode |= Default;
    _secondMaterial = IdleMaterial;
    _animAttackMaterialTimer = 0.0f;
}

void AreaRobot::Act(const UpdateContext& context) {
    EnemyUnit::Act(context);
    if (_state == UnitState::ExecutePrimary) {
        _animAttackMaterialTimer += UnscaledDeltaTime(context) * 0.5f;
        _secondMaterial = AttackMaterial;
    } else {
        _animAttackMaterialTimer = 0.0f;
        _secondMaterial = IdleMaterial;
    }
}

float AreaRobot::EmissiveIntensity() const {
    // lerp(start, start x 50, timer), as a multiple of the start colour.
    return 1.0f + (kEmissiveIntensity - 1.0f) * std::clamp(_animAttackMaterialTimer, 0.0f, 1.0f);
}

}  // namespace VorlApp
