#pragma once

#include "balancing/RewardAttributes.h"
#include "core/BigInt.h"

namespace engine {
class Random;
}

namespace VorlApp {

struct TimeRewardBalancing;

// Gold for time not spent buying cards: one hour of production is worth the cost of the next
// `CardsPerHour` cards. Used by the offline time reward and the instant time reward card.
class TimeRewards {
public:
    // Sum of currentCardCost * CardCostScale^x for x = 0, 1, ... while x < CardsPerHour.
    static VorlLib::BigInt CalcProductionRate(const TimeRewardBalancing& balancing,
                                              const VorlLib::BigInt& currentCardCost);
    // The balancing's `GoldReward` filled in with BigInt(timeInHours) * production rate and the
    // video multiplier. The shared asset is updated as well (its views show the last amount);
    // the copy returned stays valid whatever is computed next.
    static RewardAttributes CalcGoldReward(const TimeRewardBalancing& balancing, float timeInHours,
                                           const VorlLib::BigInt& currentCardCost);
    // Seconds until the next instant reward card: a fresh draw from the broke or the normal
    // cooldown range on every call.
    static float CalcInstantRewardRestockDuration(const TimeRewardBalancing& balancing,
                                                  bool isBroke, engine::Random& random);
    // Hours of production an instant reward card pays.
    static float CalcInstantForwardTime(const TimeRewardBalancing& balancing, bool isBroke);

    // Hours an absence of `offlineSeconds` pays: capped at MaxCapInSeconds.
    static float CalcOfflineHours(const TimeRewardBalancing& balancing, float offlineSeconds);
    // An absence is paid once it exceeds MinCapInSeconds and is worth at least 1 gold.
    static bool IsOfflineRewardDue(const TimeRewardBalancing& balancing, float offlineSeconds,
                                   const RewardAttributes& reward);
};

}  // namespace VorlApp
