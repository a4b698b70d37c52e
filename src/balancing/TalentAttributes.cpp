#include "balancing/TalentAttributes.h"

#include "balancing/BalancingFunction.h"

namespace VorlApp {

VorlLib::BigInt TalentAttributes::CalculateCost(int level) const {
    if (CostFunction == nullptr) {
        return BaseCost;
    }
    // The factor goes through BigInt before the product so that a curve running off to
    // infinity gives the largest cost (and one warning) instead of a random number. Prices are
    // whole Bolts: the page shows a whole number, and the player is never charged a fraction
    // more than it shows (nor left with a fraction of a Bolt).
    return VorlLib::BigInt::Floor(BaseCost * EvaluateToBigInt(*CostFunction, level, CostScale));
}

double TalentAttributes::CalculateValue(int level) const {
    if (ValueFunction == nullptr) {
        return 0.0;
    }
    if (!Milestones.empty()) {
        return ValueFunction->Evaluate(level, GetMilestone(level));
    }
    return ValueFunction->Evaluate(level);
}

int TalentAttributes::GetMilestone(int level) const {
    int reached = 0;
    for (int milestone : Milestones) {
        if (milestone > level) {
            break;
        }
        ++reached;
    }
    return reached;
}

int TalentAttributes::GetCurrentMilestoneLevel(int level) const {
    int m = GetMilestone(level) - 1;
    return m < 0 ? 0 : Milestones[static_cast<size_t>(m)];
}

int TalentAttributes::GetNextMilestoneLevel(int level) const {
    auto m = static_cast<size_t>(GetMilestone(level));
    return m < Milestones.size() ? Milestones[m] : -1;
}

}  // namespace VorlApp
