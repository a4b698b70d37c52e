#pragma once

#include <string>

#include "core/BigInt.h"

namespace VorlApp {

// What one reward grants. Read-only, except the two instances the game fills in before it
// shows them (the time reward's gold and the new-Jelly reward).
struct RewardAttributes {
    // Bits of `Feature`; the same values as the player's unlocked features.
    enum UnlockedFeature : int {
        Zap = 1,
        Quest = 2,
        AdBoosts = 4,
        UpgradeCard = 8,
        OfflineTimeRewards = 16,
        InstantTimeRewards = 32,
        Talents = 64,
    };

    // The asset's name; `id` of the reward.
    std::string name;
    VorlLib::BigInt Gold;
    VorlLib::BigInt Gems;
    VorlLib::BigInt Bolts;
    // Applied to the currencies when the reward is taken after a rewarded video.
    float CurrencyAdMultiplier = 1.0f;
    int RegularSlots = 0;
    int SpawnSlots = 0;
    int Feature = 0;

    const std::string& id() const { return name; }
};

}  // namespace VorlApp
