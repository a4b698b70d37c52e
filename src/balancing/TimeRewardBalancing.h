#pragma once

#include <string>

namespace VorlApp {

struct RewardAttributes;

// Gold for time not spent playing: offline time and the instant time reward card.
struct TimeRewardBalancing {
    std::string name;
    // The instance the time reward formulas fill in and hand out.
    RewardAttributes* GoldReward = nullptr;
    double CardCostScale = 1.15;
    double CardsPerHour = 6.0;
    float MaxCapInSeconds = 86400.0f;
    float MinCapInSeconds = 300.0f;
    float GoldAdMultiplier = 3.0f;
    float MinCooldownNormal = 600.0f;
    float MaxCooldownNormal = 900.0f;
    float FastForwardHoursNormal = 6.0f;
    float BrokeDelay = 30.0f;
    float MinCooldownBroke = 120.0f;
    float MaxCooldownBroke = 180.0f;
    float FastForwardHoursBroke = 2.0f;
};

}  // namespace VorlApp
