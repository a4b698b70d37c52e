/*
 * Takes the longer over-time lifetime, whether or not those parts are active; null gives 0.
 */
#include "effects/EffectCallback.h"

#include <algorithm>

namespace VorlLib {

float GetRunningTime(const EffectAttributes* effect) {
    if (effect == nullptr) {
        return 0.0f;
    }
    return std::max(
        {0.0f, effect->damageOverTime.effectLifetime, effect->healOverTime.effectLifetime});
}

}  // namespace VorlLib
