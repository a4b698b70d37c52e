/*
 * Weighs timed modifiers against each other and runs their clocks down to the neutral value.
 */
#include "effects/EffectState.h"

#include <cmath>

namespace VorlLib {

bool EffectState::IsStronger(float currentFactor, float currentDuration, float newFactor,
                             float newDuration) {
    // Factor 1.5 for 2 s weighs 1.0 and loses to factor 0.5 for 3 s, which weighs 1.5; on a tie
    // the running pair stays.
    return std::fabs(1.0f - newFactor) * newDuration >
           std::fabs(1.0f - currentFactor) * currentDuration;
}

void EffectState::UpdateDurations(float timeStep) {
    stunDuration -= timeStep;
    mindDuration -= timeStep;
    auto countDown = [timeStep](float& factor, float& duration, float rest) {
        // Durations run on below 0 without a clamp, so "over" means 0 or less.
        duration -= timeStep;
        if (duration <= 0.0f) {
            factor = rest;
        }
    };
    countDown(tempoIncreaseFactor, tempoIncreaseDuration, 1.0f);
    countDown(tempoDecreaseFactor, tempoDecreaseDuration, 1.0f);
    countDown(attackModifyFactor, attackModifyDuration, 1.0f);
    countDown(defenseModifyFactor, defenseModifyDuration, 1.0f);
    countDown(critModifyAddend, critModifyDuration, 0.0f);
}

}  // namespace VorlLib
