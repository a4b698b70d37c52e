/*
 * Turns a unit level into a gold amount.
 */
#include "balancing/CoinsBalancing.h"

#include <cmath>

namespace VorlApp {

VorlLib::BigInt CoinsBalancing::CalcGoldValue(const CoinsBalancing& balancing, int unitLevel,
                                              bool isBoss) {
    // Level 1 gives 0 steps, so the addend drops out and the power is 1, leaving GoldStart alone.
    double steps = static_cast<double>(unitLevel) - 1.0;
    double gold =
        balancing.GoldAddend * steps + balancing.GoldStart * std::pow(balancing.GoldScale, steps);
    if (isBoss) {
        gold *= balancing.BossMultiplier;
    }
    return VorlLib::BigInt(gold);
}

}  // namespace VorlApp
