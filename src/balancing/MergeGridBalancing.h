#pragma once

#include <string>

#include "balancing/FloatCurve.h"
#include "core/BigInt.h"

namespace VorlApp {

class BalancingFunction;

// Size of the merge grid, the buy button and the health potions.
struct MergeGridBalancing {
    std::string name;
    int NumInitialSpawnSlots = 0;
    int MaxSpawnSlots = 0;
    int NumInitialRegularSlots = 0;
    int MaxRegularSlots = 0;
    float HealthPotionBaseChance = 0.0f;
    // Factor by the lowest relative health of the Jellies (0..1 in).
    FloatCurve HealthPotionChanceCurve;
    // Applied once per potion already on the grid.
    float HealthPotionAmountFalloff = 1.0f;
    // Negative: no limit.
    int MaxPotions = -1;
    float BuyItem_RestockDuration = 0.0f;
    float BuyItem_CardCountdown = 0.0f;
    const BalancingFunction* BuyItem_CostFunction = nullptr;

    // floor(BigInt(cost function(cardLevel, numCardsBought)) * costMultiplier).
    static VorlLib::BigInt CalcItemCost(const MergeGridBalancing& balancing, int numCardsBought,
                                        int cardLevel, float costMultiplier);
    // min(numCardsBought + numBuyButtons, BuyItem_RestockDuration) seconds.
    static float CalcItemRestockDuration(const MergeGridBalancing& balancing, int numCardsBought,
                                         int numBuyButtons);
    // 1 second on an empty grid, else BuyItem_CardCountdown.
    static float CalcCardCountdown(const MergeGridBalancing& balancing, int cardLevel,
                                   int numRegularSlots, int numFreeRegularSlots, int numSpawnSlots,
                                   int numFreeSpawnSlots);
    static float CalcHealthPotionChance(const MergeGridBalancing& balancing, int numRegularSlots,
                                        int numFreeRegularSlots, int numSpawnSlots,
                                        int numFreeSpawnSlots, int numHealthPotions,
                                        float lowestRelativeHealth);
};

}  // namespace VorlApp
