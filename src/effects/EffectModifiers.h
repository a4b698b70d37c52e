#pragma once

namespace VorlLib {

// What the source of an effect adds to it: its outgoing damage factor (talents, boosts, attack
// modifiers) and extra critical chance.
struct EffectModifiers {
    // In double precision: a high-level Jelly's factor passes the single-precision range.
    double damageFactor = 1.0;
    float critChanceAddend = 0.0f;
};

}  // namespace VorlLib
