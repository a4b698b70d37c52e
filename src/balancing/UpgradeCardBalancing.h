#pragma once

#include <string>
#include <vector>

#include "balancing/MergeSequencesBalancing.h"

namespace VorlApp {

// The upgrade card offer: chance and levels gained by the level difference to the best card.
struct UpgradeCardBalancing {
    struct Entry {
        // Level of the card to upgrade minus the highest card level, matched exactly.
        int MaxLevelDiff = 0;
        int LevelIncrease = 0;
        float Chance = 0.0f;
    };

    std::string name;
    std::vector<Entry> Entries;
    float CooldownInSeconds = 300.0f;

    // The first entry for the level difference, or none.
    static const Entry* FindEntry(const UpgradeCardBalancing& balancing, int cardLevelToUpgrade,
                                  int highestCardLevel);
    // The entry's chance for a Jelly once the cooldown has passed; 0 otherwise.
    static float CalculateUpgradeChance(const UpgradeCardBalancing& balancing,
                                        MergeSequencesBalancing::ContentType type,
                                        int cardLevelToUpgrade, int highestCardLevel,
                                        float coolDown);
    static int CalculateLevelIncrease(const UpgradeCardBalancing& balancing, int cardLevelToUpgrade,
                                      int highestCardLevel);
};

}  // namespace VorlApp
