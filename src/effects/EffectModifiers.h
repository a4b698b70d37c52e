#pragma once

namespace VorlLib {

// What the source of an effect adds to it: its outgoing damage factor (talents, boosts, attack
// modifiers) and extra critical chance.
struct EffectModifiers {
    float damageFactor = 1.0f;
    float critChanceAddend = 0.0f;
};

}  // namespace VorlLib
