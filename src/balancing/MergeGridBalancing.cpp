/*
 * Formulas for the merge grid: card cost, restock time, card countdown and health potion chance.
 * Each works only from the balancing record and the counts passed in and keeps no state, so calls
 * can come in any order. The grid counts as empty when total and free slots match for both slot
 * kinds.
 */
#include "balancing/MergeGridBalancing.h"

#include <algorithm>
#include <cmath>

#include "balancing/BalancingFunction.h"

namespace VorlApp {

VorlLib::BigInt MergeGridBalancing::CalcItemCost(const MergeGridBalancing& balancing,
                                                 int numCardsBought, int cardLevel,
                                                 float costMultiplier) {
    // Without a cost function the card is free.
    if (balancing.BuyItem_CostFunction == nullptr) {
        return VorlLib::BigInt::zero;
    }
    // The card level goes in before the purchase count, the reverse of this method's parameters.
    // Both are ints, so the compiler would not notice a swap.
    VorlLib::BigInt cost =
        EvaluateToBigInt(*balancing.BuyItem_CostFunction, cardLevel, numCardsBought);
    // Rounding down comes after the multiplier: a cost of 5 at 1.5 gives 7.
    return VorlLib::BigInt::Floor(cost * costMultiplier);
}

float MergeGridBalancing::CalcItemRestockDuration(const MergeGridBalancing& balancing,
                                                  int numCardsBought, int numBuyButtons) {
    return std::min(static_cast<float>(numCardsBought + numBuyButtons),
                    balancing.BuyItem_RestockDuration);
}

float MergeGridBalancing::CalcCardCountdown(const MergeGridBalancing& balancing, int,
                                            int numRegularSlots, int numFreeRegularSlots,
                                            int numSpawnSlots, int numFreeSpawnSlots) {
    if (numRegularSlots == numFreeRegularSlots && numSpawnSlots == numFreeSpawnSlots) {
        return 1.0f;
    }
    return balancing.BuyItem_CardCountdown;
}

float MergeGridBalancing::CalcHealthPotionChance(const MergeGridBalancing& balancing,
                                                 int numRegularSlots, int numFreeRegularSlots,
                                                 int numSpawnSlots, int numFreeSpawnSlots,
                                                 int numHealthPotions, float lowestRelativeHealth) {
    if (numRegularSlots == numFreeRegularSlots && numSpawnSlots == numFreeSpawnSlots) {
        return 0.0f;
    }
    // A limit of 0 allows no potions, as 0 >= 0 holds.
    if (balancing.MaxPotions >= 0 && numHealthPotions >= balancing.MaxPotions) {
        return 0.0f;
    }
    // With base 0.2, curve value 1 and falloff 0.5, two potions give 0.05. The product is not
    // clamped to 1.
    return balancing.HealthPotionBaseChance *
           balancing.HealthPotionChanceCurve.Evaluate(lowestRelativeHealth) *
           std::pow(balancing.HealthPotionAmountFalloff, static_cast<float>(numHealthPotions));
}

}  // namespace VorlApp
