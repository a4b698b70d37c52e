#pragma once

#include <string>
#include <vector>

#include "balancing/NumberFormat.h"
#include "core/BigInt.h"

namespace VorlApp {

class BalancingFunction;

// One talent: its cost and value curves, milestones and how the talent page shows it.
struct TalentAttributes {
    // The asset's name: the player's saved talent levels are keyed by it.
    std::string name;
    std::string Icon;
    std::string Name;
    std::string Description;
    const BalancingFunction* CostFunction = nullptr;
    VorlLib::BigInt BaseCost = VorlLib::BigInt(100);
    int CostScale = 1;
    const BalancingFunction* ValueFunction = nullptr;
    VorlApp::NumberFormat NumberFormat = VorlApp::NumberFormat::PlusPercentage;
    VorlApp::Rounding Rounding = VorlApp::Rounding::None;
    int DecimalPlaces = 0;
    // Talent levels at which a milestone is reached, ascending.
    std::vector<int> Milestones;
    std::string MilestoneEffectText = "x2";
    // 0 or less: no limit.
    int MaxLevel = 0;

    const std::string& id() const { return name; }

    // BaseCost * CostFunction(level, CostScale), in Bolts.
    VorlLib::BigInt CalculateCost(int level) const;
    // ValueFunction(level, milestones reached) with milestones, else ValueFunction(level).
    double CalculateValue(int level) const;
    // Milestones reached at `level`: counted from the start, stopping at the first above it.
    int GetMilestone(int level) const;
    // The last milestone level reached, 0 before the first.
    int GetCurrentMilestoneLevel(int level) const;
    // The next milestone level, -1 when every milestone is reached.
    int GetNextMilestoneLevel(int level) const;
};

}  // namespace VorlApp
