#pragma once

#include <string>
#include <vector>

namespace VorlApp {

struct TalentAttributes;

// The talents in the order of the talent page, each unlocked by the first victory over a
// stage. The Calc operations turn a talent's value at a level (0 when not owned) into the
// effect the game applies; a missing talent counts as level 0 of a zero curve.
struct TalentsBalancing {
    struct TalentEntry {
        int RequiredStage = 1;
        const VorlApp::TalentAttributes* TalentAttributes = nullptr;
    };

    std::string name;
    std::vector<TalentEntry> Talents;

    // v + 1
    static float CalcGridRestockSpeed(const TalentsBalancing& balancing,
                                      const TalentAttributes* talent, int level);
    // trunc(v) - 1
    static int CalcInitialCardLevelIncrease(const TalentsBalancing& balancing,
                                            const TalentAttributes* talent, int level);
    // v
    static float CalcLevelPlus1Chance(const TalentsBalancing& balancing,
                                      const TalentAttributes* talent, int level);
    // v
    static float CalcLevelPlus2Chance(const TalentsBalancing& balancing,
                                      const TalentAttributes* talent, int level);
    // v + 1
    static float CalcCardCostMultiplier(const TalentsBalancing& balancing,
                                        const TalentAttributes* talent, int level);
    // v
    static float CalcCardForFreeChance(const TalentsBalancing& balancing,
                                       const TalentAttributes* talent, int level);
    // v
    static float CalcGoldPerCoinMultiplier(const TalentsBalancing& balancing,
                                           const TalentAttributes* talent, int level);
    // v
    static float CalcUnitMaxHpMultiplier(const TalentsBalancing& balancing,
                                         const TalentAttributes* talent, int level);
    // v
    static float CalcUnitDamageMultiplier(const TalentsBalancing& balancing,
                                          const TalentAttributes* talent, int level);
    // v + 1
    static float CalcUnitAttackSpeedMultiplier(const TalentsBalancing& balancing,
                                               const TalentAttributes* talent, int level);
};

}  // namespace VorlApp
