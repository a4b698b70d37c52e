#pragma once

#include <string>
#include <vector>

namespace VorlApp {

struct RewardAttributes;

// Experience per player level and the rewards of particular levels.
struct PlayerProgressionBalancing {
    struct RewardEntry {
        int level = 0;
        const RewardAttributes* reward = nullptr;
    };

    std::string name;
    std::vector<RewardEntry> Rewards;
    int StartXp = 10;
    double XpScale = 1.5;

    // round-half-even(XpScale^(level - 1) * StartXp): experience from `level` to level + 1.
    // Saturates at the int range.
    int GetXp(int level) const;
    static int CalcXpToLevelUp(const PlayerProgressionBalancing& balancing, int level);
    // Sum of GetXp(1 .. level); 0 for level 0. Saturates at the int range.
    static int CalcTotalXpToLevelUp(const PlayerProgressionBalancing& balancing, int level);
    static float CalcXpProgressTowardsNextLevel(const PlayerProgressionBalancing& balancing,
                                                int level, int totalXp);
    static int CalcPlayerLevel(const PlayerProgressionBalancing& balancing, int totalXp);
    // A merge of two level-n cards gives n + 1 experience.
    static int CalcGainedXp(const PlayerProgressionBalancing& balancing, int mergedCardsLevel);
};

}  // namespace VorlApp
