#pragma once

#include <string>

#include "core/BigInt.h"

namespace VorlApp {

// Gold paid when a new Jelly level is discovered: worth the next few cards, scaled by the level.
struct CardProgressionBalancing {
    std::string name;
    double CardCostScale = 1.0;
    double CardCount = 0.0;
    double CardLevelScale = 1.0;
    int AdMultiplier = 1;

    // sum over x = 0, 1, ... while x < CardCount of currentCardCost * CardCostScale^x, times
    // CardLevelScale^nextLevelToShow.
    static VorlLib::BigInt CalcGoldReward(const CardProgressionBalancing& balancing,
                                          int nextLevelToShow,
                                          const VorlLib::BigInt& currentCardCost);
    static int GetAdMultiplier(const CardProgressionBalancing& balancing, int nextLevelToShow,
                               const VorlLib::BigInt& currentCardCost);
};

}  // namespace VorlApp
