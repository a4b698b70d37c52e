/*
 * Looks up the upgrade offer by how far a card lies from the best one. Chance and level increase
 * both go through FindEntry, so for the same levels they come from the same entry.
 */
#include "balancing/UpgradeCardBalancing.h"

namespace VorlApp {

const UpgradeCardBalancing::Entry* UpgradeCardBalancing::FindEntry(
    const UpgradeCardBalancing& balancing, int cardLevelToUpgrade, int highestCardLevel) {
    // Card level 4 against a best of 7 gives -3. The subtraction is widened first so that extreme
    // levels cannot overflow.
    long long diff = static_cast<long long>(cardLevelToUpgrade) - highestCardLevel;
    for (const Entry& entry : balancing.Entries) {
        if (entry.MaxLevelDiff == diff) {
            return &entry;
        }
    }
    return nullptr;
}

float UpgradeCardBalancing::CalculateUpgradeChance(const UpgradeCardBalancing& balancing,
                                                   MergeSequencesBalancing::ContentType type,
                                                   int cardLevelToUpgrade, int highestCardLevel,
                                                   float coolDown) {
    // Reaching the cooldown exactly is enough, and the negated comparison turns a NaN away too.
    if (type != MergeSequencesBalancing::ContentType::Jelly ||
        !(coolDown >= balancing.CooldownInSeconds)) {
        return 0.0f;
    }
    const Entry* entry = FindEntry(balancing, cardLevelToUpgrade, highestCardLevel);
    return entry == nullptr ? 0.0f : entry->Chance;
}

int UpgradeCardBalancing::CalculateLevelIncrease(const UpgradeCardBalancing& balancing,
                                                 int cardLevelToUpgrade, int highestCardLevel) {
    // Neither type nor cooldown is considered here, so the increase can be non-zero while the
    // chance is 0.
    const Entry* entry = FindEntry(balancing, cardLevelToUpgrade, highestCardLevel);
    return entry == nullptr ? 0 : entry->LevelIncrease;
}

}  // namespace VorlApp
