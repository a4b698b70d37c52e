/*
 * Works out gold rewards for spans of time, along with the cooldowns, forward times and offline
 * limits that go with them. Gold is an hourly rate, built from the current card cost, multiplied
 * by hours; the functions keep no state of their own.
 */
#include "meta/TimeRewards.h"

#include <algorithm>
#include <cmath>

#include "balancing/TimeRewardBalancing.h"
#include "engine/Random.h"

namespace VorlApp {

namespace {
// A hand-built record with an absurd card count must not spin for ever; real data stays far
// below.
constexpr int kMaxCardsPerHour = 100000;
}  // namespace

VorlLib::BigInt TimeRewards::CalcProductionRate(const TimeRewardBalancing& balancing,
                                                const VorlLib::BigInt& currentCardCost) {
    VorlLib::BigInt sum = VorlLib::BigInt::zero;
    // Each further card costs CardCostScale times the one before. With a cost of 10, a scale of 2
    // and 3 cards the sum is 10 + 20 + 40 = 70; a count of 0 or less gives zero.
    for (int x = 0; x < balancing.CardsPerHour && x < kMaxCardsPerHour; ++x) {
        sum += currentCardCost * std::pow(balancing.CardCostScale, x);
    }
    return sum;
}

RewardAttributes TimeRewards::CalcGoldReward(const TimeRewardBalancing& balancing,
                                             float timeInHours,
                                             const VorlLib::BigInt& currentCardCost) {
    RewardAttributes reward =
        balancing.GoldReward != nullptr ? *balancing.GoldReward : RewardAttributes{};
    reward.Gold = VorlLib::BigInt(timeInHours) * CalcProductionRate(balancing, currentCardCost);
    reward.CurrencyAdMultiplier = balancing.GoldAdMultiplier;
    // The result is also written into the shared reward record, so that record holds the figures
    // of the latest call.
    if (balancing.GoldReward != nullptr) {
        balancing.GoldReward->Gold = reward.Gold;
        balancing.GoldReward->CurrencyAdMultiplier = reward.CurrencyAdMultiplier;
    }
    return reward;
}

float TimeRewards::CalcInstantRewardRestockDuration(const TimeRewardBalancing& balancing,
                                                    bool isBroke, engine::Random& random) {
    return isBroke ? random.Range(balancing.MinCooldownBroke, balancing.MaxCooldownBroke)
                   : random.Range(balancing.MinCooldownNormal, balancing.MaxCooldownNormal);
}

float TimeRewards::CalcInstantForwardTime(const TimeRewardBalancing& balancing, bool isBroke) {
    return isBroke ? balancing.FastForwardHoursBroke : balancing.FastForwardHoursNormal;
}

float TimeRewards::CalcOfflineHours(const TimeRewardBalancing& balancing, float offlineSeconds) {
    // Both sides are turned into hours: 10800 seconds away with a cap of 7200 gives 2 hours.
    return std::min(offlineSeconds / 3600.0f, balancing.MaxCapInSeconds / 3600.0f);
}

bool TimeRewards::IsOfflineRewardDue(const TimeRewardBalancing& balancing, float offlineSeconds,
                                     const RewardAttributes& reward) {
    // The time must exceed the minimum, not just equal it, and the reward must be at least one
    // gold.
    return offlineSeconds > balancing.MinCapInSeconds && reward.Gold >= VorlLib::BigInt::one;
}

}  // namespace VorlApp
