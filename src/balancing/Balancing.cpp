/*
 * Combines level scaling, talents and Jelly boosts into a unit's maximum health and its damage and
 * attack-speed factors. The functions hold no state: level factors come from
 * EncounterUnitBalancing, talent factors from TalentsBalancing, and faction decides which of them
 * count. Health is returned as a finished BigInt, while damage and speed are plain factors for the
 * caller to apply.
 */
#include "balancing/Balancing.h"

namespace VorlApp {

VorlLib::BigInt Balancing::CalcUnitMaxHPMultiplier(
    const UnitBalancing& unitBalancing, UnitFaction unitFaction, int unitLevel,
    const TalentsBalancing& talentsBalancing, const TalentAttributes* talent, int talentLevel,
    const EncounterUnitBalancing& encounterBalancing) {
    double h = EncounterUnitBalancing::CalcUnitHPFactor(encounterBalancing, unitLevel);
    double t = unitFaction == UnitFaction::Enemy ? 1.0
                                                 : TalentsBalancing::CalcUnitMaxHpMultiplier(
                                                       talentsBalancing, talent, talentLevel);
    double factor = h * t;
    // The test is on the product, so h = 0.5 with t = 2 also returns the health as it stands, with
    // no conversion or multiplication to round it.
    if (factor == 1.0) {
        return unitBalancing.health;
    }
    return unitBalancing.health * VorlLib::BigInt(factor);
}

double Balancing::CalcUnitDamageMultiplier(UnitFaction unitFaction, int unitLevel,
                                           const TalentsBalancing& talentsBalancing,
                                           const TalentAttributes* talent, int talentLevel,
                                           const EncounterUnitBalancing& encounterBalancing,
                                           float jellyBoostDamageMultiplier) {
    double level = EncounterUnitBalancing::CalcUnitDamageFactor(encounterBalancing, unitLevel);
    if (unitFaction == UnitFaction::Enemy) {
        return level;
    }
    // Talent and boost are both single-precision factors; only the level factor is double.
    float talentAndBoost =
        TalentsBalancing::CalcUnitDamageMultiplier(talentsBalancing, talent, talentLevel) *
        jellyBoostDamageMultiplier;
    return level * static_cast<double>(talentAndBoost);
}

float Balancing::CalcUnitAttackSpeedMultiplier(UnitFaction unitFaction, int,
                                               const TalentsBalancing& talentsBalancing,
                                               const TalentAttributes* talent, int talentLevel,
                                               const EncounterUnitBalancing&,
                                               float jellyBoostAttackSpeedMultiplier) {
    // Health and damage test for Enemy, this tests for Player, so a faction that is neither would
    // get talents there but not here. The unnamed level and encounter parameters are ignored:
    // speed doesn't scale with level.
    if (unitFaction != UnitFaction::Player) {
        return 1.0f;
    }
    return TalentsBalancing::CalcUnitAttackSpeedMultiplier(talentsBalancing, talent, talentLevel) *
           jellyBoostAttackSpeedMultiplier;
}

}  // namespace VorlApp
