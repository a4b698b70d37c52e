/*
 * Sums the costs of the coming cards as a geometric series and scales the sum by level, working
 * only from the record passed in.
 */
#include "balancing/CardProgressionBalancing.h"

#include <cmath>

namespace VorlApp {

VorlLib::BigInt CardProgressionBalancing::CalcGoldReward(const CardProgressionBalancing& balancing,
                                                         int nextLevelToShow,
                                                         const VorlLib::BigInt& currentCardCost) {
    VorlLib::BigInt sum = VorlLib::BigInt::zero;
    // The loader keeps CardCount finite; the cap only guards a hand-built record.
    for (int x = 0; x < balancing.CardCount && x < 100000; ++x) {
        // CardCount is a double, so a fraction adds a term: cost 100, scale 1.5 and count 2.5 give
        // 100 + 150 + 225 = 475.
        sum += currentCardCost * std::pow(balancing.CardCostScale, x);
    }
    return sum * std::pow(balancing.CardLevelScale, nextLevelToShow);
}

int CardProgressionBalancing::GetAdMultiplier(const CardProgressionBalancing& balancing, int,
                                              const VorlLib::BigInt&) {
    return balancing.AdMultiplier;
}

}  // namespace VorlApp
