/*
 * Answers what a stage holds: its encounters, its Bolts and the scene it plays in. Stage numbers
 * count from 1 and list indices from 0, so the reward and encounter calculations subtract one
 * before asking GetStageAttributes, which clamps, while environments wrap around. The returned
 * pointers lead into the vectors of the given balancing and dangle once those vectors are resized.
 */
#include "balancing/StageBalancing.h"

#include <algorithm>
#include <cmath>

#include "balancing/BalancingFunction.h"

namespace VorlApp {

// With NumEncounters 3, NumEncountersPerStage 0.5 and MaxEncounters 10, k = 5 gives 3 + floor(2.5)
// = 5. A negative k counts as 0. The lower bound of 1 applies below the cap, not to MaxEncounters
// itself.
int LaterStagesAttributes::CalcNumEncounters(int k) const {
    const double grown =
        static_cast<double>(NumEncounters) + std::floor(NumEncountersPerStage * std::max(k, 0));
    // Compared in double: a steep growth far out must not wrap an int.
    return grown >= MaxEncounters ? MaxEncounters : std::max(1, static_cast<int>(grown));
}

// The stage borrows the three pointers, so what they refer to must outlive it.
StageAttributes LaterStagesAttributes::Make(int k) const {
    StageAttributes stage;
    stage.NumEncounters = CalcNumEncounters(k);
    stage.Encounter = Encounter;
    stage.EnemyUnits = EnemyUnits;
    stage.BoltsReward = BoltsReward;
    return stage;
}

std::string_view StageBalancing::GetEnvironmentSceneName(VorlApp::Environment environment) {
    switch (environment) {
        case Environment::Lab:
            return "Lab_Stage_1";
        case Environment::City:
            return "City_Stage_1";
        case Environment::Beach:
            return "Beach_Stage_1";
        case Environment::Airport:
            return "Airport_Stage_1";
        case Environment::Harbor:
            return "Harbor_Stage_1";
        case Environment::Glacier:
            return "Glacier_Stage_1";
    }
    return {};
}

VorlLib::BigInt StageBalancing::CalcStageBoltRewards(const StageBalancing& balancing,
                                                     int stageNumber, int numberStageVictories,
                                                     int numberOfPrestigeConverts) {
    // Raising the number to 1 first sends 0 and negatives to the first entry and keeps the
    // subtraction from overflowing.
    const VorlApp::StageAttributes* stage =
        GetStageAttributes(balancing, std::max(stageNumber, 1) - 1);
    if (stage == nullptr || stage->BoltsReward == nullptr) {
        return VorlLib::BigInt::zero;
    }
    // The curve gets the unclamped stage number, so stages sharing the last entry can still pay
    // differently.
    double bolts = stage->BoltsReward->Evaluate(stageNumber, numberOfPrestigeConverts);
    if (numberStageVictories == 1) {
        bolts *= balancing.FirstTimeBoltsMultiplier;
    }
    // The fraction is dropped after the multiplier: 10.5 doubled pays 21, not 20.
    return ToWholeBigInt(*stage->BoltsReward, bolts);
}

int StageBalancing::CalculateNumberOfEncounters(const StageBalancing& balancing, int stageNumber) {
    const VorlApp::StageAttributes* stage =
        GetStageAttributes(balancing, std::max(stageNumber, 1) - 1);
    return stage == nullptr ? 0 : stage->NumEncounters;
}

const StageAttributes* StageBalancing::GetStageAttributes(const StageBalancing& balancing,
                                                          int stageIndex) {
    if (balancing.StageAttributes.empty()) {
        return nullptr;
    }
    auto last = static_cast<long long>(balancing.StageAttributes.size()) - 1;
    auto index = std::clamp(static_cast<long long>(stageIndex), 0LL, last);
    return &balancing.StageAttributes[static_cast<size_t>(index)];
}

const StageEnvironmentAttributes* StageBalancing::GetStageEnvironmentAttributes(
    const StageBalancing& balancing, int stageIndex) {
    if (balancing.StageEnvironmentAttributes.empty()) {
        return nullptr;
    }
    auto count = static_cast<long long>(balancing.StageEnvironmentAttributes.size());
    // The remainder keeps the sign of the index: with 6 entries, -1 gives -1, and adding 6 selects
    // the last one, 5.
    long long index = static_cast<long long>(stageIndex) % count;
    if (index < 0) {
        index += count;
    }
    return &balancing.StageEnvironmentAttributes[static_cast<size_t>(index)];
}

}  // namespace VorlApp
