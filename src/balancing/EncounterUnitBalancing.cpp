#include "balancing/EncounterUnitBalancing.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace VorlApp {

int EncounterUnitBalancing::CalcEnemyUnitLevel(const EncounterUnitBalancing& balancing,
                                               int stageNumber, int, int numCompletedEncounters,
                                               const StageAttributes*) {
    float stages = static_cast<float>(std::max(stageNumber - 1, 0));
    float doublings = std::log2(static_cast<float>(numCompletedEncounters));
    float v = std::floor(balancing.LevelsPerStage * stages + balancing.LevelScale * doublings);
    if (!(v >= 1.0f)) {
        return 1;
    }
    return v >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(v);
}

double EncounterUnitBalancing::CalcUnitHPFactor(const EncounterUnitBalancing& balancing,
                                                int unitLevel) {
    return std::pow(static_cast<double>(balancing.LevelUpHealthFactor), std::max(unitLevel - 1, 0));
}

double EncounterUnitBalancing::CalcUnitDamageFactor(const EncounterUnitBalancing& balancing,
                                                    int unitLevel) {
    return std::pow(static_cast<double>(balancing.LevelUpDamageFactor), std::max(unitLevel - 1, 0));
}

}  // namespace VorlApp
