#include "ui/UITalent.h"

#include <string>
#include <string_view>

#include "balancing/TalentAttributes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/FancyText.h"
#include "ui/PopupPanel.h"

namespace VorlApp {

using engine::Color;
using Status = TalentsController::Talent::Status;

namespace {

constexpr Color kRowUnlocked = Color::FromHex(0x4B3B7EFF);
constexpr Color kRowLocked = Color::FromHex(0x342A58FF);

FancyText* Label(engine::ui::Node& parent, const char* name, float fontSize, Color color) {
    auto* text = parent.CreateChild<FancyText>(name);
    text->style.fontSize = fontSize;
    text->style.color = color;
    text->style.align = engine::TextAlign::Left;
    text->outlineWidth = 1.0f;
    text->shadowOffset = 1.0f;
    return text;
}

}  // namespace

ArtImage::Kind UITalent::IconFor(const TalentAttributes& attributes) {
    const std::string_view id = attributes.name;
    auto has = [&](std::string_view part) { return id.find(part) != std::string_view::npos; };
    if (has("Zap")) {
        return ArtImage::Kind::Bolt;
    }
    if (has("Gold")) {
        return ArtImage::Kind::Coin;
    }
    if (has("Restock")) {
        return ArtImage::Kind::TimeReward;
    }
    if (has("Card") || has("Level")) {
        return ArtImage::Kind::Gift;
    }
    return ArtImage::Kind::Jelly;
}

void UITalent::Build(engine::ui::Node& parent, std::function<void()> onUpgrade) {
    auto* row = parent.CreateChild<engine::ui::Image>("Talent", kRowUnlocked);
    row->anchorMin = {0.0f, 0.0f};
    row->anchorMax = {1.0f, 0.0f};
    row->pivot = {0.5f, 0.0f};
    row->sizeDelta = {0.0f, kHeight};
    row->cornerRadius = 16;
    row->outlineThickness = 2;
    row->outlineColor = Color::FromHex(0x6F5BB0FF);
    // Presses between the widgets fall through to the list, which scrolls.
    row->raycastTarget = false;
    _root = row;

    auto* disc = row->CreateChild<engine::ui::Image>("IconDisc", Color::FromHex(0x2A2050FF));
    disc->SetFixed({0.0f, 0.5f}, {12.0f, 0.0f}, {72.0f, 72.0f});
    disc->pivot = {0.0f, 0.5f};
    disc->shape = engine::ui::ImageShape::Ellipse;
    disc->raycastTarget = false;
    _icon = disc->CreateChild<ArtImage>("Icon");
    _icon->SetStretch(10, 10, 10, 10);

    _name = Label(*row, "Name", 20, Color::White());
    _name->style.weight = engine::FontWeight::Bold;
    _name->SetFixed({0.0f, 0.0f}, {96.0f, 10.0f}, {250.0f, 26.0f});
    _name->pivot = {0.0f, 0.0f};
    _description = Label(*row, "Description", 14, Color::FromHex(0xCFC2FFFF));
    _description->SetFixed({0.0f, 0.0f}, {96.0f, 38.0f}, {258.0f, 20.0f});
    _description->pivot = {0.0f, 0.0f};
    _description->style.autoSize = true;
    _description->style.minSize = 8;
    _description->style.maxSize = 14;
    _value = Label(*row, "Value", 20, Color::FromHex(0x8CF08CFF));
    _value->style.weight = engine::FontWeight::Bold;
    _value->SetFixed({0.0f, 0.0f}, {96.0f, 66.0f}, {118.0f, 26.0f});
    _value->style.autoSize = true;
    _value->style.minSize = 12;
    _value->style.maxSize = 20;
    _value->pivot = {0.0f, 0.0f};
    _level = Label(*row, "Level", 16, Color::FromHex(0xFFE27AFF));
    _level->SetFixed({0.0f, 0.0f}, {222.0f, 68.0f}, {132.0f, 24.0f});
    _level->style.autoSize = true;
    _level->style.minSize = 11;
    _level->style.maxSize = 16;
    _level->pivot = {0.0f, 0.0f};

    _button = PopupPanel::Button(*row, "UpgradeButton", "", {0.0f, 0.0f}, {150.0f, 64.0f},
                                 PopupPanel::kGreen);
    _button->SetFixed({1.0f, 0.5f}, {-12.0f, 0.0f}, {150.0f, 64.0f});
    _button->pivot = {1.0f, 0.5f};
    _button->onClick = std::move(onUpgrade);
    _price = PopupPanel::LabelOf(*_button);
    if (_price != nullptr) {
        _price->SetStretch(40, 0, 8, 0);
        _price->style.maxSize = 24;
    }
    _priceIcon = _button->CreateChild<ArtImage>("BoltIcon", ArtImage::Kind::Bolt);
    _priceIcon->SetFixed({0.0f, 0.5f}, {10.0f, 0.0f}, {32.0f, 32.0f});
    _priceIcon->pivot = {0.0f, 0.5f};

    _unlock = Label(*row, "UnlockText", 16, Color::FromHex(0xCFC2FFFF));
    _unlock->style.align = engine::TextAlign::Center;
    _unlock->style.autoSize = true;
    _unlock->style.minSize = 11;
    _unlock->style.maxSize = 16;
    _unlock->SetFixed({1.0f, 0.5f}, {-12.0f, 0.0f}, {150.0f, 64.0f});
    _unlock->pivot = {1.0f, 0.5f};
}

void UITalent::UpdateData(const TalentsController::Talent& talent, const VorlLib::BigInt& bolts) {
    if (_root == nullptr || talent.Attributes == nullptr || talent.stateData.saved == nullptr) {
        return;
    }
    const TalentAttributes& attributes = *talent.Attributes;
    const int level = talent.stateData.saved->level;
    const bool unlocked = talent.status == Status::Unlocked;
    _root->color = unlocked ? kRowUnlocked : kRowLocked;
    _icon->kind = unlocked ? IconFor(attributes) : ArtImage::Kind::Lock;
    _name->SetText(attributes.Name);
    _description->SetText(attributes.Description);
    _value->SetNumber(talent.stateData.value, attributes.NumberFormat, attributes.Rounding,
                      attributes.DecimalPlaces);
    _name->SetGrayedOut(!unlocked);
    _value->SetGrayedOut(!unlocked);

    const bool maxed = attributes.MaxLevel > 0 && level >= attributes.MaxLevel;
    if (!unlocked) {
        _level->SetText("");
    } else if (attributes.MaxLevel > 0) {
        _level->SetText("Lv. " + std::to_string(level) + " / " +
                        std::to_string(attributes.MaxLevel));
    } else {
        const int next = attributes.GetNextMilestoneLevel(level);
        _level->SetText(next > 0
                            ? "Lv. " + std::to_string(level) + "  " +
                                  attributes.MilestoneEffectText + " at " + std::to_string(next)
                            : "Lv. " + std::to_string(level));
    }

    _button->active = unlocked;
    _unlock->active = !unlocked;
    if (!unlocked) {
        const std::string stage = std::to_string(talent.requiredStage);
        _unlock->SetText(talent.status == Status::UnlockedNext ? "Win stage " + stage + " next"
                                                               : "Unlocks at stage " + stage);
        return;
    }
    if (maxed) {
        _price->SetText("MAX");
        _priceIcon->active = false;
        PopupPanel::SetEnabled(*_button, false);
        return;
    }
    _priceIcon->active = true;
    _price->SetBigNumber(talent.stateData.cost, NumberFormat::Number);
    PopupPanel::SetEnabled(*_button, !(bolts < talent.stateData.cost));
}

bool UITalent::CanUpgrade() const {
    return _button != nullptr && _button->active && _button->interactable;
}

}  // namespace VorlApp
