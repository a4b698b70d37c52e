#pragma once

#include <string>

namespace VorlApp {

struct SkillAttributes;
struct TalentAttributes;

// The Zap ability: its skill, strength per level, energy and the four Zap talents.
struct ZapBalancing {
    std::string name;
    const SkillAttributes* ZapSkillAttributes = nullptr;
    float LevelUpDamageFactor = 1.0f;
    float RechargeDelay = 0.0f;
    float StartEnergy = 1.0f;
    float StartRechargeRate = 0.0f;
    float StartTriggerRate = 1.0f;
    const TalentAttributes* AutoZapTalent = nullptr;
    const TalentAttributes* ZapTriggerRateTalent = nullptr;
    const TalentAttributes* ZapRechargeRateTalent = nullptr;
    const TalentAttributes* ZapMaxEnergyTalent = nullptr;

    // LevelUpDamageFactor^max(zapLevel - 1, 0), in double so that a high Zap level does not
    // overflow single precision.
    static double CalculateZapStrength(const ZapBalancing& balancing, int zapLevel);
    // Seconds between two Zaps of a held button.
    static float CalculateZapButtonTriggerRate(const ZapBalancing& balancing, int talentLevel);
    static float CalculateZapEnergyRechargeRate(const ZapBalancing& balancing, int talentLevel);
    static float CalculateZapRechargeDelay(const ZapBalancing& balancing);
    static float CalculateZapMaxEnergy(const ZapBalancing& balancing, int talentLevel);
    // Every Zap costs one unit of energy.
    static float CalculateZapEnergyCost(const ZapBalancing& balancing);
    // The same as CalculateZapStrength; the talent level plays no part.
    static double CalcAutoZapStrength(const ZapBalancing& balancing, int talentLevel, int zapLevel);
    static float CalcAutoZapsPerSecond(const ZapBalancing& balancing, int talentLevel);
};

}  // namespace VorlApp
