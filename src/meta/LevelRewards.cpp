/*
 * Decides which level's reward comes next and what a Jelly discovery pays, keeping no state of its
 * own. The two Next functions step one level past the highest seen, so the caller has to raise
 * that mark before asking again or it gets the same level.
 */
#include "meta/LevelRewards.h"

#include "balancing/CardProgressionBalancing.h"

namespace VorlApp {

// With 3 seen and the player at level 6 the answer is 4, so that no reward in between is skipped.
std::optional<int> LevelRewards::NextPlayerLevel(int maxSeenPlayerLevel, int level) {
    if (maxSeenPlayerLevel < level) {
        return maxSeenPlayerLevel + 1;
    }
    return std::nullopt;
}

// The entries need no order, and with duplicates the first one wins. The pointer leads into
// `balancing.Rewards`, so it is valid only while that list stays unchanged.
const PlayerProgressionBalancing::RewardEntry* LevelRewards::FindReward(
    const PlayerProgressionBalancing& balancing, int level) {
    for (const PlayerProgressionBalancing::RewardEntry& entry : balancing.Rewards) {
        if (entry.level == level) {
            return &entry;
        }
    }
    return nullptr;
}

std::optional<int> LevelRewards::NextJellyLevel(int maxSeenJellyLevel, int maxJellyLevelOnGrid) {
    if (maxJellyLevelOnGrid > maxSeenJellyLevel) {
        return maxSeenJellyLevel + 1;
    }
    return std::nullopt;
}

void LevelRewards::FillJellyReward(const CardProgressionBalancing& balancing, int level,
                                   const VorlLib::BigInt& currentCardCost,
                                   RewardAttributes& reward) {
    reward.Gold = CardProgressionBalancing::CalcGoldReward(balancing, level, currentCardCost);
    reward.CurrencyAdMultiplier = static_cast<float>(
        CardProgressionBalancing::GetAdMultiplier(balancing, level, currentCardCost));
}

bool LevelRewards::JellyRewardShowsPopup(int level, const RewardAttributes& reward) {
    // Needs the gold FillJellyReward wrote, so that has to run first.
    return level > 1 && reward.Gold > VorlLib::BigInt::zero;
}

}  // namespace VorlApp
