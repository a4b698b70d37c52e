#pragma once

#include <array>

#include "core/BigInt.h"

namespace VorlApp {

struct PrestigeBalancing;
struct StageAttributes;

// What a prestige pays and the head start it gives. The battle flow passes
// stageNumber = stageIndex + 1, encounterNumber = encounterIndex + 1 and
// totalEncounters = the encounters completed in the current run.
class Prestige {
public:
    // round-half-even(BoltsStart * BoltsBase^(BoltsScale * (stageNumber - 1))).
    static double BoltsFunction(const PrestigeBalancing& balancing, int stageNumber);
    // The Bolts of the stage plus the share of the next stage's extra Bolts earned so far.
    static double GetBoltsReward(const PrestigeBalancing& balancing,
                                 const StageAttributes& stageAttributes, int stageNumber,
                                 int encounterNumber, int totalEncounters);
    static int CalculateNumberOfEncountersToSkip(const PrestigeBalancing& balancing,
                                                 const StageAttributes& stageAttributes,
                                                 int stageNumber, int encounterNumber,
                                                 int totalEncounters);
    // Levels of the head-start Jellies of the first three spawn slots.
    static std::array<int, 3> CalculateJellyLevelsHeadStart(const PrestigeBalancing& balancing,
                                                            const StageAttributes& stageAttributes,
                                                            int stageNumber, int encounterNumber,
                                                            int totalEncounters, int minCardLvl);
    static VorlLib::BigInt CalculateGoldHeadStart(const PrestigeBalancing& balancing,
                                                  const StageAttributes& stageAttributes,
                                                  int stageNumber, int encounterNumber,
                                                  int totalEncounters, int initialLvl);
    // Offered from SoftResetAvailableAtStage once enough stages were completed in this run.
    static bool IsAvailable(const PrestigeBalancing& balancing, int stageNumber,
                            int numCompletedStagesInRun);
};

}  // namespace VorlApp
