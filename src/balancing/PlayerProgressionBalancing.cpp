/*
 * Converts between experience and player levels. GetXp gives the cost of a single level, and the
 * totals, the progress and the level lookup all build on it, so they agree on its rounding and
 * saturation.
 */
#include "balancing/PlayerProgressionBalancing.h"

#include <climits>
#include <cmath>

namespace VorlApp {

int PlayerProgressionBalancing::GetXp(int level) const {
    // With the defaults, levels 1, 2 and 3 need 10, 15 and 22 (from 22.5).
    double xp = std::nearbyint(std::pow(XpScale, level - 1.0) * StartXp);  // half to even
    // The negated test also catches NaN, which fails every ordered comparison.
    if (!(xp >= 0.0)) {
        return 0;
    }
    // The range is checked before the cast because converting a double too large for int is
    // undefined.
    return xp >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(xp);
}

int PlayerProgressionBalancing::CalcXpToLevelUp(const PlayerProgressionBalancing& balancing,
                                                int level) {
    return balancing.GetXp(level);
}

int PlayerProgressionBalancing::CalcTotalXpToLevelUp(const PlayerProgressionBalancing& balancing,
                                                     int level) {
    long long total = 0;
    for (int l = 1; l <= level; ++l) {
        total += balancing.GetXp(l);
        if (total >= INT_MAX) {
            return INT_MAX;
        }
    }
    return static_cast<int>(total);
}

float PlayerProgressionBalancing::CalcXpProgressTowardsNextLevel(
    const PlayerProgressionBalancing& balancing, int level, int totalXp) {
    int needed = balancing.GetXp(level);
    if (needed == 0) {
        return 0.0f;
    }
    // Experience earned before this level is taken off: at level 2 with 17 in total, 17 - 10 = 7
    // of 15. The result is not clamped to 0..1.
    long long into = static_cast<long long>(totalXp) -
                     CalcTotalXpToLevelUp(balancing, level > 0 ? level - 1 : 0);
    return static_cast<float>(into) / static_cast<float>(needed);
}

int PlayerProgressionBalancing::CalcPlayerLevel(const PlayerProgressionBalancing& balancing,
                                                int totalXp) {
    int level = 1;
    long long remaining = totalXp;
    // A level that needs no experience would otherwise be climbed for ever.
    while (level < INT_MAX) {
        // With the defaults, 30 experience pays 10 and 15, and the remaining 5 is below 22, so the
        // level is 3.
        int needed = balancing.GetXp(level);
        if (needed <= 0 || remaining < needed) {
            break;
        }
        remaining -= needed;
        ++level;
    }
    return level;
}

int PlayerProgressionBalancing::CalcGainedXp(const PlayerProgressionBalancing&,
                                             int mergedCardsLevel) {
    return mergedCardsLevel < INT_MAX ? mergedCardsLevel + 1 : INT_MAX;
}

}  // namespace VorlApp
