#pragma once

#include "core/BigInt.h"

namespace VorlApp {

// The health bar inside a merge card, as the card sees it. The HUD's health bar widget
// implements it, so a Jelly's health reads the same on its card as over it in the fight; a card
// without one shows its own plain fill.
class CardHealthBar {
public:
    virtual ~CardHealthBar() = default;
    // Shows `health` of `maxHealth` (at once with `immediate`, else animated by Step), with
    // segments by `baseHealth`.
    virtual void SetCardHealth(const VorlLib::BigInt& health, const VorlLib::BigInt& maxHealth,
                               const VorlLib::BigInt& baseHealth, bool immediate) = 0;
    virtual void HideCardHealth() = 0;
    // One frame of the bar's animation.
    virtual void Step(float unscaledDeltaSeconds) = 0;
};

}  // namespace VorlApp
