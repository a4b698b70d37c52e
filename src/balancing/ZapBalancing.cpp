/*
 * Derives Zap strength, timing and energy from the base numbers and the talents. For trigger rate,
 * recharge rate and maximum energy, talent level 0 selects the start value, and any other level
 * reads the talent's curve instead of adding to that start value.
 */
#include "balancing/ZapBalancing.h"

#include <cmath>

#include "balancing/TalentAttributes.h"

namespace VorlApp {

namespace {

float TalentValue(const TalentAttributes* talent, int level) {
    return talent == nullptr ? 0.0f : static_cast<float>(talent->CalculateValue(level));
}

}  // namespace

double ZapBalancing::CalculateZapStrength(const ZapBalancing& balancing, int zapLevel) {
    // A factor of 1.5 at level 3 gives 1.5 squared, 2.25; level 1 and anything below it give 1.
    return std::pow(static_cast<double>(balancing.LevelUpDamageFactor),
                    zapLevel > 1 ? zapLevel - 1 : 0);
}

float ZapBalancing::CalculateZapButtonTriggerRate(const ZapBalancing& balancing, int talentLevel) {
    if (talentLevel == 0) {
        // The stored rate is Zaps per second and the result is the interval: a rate of 4 gives
        // 0.25 seconds.
        return 1.0f / balancing.StartTriggerRate;
    }
    // The talent's value is a double: divide it as it is and round the interval once.
    const TalentAttributes* talent = balancing.ZapTriggerRateTalent;
    double rate = talent == nullptr ? 0.0 : talent->CalculateValue(talentLevel);
    return static_cast<float>(1.0 / rate);
}

float ZapBalancing::CalculateZapEnergyRechargeRate(const ZapBalancing& balancing, int talentLevel) {
    if (talentLevel == 0) {
        return balancing.StartRechargeRate;
    }
    // The curve must hold the full recharge rate, since StartRechargeRate no longer counts once
    // the talent is owned.
    return TalentValue(balancing.ZapRechargeRateTalent, talentLevel);
}

float ZapBalancing::CalculateZapRechargeDelay(const ZapBalancing& balancing) {
    return balancing.RechargeDelay;
}

float ZapBalancing::CalculateZapMaxEnergy(const ZapBalancing& balancing, int talentLevel) {
    if (talentLevel == 0) {
        return balancing.StartEnergy;
    }
    return TalentValue(balancing.ZapMaxEnergyTalent, talentLevel);
}

float ZapBalancing::CalculateZapEnergyCost(const ZapBalancing&) {
    return 1.0f;
}

double ZapBalancing::CalcAutoZapStrength(const ZapBalancing& balancing, int, int zapLevel) {
    return CalculateZapStrength(balancing, zapLevel);
}

float ZapBalancing::CalcAutoZapsPerSecond(const ZapBalancing& balancing, int talentLevel) {
    // Automatic Zaps have no start value, so without the talent there are none, whatever its curve
    // says at level 0.
    if (talentLevel == 0) {
        return 0.0f;
    }
    return TalentValue(balancing.AutoZapTalent, talentLevel);
}

}  // namespace VorlApp
