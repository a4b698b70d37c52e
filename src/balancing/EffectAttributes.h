#pragma once

#include "core/BigInt.h"

namespace VorlLib {

enum class Element : int { Physical = 0, Fire = 1, Lightning = 2, Poison = 3, Heal = 4, Ice = 5 };

// Bit flags: which parts of an effect apply.
enum EffectType : int {
    InstantDamage = 1,
    DamageOverTime = 2,
    InstantHeal = 4,
    HealOverTime = 8,
    Shield = 16,
    Stun = 32,
    Tempo = 64,
    MindControl = 128,
    AttackModify = 256,
    DefenseModify = 512,
    Revive = 1024,
    CritModify = 2048,
};

// What one effect does to the units it reaches: one value record per part, read only for
// the parts named in `activeEffects`. The effect handler delivers it.
struct EffectAttributes {
    struct InstantDamageData {
        BigInt damage;
        float critChance = 0.0f;
    };
    struct DamageOverTimeData {
        float effectLifetime = 0.0f;
        float duration = 0.0f;
        BigInt damagePerTick;
        float tick = 0.0f;
    };
    struct InstantHealData {
        BigInt absoluteHeal;
        float relativeHeal = 0.0f;
    };
    struct HealOverTimeData {
        float effectLifetime = 0.0f;
        float duration = 0.0f;
        BigInt amountPerTick;
        float tick = 0.0f;
    };
    struct ShieldData {
        BigInt absoluteShield;
        float relativeShield = 0.0f;
    };
    struct ChanceData {
        float duration = 0.0f;
        float chance = 0.0f;
    };
    struct FactorData {
        float duration = 0.0f;
        float factor = 1.0f;
    };
    struct CritModifyData {
        float duration = 0.0f;
        float addend = 0.0f;
    };
    struct ReviveData {
        BigInt absoluteHeal;
        float relativeHeal = 0.0f;
    };

    Element element = Element::Physical;
    int activeEffects = 0;
    InstantDamageData instantDamage;
    DamageOverTimeData damageOverTime;
    InstantHealData instantHeal;
    HealOverTimeData healOverTime;
    ShieldData shield;
    ChanceData stun;
    FactorData tempo;
    ChanceData mindControl;
    FactorData attackModify;
    FactorData defenseModify;
    CritModifyData critModify;
    ReviveData revive;

    // Every bit of `type` is active.
    bool IsActive(int type) const { return (activeEffects & type) == type; }
};

}  // namespace VorlLib
