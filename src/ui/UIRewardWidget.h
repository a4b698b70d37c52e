#pragma once

#include "art/ArtImage.h"
#include "core/BigInt.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {
class Node;
}

namespace VorlApp {

class FancyText;
struct CurrencyBalancing;
struct RewardAttributes;
struct CurrencyDefinition;
struct TalentAttributes;

// One reward line of a popup: an icon, what kind of reward it is and how much or which.
class UIRewardWidget {
public:
    // Makes the line under `parent`, centred `y` below its top edge.
    void Build(engine::ui::Node& parent, const char* name, float y, float width = 360.0f);

    void SetCurrencyReward(const CurrencyDefinition* currency, const VorlLib::BigInt& amount);
    // The reward's gold, else its gems, with the currency's look from `currencies` (may be
    // null); false when the reward pays neither.
    bool SetGoldOrGemsReward(const RewardAttributes& reward, const CurrencyBalancing* currencies);
    void SetTalentReward(const TalentAttributes& talent);
    void SetGridSlotReward();
    void SetSpawnSlotReward();
    void SetZapReward();
    void SetVisible(bool visible);

    engine::ui::Node* Root() const { return _root; }
    const FancyText* RewardType() const { return _type; }
    const FancyText* RewardValue() const { return _value; }
    ArtImage::Kind Icon() const;

private:
    void Set(ArtImage::Kind icon, const std::string& type, const std::string& value);

    engine::ui::Node* _root = nullptr;
    ArtImage* _icon = nullptr;
    FancyText* _type = nullptr;
    FancyText* _value = nullptr;
};

}  // namespace VorlApp
