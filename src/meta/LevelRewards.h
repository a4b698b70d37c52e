#pragma once

#include <optional>

#include "balancing/PlayerProgressionBalancing.h"
#include "balancing/RewardAttributes.h"
#include "core/BigInt.h"

namespace VorlApp {

struct CardProgressionBalancing;

// The rewards of new player levels and of newly discovered Jelly levels, handed out one level
// at a time by the popup flow.
class LevelRewards {
public:
    // The player level whose reward is handled next, or none while every level is seen.
    static std::optional<int> NextPlayerLevel(int maxSeenPlayerLevel, int level);
    // The first reward entry of `level`, or null: such a level passes without a popup.
    static const PlayerProgressionBalancing::RewardEntry* FindReward(
        const PlayerProgressionBalancing& balancing, int level);

    // The Jelly level discovered next, or none while no Jelly above `maxSeenJellyLevel` is on the
    // grid.
    static std::optional<int> NextJellyLevel(int maxSeenJellyLevel, int maxJellyLevelOnGrid);
    // Fills `reward` with the discovery gold of `level` at the current card cost and the video
    // multiplier the popup shows; the rest of `reward` is left as it is.
    static void FillJellyReward(const CardProgressionBalancing& balancing, int level,
                                const VorlLib::BigInt& currentCardCost, RewardAttributes& reward);
    // Level 1 is where every run starts and pays nothing; nor does a level whose gold is not
    // above 0.
    static bool JellyRewardShowsPopup(int level, const RewardAttributes& reward);
};

}  // namespace VorlApp
