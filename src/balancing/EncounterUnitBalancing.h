#pragma once

#include <string>

#include "core/BigInt.h"

namespace VorlApp {

struct StageAttributes;

// How unit strength grows with the level: the root's PlayerUnits for Jellies, each stage's
// EnemyUnits for Bots.
struct EncounterUnitBalancing {
    std::string name;
    float LevelsPerStage = 0.0f;
    // Levels gained per doubling of the encounters completed.
    float LevelScale = 0.0f;
    float LevelUpHealthFactor = 1.0f;
    float LevelUpDamageFactor = 1.0f;

    // floor(LevelsPerStage * max(stageNumber - 1, 0) + LevelScale * log2(completed)), at
    // least 1. encounterNumber and stageAttributes play no part.
    static int CalcEnemyUnitLevel(const EncounterUnitBalancing& balancing, int stageNumber,
                                  int encounterNumber, int numCompletedEncounters,
                                  const StageAttributes* stageAttributes);
    // LevelUpHealthFactor^max(unitLevel - 1, 0). Worked in double: in single precision a
    // factor of 1.5 overflows to infinity near level 220. Very high levels may still give
    // +infinity, which the BigInt conversion saturates.
    static double CalcUnitHPFactor(const EncounterUnitBalancing& balancing, int unitLevel);
    // LevelUpDamageFactor^max(unitLevel - 1, 0), in double for the same reason.
    static double CalcUnitDamageFactor(const EncounterUnitBalancing& balancing, int unitLevel);
};

}  // namespace VorlApp
