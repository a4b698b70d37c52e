/*
 * Puts the soldier's own skills, projectiles and patterns into the unit's state at each Act, nulls
 * included, and then runs the ordinary unit step.
 */
#include "battle/UniversalSoldier.h"

namespace VorlApp {

std::unique_ptr<engine::Component> UniversalSoldier::Clone() const {
    return std::unique_ptr<engine::Component>(new UniversalSoldier(*this));
}

void UniversalSoldier::Act(const UpdateContext& context) {
    // Filled before Unit::Act, so the base step starts from these values.
    _stateData.mode = Default;
    _stateData.primarySkill = PrimarySkill;
    _stateData.secondarySkill = SecondarySkill;
    _stateData.primaryProjectile = PrimaryProjectile;
    _stateData.secondaryProjectile = SecondaryProjectile;
    _stateData.primaryPattern = PrimaryPattern;
    _stateData.secondaryPattern = SecondaryPattern;
    Unit::Act(context);
}

}  // namespace VorlApp
