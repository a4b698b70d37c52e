#pragma once

#include <string>

namespace VorlApp {

// How a currency is shown: widgets pick the icon and the balance by `type`.
struct CurrencyDefinition {
    enum class CurrencyType : int { Gold = 0, Gems = 1, Bolts = 2 };

    std::string name;  // asset name
    std::string Icon;  // image resource
    CurrencyType type = CurrencyType::Gold;
    std::string Name;  // display name
};

// Starting amounts, given once on the very first start; InitialGold is also what a prestige
// resets the gold to.
struct CurrencyBalancing {
    std::string name;
    double InitialGold = 0.0;
    double InitialBolts = 0.0;
    double InitialGems = 0.0;
    const CurrencyDefinition* GoldDefinition = nullptr;
    const CurrencyDefinition* BoltsDefinition = nullptr;
    const CurrencyDefinition* GemsDefinition = nullptr;
};

}  // namespace VorlApp
