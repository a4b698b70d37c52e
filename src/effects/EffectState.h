#pragma once

#include "balancing/UnitType.h"
#include "core/BigInt.h"

namespace VorlLib {

// One unit's effect results: this frame's totals (rewritten every frame by its EffectContext)
// and the timed modifiers that outlive the frame.
struct EffectState {
    bool hasNewDamageEffect = false;
    BigInt revive;
    BigInt heal;
    BigInt shield;
    BigInt damage;
    float stunDuration = 0.0f;
    float tempoIncreaseFactor = 1.0f;
    float tempoIncreaseDuration = 0.0f;
    float tempoDecreaseFactor = 1.0f;
    float tempoDecreaseDuration = 0.0f;
    VorlApp::UnitFaction mindFaction = VorlApp::UnitFaction::Player;
    float mindDuration = 0.0f;
    float attackModifyFactor = 1.0f;
    float attackModifyDuration = 0.0f;
    float defenseModifyFactor = 1.0f;
    float defenseModifyDuration = 0.0f;
    float critModifyAddend = 0.0f;
    float critModifyDuration = 0.0f;
    bool hasJellyDamage = false;

    // A new (factor, duration) pair replaces the running one when it changes more in total:
    // |1 - factor| x duration.
    static bool IsStronger(float currentFactor, float currentDuration, float newFactor,
                           float newDuration);

    // Counts every timed modifier down by timeStep; a tempo, attack or defence factor whose
    // time is up returns to 1, the crit addend to 0.
    void UpdateDurations(float timeStep);
};

}  // namespace VorlLib
