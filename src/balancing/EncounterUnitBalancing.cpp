/*
 * Computes a Bot level from progress and turns a unit level into health and damage factors.
 */
#include "balancing/EncounterUnitBalancing.h"

#include <climits>
#include <cmath>

namespace VorlApp {

namespace {

// max(level - 1, 0) without overflowing for the lowest int (a damaged save's level).
int StepsAboveOne(int level) {
    return level > 1 ? level - 1 : 0;
}

}  // namespace

int EncounterUnitBalancing::CalcEnemyUnitLevel(const EncounterUnitBalancing& balancing,
                                               int stageNumber, int, int numCompletedEncounters,
                                               const StageAttributes*) {
    float stages = static_cast<float>(StepsAboveOne(stageNumber));
    float doublings = std::log2(static_cast<float>(numCompletedEncounters));
    // With 2 levels per stage, scale 1.5, stage 3 and 8 completed encounters this is floor(4 +
    // 4.5) = 8.
    float v = std::floor(balancing.LevelsPerStage * stages + balancing.LevelScale * doublings);
    // Zero completed encounters make log2 minus infinity, and a LevelScale of 0 then makes the sum
    // NaN. The negated test sends both to level 1.
    if (!(v >= 1.0f)) {
        return 1;
    }
    // INT_MAX rounds up to 2147483648 as a float, so any smaller float fits an int.
    return v >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(v);
}

double EncounterUnitBalancing::CalcUnitHPFactor(const EncounterUnitBalancing& balancing,
                                                int unitLevel) {
    return std::pow(static_cast<double>(balancing.LevelUpHealthFactor), StepsAboveOne(unitLevel));
}

double EncounterUnitBalancing::CalcUnitDamageFactor(const EncounterUnitBalancing& balancing,
                                                    int unitLevel) {
    return std::pow(static_cast<double>(balancing.LevelUpDamageFactor), StepsAboveOne(unitLevel));
}

}  // namespace VorlApp
