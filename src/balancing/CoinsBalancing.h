#pragma once

#include <string>

#include "core/BigInt.h"

namespace VorlApp {

struct AudioEvent;

// Gold dropped by defeated Bots.
struct CoinsBalancing {
    std::string name;
    std::string CoinPrefab;  // coin pickup template resource
    double GoldStart = 0.0;
    double GoldScale = 1.0;
    double GoldAddend = 0.0;
    double BossMultiplier = 1.0;
    // The coin's sounds, each optional.
    const AudioEvent* Sfx_Drop = nullptr;
    const AudioEvent* Sfx_Collect = nullptr;

    // GoldAddend * (unitLevel - 1) + GoldStart * GoldScale^(unitLevel - 1), times
    // BossMultiplier for a boss. Worked in double and converted once, so a very high Bot
    // level saturates instead of overflowing.
    static VorlLib::BigInt CalcGoldValue(const CoinsBalancing& balancing, int unitLevel,
                                         bool isBoss);
};

}  // namespace VorlApp
