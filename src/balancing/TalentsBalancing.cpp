/*
 * Converts a talent's curve value at a level into the number the game applies. Every operation
 * reads the curve through Value, then either adds 1, passes the value on, or truncates it to a
 * card level. The balancing argument is not read, so results depend on the talent and level alone.
 */
#include "balancing/TalentsBalancing.h"

#include <climits>
#include <cmath>

#include "balancing/TalentAttributes.h"

namespace VorlApp {

namespace {

// The null check here lets every caller pass a missing talent without testing it first.
double Value(const TalentAttributes* talent, int level) {
    return talent == nullptr ? 0.0 : talent->CalculateValue(level);
}

}  // namespace

float TalentsBalancing::CalcGridRestockSpeed(const TalentsBalancing&,
                                             const TalentAttributes* talent, int level) {
    // The curve holds a bonus on top of normal speed: 0.25 becomes a factor of 1.25, and a missing
    // talent gives 1.
    return static_cast<float>(Value(talent, level) + 1.0);
}

int TalentsBalancing::CalcInitialCardLevelIncrease(const TalentsBalancing&,
                                                   const TalentAttributes* talent, int level) {
    // A value of 3.7 truncates to 3 and yields 2; a value of 0 yields -1.
    double v = std::trunc(Value(talent, level));
    // Out-of-range values would be undefined as an int; the card level stays sane instead.
    if (!(v > INT_MIN) || !(v < INT_MAX)) {
        // The negated comparisons also catch NaN, which fails both. Excluding INT_MIN itself
        // leaves room for the subtraction below.
        return 0;
    }
    return static_cast<int>(v) - 1;
}

float TalentsBalancing::CalcLevelPlus1Chance(const TalentsBalancing&,
                                             const TalentAttributes* talent, int level) {
    return static_cast<float>(Value(talent, level));
}

float TalentsBalancing::CalcLevelPlus2Chance(const TalentsBalancing&,
                                             const TalentAttributes* talent, int level) {
    return static_cast<float>(Value(talent, level));
}

float TalentsBalancing::CalcCardCostMultiplier(const TalentsBalancing&,
                                               const TalentAttributes* talent, int level) {
    // A cheaper card needs a negative curve value: -0.2 gives a factor of 0.8.
    return static_cast<float>(Value(talent, level) + 1.0);
}

float TalentsBalancing::CalcCardForFreeChance(const TalentsBalancing&,
                                              const TalentAttributes* talent, int level) {
    return static_cast<float>(Value(talent, level));
}

float TalentsBalancing::CalcGoldPerCoinMultiplier(const TalentsBalancing&,
                                                  const TalentAttributes* talent, int level) {
    // Here the curve is the whole factor, with no 1 added, so it must yield 1 where nothing should
    // change.
    return static_cast<float>(Value(talent, level));
}

float TalentsBalancing::CalcUnitMaxHpMultiplier(const TalentsBalancing&,
                                                const TalentAttributes* talent, int level) {
    return static_cast<float>(Value(talent, level));
}

float TalentsBalancing::CalcUnitDamageMultiplier(const TalentsBalancing&,
                                                 const TalentAttributes* talent, int level) {
    return static_cast<float>(Value(talent, level));
}

float TalentsBalancing::CalcUnitAttackSpeedMultiplier(const TalentsBalancing&,
                                                      const TalentAttributes* talent, int level) {
    return static_cast<float>(Value(talent, level) + 1.0);
}

}  // namespace VorlApp
