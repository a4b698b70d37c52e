/*
 * Builds one reward line, an icon beside a small caption and a larger value, and fills it for the
 * kind of reward being shown. Build creates the nodes once; after that, the public setters choose
 * an icon and two texts and pass them through Set, which overwrites what the line showed before.
 * Visibility is separate: filling a line doesn't show it, and hiding it doesn't clear it.
 */
#include "ui/UIRewardWidget.h"

#include "balancing/CurrencyBalancing.h"
#include "balancing/RewardAttributes.h"
#include "balancing/TalentAttributes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "ui/FancyText.h"

namespace VorlApp {

using engine::Color;

void UIRewardWidget::Build(engine::ui::Node& parent, const char* name, float y, float width) {
    auto* root = parent.CreateChild<engine::ui::Image>(name, Color::FromHex(0x4B3B7E22));
    // The height of 72 is repeated as kLineHeight in the stage complete popup, which places its
    // tap hint from it, so change both together.
    root->SetFixed({0.5f, 0.0f}, {0, y}, {width, 72});
    root->pivot = {0.5f, 0.0f};
    root->cornerRadius = 18;
    root->raycastTarget = false;
    _root = root;

    _icon = root->CreateChild<ArtImage>("IconImage", ArtImage::Kind::Coin);
    _icon->SetFixed({0.0f, 0.5f}, {12, 0}, {56, 56});
    _icon->pivot = {0.0f, 0.5f};

    _type = root->CreateChild<FancyText>("RewardType");
    // The texts start at 80 to clear the icon, which ends at 12 + 56 = 68.
    _type->SetStretch(80, 8, 12, 38);
    _type->SetTextSize(FancyText::Size::M);
    _type->style.align = engine::TextAlign::Left;
    _type->style.color = Color::FromHex(0x6B5A8CFF);
    _type->outlineWidth = 0.0f;
    _type->shadowOffset = 0.0f;

    _value = root->CreateChild<FancyText>("RewardValue");
    _value->SetStretch(80, 30, 12, 6);
    _value->SetTextSize(FancyText::Size::XL);
    _value->style.align = engine::TextAlign::Left;
    _value->style.color = Color::FromHex(0xFFE46BFF);
}

void UIRewardWidget::Set(ArtImage::Kind icon, const std::string& type, const std::string& value) {
    // Before Build the pointers are null and the values are dropped, not kept for later.
    if (_icon != nullptr) {
        _icon->kind = icon;
    }
    if (_type != nullptr) {
        _type->SetText(type);
    }
    if (_value != nullptr) {
        _value->SetText(value);
    }
}

bool UIRewardWidget::SetGoldOrGemsReward(const RewardAttributes& reward,
                                         const CurrencyBalancing* currencies) {
    // Gold wins: a reward of 50 gold and 5 gems shows only the 50 gold. On false the line keeps
    // its earlier content, so the caller decides whether to hide it.
    const VorlLib::BigInt zero(0);
    if (reward.Gold > zero) {
        SetCurrencyReward(currencies != nullptr ? currencies->GoldDefinition : nullptr,
                          reward.Gold);
        return true;
    }
    if (reward.Gems > zero) {
        SetCurrencyReward(currencies != nullptr ? currencies->GemsDefinition : nullptr,
                          reward.Gems);
        return true;
    }
    return false;
}

void UIRewardWidget::SetCurrencyReward(const CurrencyDefinition* currency,
                                       const VorlLib::BigInt& amount) {
    ArtImage::Kind icon = ArtImage::Kind::Coin;
    std::string name = "Gold";
    if (currency != nullptr) {
        switch (currency->type) {
            case CurrencyDefinition::CurrencyType::Gold:
                icon = ArtImage::Kind::Coin;
                break;
            case CurrencyDefinition::CurrencyType::Gems:
                icon = ArtImage::Kind::Gem;
                break;
            case CurrencyDefinition::CurrencyType::Bolts:
                icon = ArtImage::Kind::Bolt;
                break;
        }
        // The name comes from the definition whatever its type; only the icon depends on the
        // switch.
        name = currency->Name;
    }
    Set(icon, name, FancyText::FormatBigNumber(amount, NumberFormat::Number));
}

void UIRewardWidget::SetTalentReward(const TalentAttributes& talent) {
    Set(ArtImage::Kind::Gift, "New Upgrade", talent.Name);
}

void UIRewardWidget::SetGridSlotReward() {
    Set(ArtImage::Kind::Lock, "Unlocked", "Inventory Slot");
}

void UIRewardWidget::SetSpawnSlotReward() {
    Set(ArtImage::Kind::Jelly, "Unlocked", "Battle Slot");
}

void UIRewardWidget::SetZapReward() {
    Set(ArtImage::Kind::Bolt, "New Ability", "Zap");
}

void UIRewardWidget::SetVisible(bool visible) {
    if (_root != nullptr) {
        _root->active = visible;
    }
}

// Reads the kind back from the icon node, so it is None until Build has run.
ArtImage::Kind UIRewardWidget::Icon() const {
    return _icon != nullptr ? _icon->kind : ArtImage::Kind::None;
}

}  // namespace VorlApp
